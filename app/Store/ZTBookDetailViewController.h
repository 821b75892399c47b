#pragma once
// The page of one store book: cover, title, serial mark, author, score with
// stars, publisher, publication month, paper price, ISBN and description;
// then a strip of related books and the book's comments. From it the user
// rates the book, writes a comment, keeps the book on the cloud shelf,
// downloads it onto the bookshelf (or, once there, switches to the shelf,
// which opens it), and opens a related book's page. Made from the
// interface file "ZTBookDetailViewController" and pushed on a navigation
// controller. Main thread only.

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "app/Books/ZTBookDownloader.h"
#include "app/Controllers/Book/Login/ZTLoginViewDelegate.h"
#include "app/DataProvider/ZTAPIBook.h"
#include "app/DataProvider/ZTAPIResponse.h"
#include "app/Store/ZTCollectionView.h"
#include "app/Store/ZTCommendViewController.h"
#include "app/Store/ZTComment.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StarRatingControl.h"
#include "platform/ui/ViewController.h"

class ZTBookDetailViewController : public ui::ViewController,
                                   public ZTCollectionViewDataSource,
                                   public ZTCollectionViewDelegate,
                                   public ZTBookDownloaderDelegate,
                                   public ZTLoginViewDelegate,
                                   public ZTCommendtViewControllerDelegate,
                                   public ui::StarRatingDelegate {
  public:
    static constexpr int kSectionTitleTag = 1000;
    static constexpr int kCommentViewTag = 2000;
    static constexpr int kCommentBarTag = 4000;
    static constexpr int kNoCommentTag = 4001;
    static constexpr int kCommentPageSize = 24;
    // How much taller the scroll area is when the page hides the shell's bar.
    static constexpr ui::Float kPersonalCenterExtra = 49;
    static constexpr double kRatingResultDelay = 0.5;

    // Loads the interface file "ZTBookDetailViewController".
    ZTBookDetailViewController();
    ~ZTBookDetailViewController() override;

    const std::shared_ptr<ZTAPIBook>& book() const { return book_; }
    void setBook(std::shared_ptr<ZTAPIBook> book) { book_ = std::move(book); }
    bool bEnterFromPersonalCenter() const { return bEnterFromPersonalCenter_; }
    void setBEnterFromPersonalCenter(bool on) { bEnterFromPersonalCenter_ = on; }

    // Brings the local bookshelf forward in the shell, opening the book at
    // `autoOpenIndex` there (-1: open none). The shell installs it, so the
    // store depends on no shell code; without one the page only closes.
    using ShelfPresenter = std::function<void(ZTBookDetailViewController& page, int autoOpenIndex)>;
    static void setShelfPresenter(ShelfPresenter presenter);

    // Outlets, connected by the interface file.
    std::shared_ptr<ui::ImageView> coverImageView;
    std::shared_ptr<ui::Label> titleLabel, authorLabel, pressLabel, timeLabel, priceLabel,
        isbnLabel;
    std::shared_ptr<ui::StarRatingControl> starControl;
    std::shared_ptr<ui::Label> starLabel;
    std::shared_ptr<ui::Label> tryReadFlag;
    std::shared_ptr<ui::Button> favButton;
    std::shared_ptr<ui::ImageView> downloadedFlag;
    std::shared_ptr<ui::Button> downloadButton;
    ui::ViewPtr relativeBkView;
    std::shared_ptr<ui::ActivityIndicator> relativeIndicator;
    std::shared_ptr<ui::Label> descriptionLabel;
    ui::ViewPtr topBannerView;
    std::shared_ptr<ui::ImageView> topBannerImageView;
    std::shared_ptr<ui::Button> enterButton, backButton;
    std::shared_ptr<ui::ScrollView> baseScrollView;
    std::shared_ptr<ui::ImageView> lDetailShadowBg, rDetailShadowBg;
    ui::ViewPtr vDivideLine;
    ui::ViewPtr detailView, contentView, relativeView, commentView;

    const std::shared_ptr<ZTCollectionView>& alsoLikeCollectionView() const {
        return alsoLikeCollectionView_;
    }
    const ZTAPIBookList& relativeBooksArray() const { return relativeBooksArray_; }
    // Nothing before the first comment reply.
    const std::optional<std::vector<std::shared_ptr<ZTComment>>>& commentsArray() const {
        return commentsArray_;
    }

    // Life cycle.
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) override { return true; }
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                   double duration) override;

    // Actions of the screen.
    void didBack();
    void didLocalShelfPressed();
    void didTryRead() {}
    void didSave();
    void didDownload();
    void didPublishCommentClicked();
    void loadMoreBookComments();

    // Loading and layout.
    void initViews();
    void updateLayout(ui::InterfaceOrientation orientation);
    void loadBookInfo(const ZTAPIBook& book);
    void loadBookDetailInfo(const ZTAPIBook& book);
    ui::Float computeDescriptionOrientation(ui::InterfaceOrientation orientation);
    ui::Float reloadComments();
    void reloadData();
    void loadBookDetail();
    void loadRelativeBooks();
    void loadBookCommets();
    void postComment();

    // Request callbacks.
    void _getBookDetailCallback(const ZTAPIResponse& response, const foundation::Dictionary&);
    void _getRelativeBooksCallback(const ZTAPIResponse& response, const foundation::Dictionary&);
    void _finishedLoadComment(const ZTAPIResponse& response, const foundation::Dictionary&);
    void _finishedLoadMoreComment(const ZTAPIResponse& response, const foundation::Dictionary&);
    void _addBookToShelfCallback(const ZTAPIResponse& response, const foundation::Dictionary&);
    void _didFinishedPostComment(const ZTAPIResponse& response, const foundation::Dictionary&);

    // Delegates.
    std::uint32_t numberOfItemsInCollectionView(ZTCollectionView&) override;
    ui::ViewPtr collectionViewCellForItemAtIndex(ZTCollectionView&, std::uint32_t index) override;
    void collectionViewDidSelectItemAtIndex(ZTCollectionView&, std::uint32_t index) override;
    void didBookDownloaderFinished(ZTBookDownloader& downloader) override;
    void didBookDownloaderFailed(ZTBookDownloader& downloader) override;
    void didLogin(const std::shared_ptr<ZTUser>& user) override;
    void didPostCommentFinished(ZTCommendViewController& composer) override;
    void starRatingDidChange(ui::StarRatingControl& control, float rating) override;
    void starRatingDidFinish(ui::StarRatingControl& control, float rating) override;

    // The comment page the next "load more" asks for, with n comments held.
    static std::int32_t nextCommentPage(std::size_t n);

  private:
    std::shared_ptr<ZTBookDetailViewController> self();
    bool isPortrait() const;
    void showScore(float score);
    void markFavourite();
    void setDownloadTitle(const std::string& title);
    void presentLogin();
    void showResult(const std::string& text);
    void readComments(const ZTAPIResponse& response, bool append);
    void switchToShelf();
    void closeTowardsShelf();

    std::shared_ptr<ZTAPIBook> book_;
    std::shared_ptr<ZTCollectionView> alsoLikeCollectionView_;
    ZTAPIBookList relativeBooksArray_;
    std::optional<std::vector<std::shared_ptr<ZTComment>>> commentsArray_;
    bool bEnterFromPersonalCenter_ = false;
    // Downloads under way: each lives until it reports.
    std::set<std::shared_ptr<ZTBookDownloader>> downloaders_;
};
