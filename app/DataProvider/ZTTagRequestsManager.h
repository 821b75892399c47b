#pragma once
// Builds every request of the store, of the own-account sign-in and of the
// comments: each starts from the device parameters, adds its own fields and
// goes to the web API client as a form POST to the main API host. The
// replies of the six paged lists go to the parse queue; the focus list and
// the book-list index are handled here; every other reply goes to the
// caller's observer and callback. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/DataProvider/ZTAPIBook.h"
#include "app/DataProvider/ZTAPIClient.h"
#include "app/DataProvider/ZTListJob.h"
#include "app/DataProvider/ZTTag.h"
#include "app/DataProvider/ZTUser.h"
#include "platform/foundation/Value.h"

class ZTTagRequestsManager : public std::enable_shared_from_this<ZTTagRequestsManager> {
  public:
    using Observer = std::weak_ptr<void>;
    using Callback = ZTAPIClient::Callback;

    // Created on first use, never freed.
    static ZTTagRequestsManager& sharedManager();

    // A callback that calls the observer's method.
    template <class T>
    static Callback bind(ZTAPIClient::Method<T> method) {
        return [method](const std::shared_ptr<void>& observer, const ZTAPIResponse& response,
                        const foundation::Dictionary& params) {
            (static_cast<T*>(observer.get())->*method)(response, params);
        };
    }

    void downloadTagsListWithObserver(Observer observer, Callback callback);
    void loadTagBooks(const std::shared_ptr<ZTTag>& tag, std::int32_t count);
    void loadMoreTagBooks(const std::shared_ptr<ZTTag>& tag, std::int32_t pi, std::int32_t count);
    void zentavoLoginWithUser(const std::shared_ptr<ZTUser>& user, Observer observer,
                              Callback callback);
    void snsLoginWithUser(const std::shared_ptr<ZTUser>& user, Observer observer,
                          Callback callback);
    void getFocusRecommendWithUser(const std::shared_ptr<ZTUser>& user);
    void getBookListPi(std::int32_t pi, std::int32_t count);
    void getRelativeBooks(const std::shared_ptr<ZTAPIBook>& book, Observer observer,
                          Callback callback);
    // "score" is sent only above 0.
    void postCommentUser(const std::shared_ptr<ZTUser>& user,
                         const std::shared_ptr<ZTAPIBook>& book,
                         const std::optional<std::string>& content, float score, Observer observer,
                         Callback callback);
    void loadCommentsUser(const std::shared_ptr<ZTUser>& user,
                          const std::shared_ptr<ZTAPIBook>& book, std::int32_t count,
                          Observer observer, Callback callback);
    void loadMoreCommentsUser(const std::shared_ptr<ZTUser>& user,
                              const std::shared_ptr<ZTAPIBook>& book, std::int32_t pi,
                              std::int32_t count, Observer observer, Callback callback);
    void getBookDetail(const std::shared_ptr<ZTAPIBook>& book, Observer observer,
                       Callback callback);
    void loadBookListBooks(const std::shared_ptr<ZTAPIBook>& bookList, std::int32_t count);
    void loadMoreBookListBooks(const std::shared_ptr<ZTAPIBook>& bookList, std::int32_t pi,
                               std::int32_t count);
    void loadLatestBookWithUser(const std::shared_ptr<ZTUser>& user, std::int32_t count);
    void loadMoreLatestBookWithUser(const std::shared_ptr<ZTUser>& user, std::int32_t pi,
                                    std::int32_t count);
    void loadClassicRecommendBookWithUser(const std::shared_ptr<ZTUser>& user, std::int32_t count);
    void loadMoreClassicRecommendBookWithUser(const std::shared_ptr<ZTUser>& user, std::int32_t pi,
                                              std::int32_t count);
    // The ranking with the id `cid`; the overall ranking ("totalRank", or no
    // id at all) sends no "cid" but its reply is still its own.
    void loadRankingBookWithUser(const std::shared_ptr<ZTUser>& user,
                                 const std::optional<std::string>& cid, std::int32_t count);
    void loadMoreRankingBookWithUser(const std::shared_ptr<ZTUser>& user,
                                     const std::optional<std::string>& cid, std::int32_t pi,
                                     std::int32_t count);
    void loadPersonalShelfBooksWithUser(const std::shared_ptr<ZTUser>& user,
                                        const std::optional<std::string>& type, std::int32_t count);
    void loadPersonalShelfBooksMoreWithUser(const std::shared_ptr<ZTUser>& user,
                                            const std::optional<std::string>& type, std::int32_t pi,
                                            std::int32_t count);
    void addBookToShelfWithUser(const std::shared_ptr<ZTUser>& user,
                                const std::shared_ptr<ZTAPIBook>& book, Observer observer,
                                Callback callback);

  private:
    void post(const std::string& path, foundation::Dictionary params, Observer observer,
              Callback callback);
    // Sends a page of a paged list; its reply goes to the parse queue as
    // the job, with the reply's body and the parameters sent.
    void postListPage(const std::string& path, foundation::Dictionary params, ZTListJob job);

    void tagBooksPage(const std::shared_ptr<ZTTag>& tag, std::int32_t pi, std::int32_t count,
                      bool laterPage);
    void bookListBooksPage(const std::shared_ptr<ZTAPIBook>& bookList, std::int32_t pi,
                           std::int32_t count, bool laterPage);
    void userBooksPage(const std::string& path, ZTListJob::List list,
                       const std::shared_ptr<ZTUser>& user, std::int32_t pi, std::int32_t count,
                       bool laterPage);
    void rankingBooksPage(const std::shared_ptr<ZTUser>& user,
                          const std::optional<std::string>& cid, std::int32_t pi,
                          std::int32_t count, bool laterPage);
    void shelfBooksPage(const std::shared_ptr<ZTUser>& user, const std::optional<std::string>& type,
                        std::int32_t pi, std::int32_t count, bool laterPage);
    void commentsPage(const std::shared_ptr<ZTUser>& user, const std::shared_ptr<ZTAPIBook>& book,
                      std::int32_t pi, std::int32_t count, Observer observer, Callback callback);

    void didGetFocusRecommend(const ZTAPIResponse& response, const foundation::Dictionary& params);
    void didGetBookList(const ZTAPIResponse& response, const foundation::Dictionary& params);
};
