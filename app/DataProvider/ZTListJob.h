#pragma once
// One page of a store list on its way from the request to the parse queue:
// which list, which page, whose books, the reply and what the request sent.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

struct ZTListJob {
    enum class List { Category, BookList, Latest, ClassicRecommend, Ranking, PersonalShelf };

    List list = List::Latest;
    // A later page is appended to the list's books; the first replaces them.
    bool laterPage = false;
    // The page asked for ("pi").
    std::int32_t page = 0;
    // The category's tag id, the book list's id or the ranking's id (the
    // overall ranking's own id, which the request does not send).
    std::optional<std::string> id;
    // The reply's body; absent when the request failed or its status was
    // not 2xx.
    std::optional<foundation::Bytes> body;
    // What the request sent.
    foundation::Dictionary params;
};
