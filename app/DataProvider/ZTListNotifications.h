#pragma once
// The names of the store lists' notifications and the keys of their user
// information, as the screens observe them. Each store list has two: one for
// its first page and one for a later page. A list job posts them on the main
// thread with the job as object.

// The books of a category ("tagid": the category's id).
inline constexpr const char* kTagBooksLoadNotification = "kTagBooksLoadNotification";
inline constexpr const char* kTagBooksLoadMoreNotification = "kTagBooksLoadMoreNotification";
// The books of a book list ("booklistid": the list's id).
inline constexpr const char* kBookListBooksLoadNotification = "kBookListBooksLoadNotification";
inline constexpr const char* kBookListBooksLoadMoreNotification =
    "kBookListBooksLoadMoreNotification";
// The latest books.
inline constexpr const char* kLatestBooksLoadNotification = "kLatestBooksLoadNotification";
inline constexpr const char* kLatestBooksLoadMoreNotification = "kLatestBooksLoadMoreNotification";
// The classic recommendations.
inline constexpr const char* kClassicRecommendLoadNotification =
    "kClassicRecommendLoadNotification";
inline constexpr const char* kClassicRecommendLoadMoreNotification =
    "kClassicRecommendLoadMoreNotification";
// The books of a ranking ("cid": the ranking's id).
inline constexpr const char* kRankingBooksLoadNotification = "kRankingBooksLoadNotification";
inline constexpr const char* kRankingBooksLoadMoreNotification =
    "kRankingBooksLoadMoreNotification";
// The own cloud shelf.
inline constexpr const char* kPersonalShelfBooksLoadNotification =
    "kPersonalShelfBooksLoadNotification";
inline constexpr const char* kPersonalShelfBooksLoadMoreNotification =
    "kPersonalShelfBooksLoadMoreNotification";

// The store's front page: the focus list and the index of the book lists,
// posted with the request manager as object.
inline constexpr const char* kGetFocusRecommendNotification = "kGetFocusRecommendNotification";
inline constexpr const char* kGetBookListNotification = "kGetBookListNotification";

// The keys of the user information.
inline constexpr const char* kListTagIdKey = "tagid";
inline constexpr const char* kListBookListIdKey = "booklistid";
inline constexpr const char* kListRankingIdKey = "cid";
