#pragma once
// The local bookshelf ("本地书架"), the first screen: the books of the shelf
// list on the scrolling shelf view, delete and reorder in edit mode, the
// cover-zoom opening of the reader and its closing, a book opened by itself
// when another screen asks, and the first-run import of the bundle's
// "books" folder on a background thread. Made from the interface file of
// its class name; shown by the side-bar shell in its content area.
//
// The shelf list is written after every change (delete, reorder, import).
// Main thread only, but for the import thread, which only opens books and
// hands them to the main thread.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Books/ZTBook.h"
#include "app/Controllers/Book/BookShelf/BelowBottomView.h"
#include "app/Controllers/Book/BookShelf/HeadBackgroundView.h"
#include "app/Controllers/Book/BookShelf/MyBookView.h"
#include "app/Controllers/Book/BookShelf/Private/PBBookShelfView.h"
#include "app/Reader/ZTBookReadCDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

class ZTBookReadC;
class ZTSlideViewController;
class ZTTabBarController;
namespace ui {
class NavigationController;
class TapGestureRecognizer;
class LongPressGestureRecognizer;
}  // namespace ui

class ZTBookshelfViewController : public ui::ViewController,
                                  public PBBookShelfViewDataSource,
                                  public PBBookShelfViewDelegate,
                                  public ZTBookReadCDelegate,
                                  public ui::GestureRecognizerDelegate {
  public:
    // Shelf geometry: the rows, the margins (even rows start at the left
    // margin, odd rows at the right one) and the book views.
    static constexpr ui::Float kCellHeight = 272;
    static constexpr ui::Float kCellMargin = 20;
    static constexpr ui::Float kCellMarginRight = 120;
    static constexpr ui::Float kBookViewWidth = 152;
    static constexpr ui::Float kBookViewHeight = 169;
    static constexpr ui::Float kBookViewBottomOffset = 236;
    static constexpr ui::Float kCellShadowHeight = 55;
    static constexpr double kScaleCoverDuration = 0.5;
    static constexpr double kShrinkCoverDuration = 0.2;
    static constexpr double kShowReaderDuration = 1.0;
    static constexpr double kHideCoverDuration = 0.5;
    static constexpr double kLoadCheckInterval = 0.5;
    static constexpr double kAutoOpenDelay = 0.5;

    ZTBookshelfViewController();
    ~ZTBookshelfViewController() override;

    std::shared_ptr<ZTSlideViewController> slideController() const {
        return slideController_.lock();
    }
    void setSlideController(std::weak_ptr<ZTSlideViewController> controller) {
        slideController_ = std::move(controller);
    }
    int autoOpenIndex() const { return autoOpenIndex_; }
    void setAutoOpenIndex(int index) { autoOpenIndex_ = index; }

    // --- The screen ---
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) override { return true; }
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                          double duration) override;
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                   double duration) override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;
    void initBooks();
    void resetShelfFrame();
    void autoOpenBook();
    const std::vector<std::shared_ptr<ZTBook>>& books() const { return books_; }
    bool editMode() const { return editMode_; }
    const std::shared_ptr<PBBookShelfView>& shelfView() const { return shelfView_; }
    const std::shared_ptr<BelowBottomView>& belowBottomView() const { return belowBottomView_; }
    const std::shared_ptr<HeadBackgroundView>& headBackgroundView() const {
        return headBackgroundView_;
    }

    // --- Edit mode, delete, reorder ---
    void enterEditStatus(const foundation::Notification& notification);
    void leaveEditStatus();
    void deleteBookViewHandler(const foundation::Notification& notification);
    void handleSingleTap(ui::GestureRecognizer& recognizer);
    void handleLongPressed(ui::GestureRecognizer& recognizer) {}
    void editButtonClicked(ui::Control&) {}
    void cancleButtonClicked(ui::Control&) {}
    void trashButtonClicked(ui::Control&) {}
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        ui::GestureRecognizer&, ui::GestureRecognizer&) override {
        return false;
    }

    // --- Opening and closing a book ---
    void bookViewClicked(ui::Control& sender);
    void openBook(int index, MyBookView* fromView);
    void loadChecked();
    void onBookLoaded(ZTBookReadC& reader, bool isSuccess) override;
    void onBookBack(ZTBookReadC& reader) override;
    const std::shared_ptr<ZTBookReadC>& currentReadC() const { return currentReadC_; }
    const ui::Rect& fromImgFrame() const { return fromImgFrame_; }
    const std::shared_ptr<ui::ImageView>& animationView() const { return animationView_; }
    const std::shared_ptr<ui::View>& animationBgView() const { return animationBgView_; }
    bool isOpening() const { return animationTimer_ != nullptr; }

    // --- First-run import ---
    void loadDefaultBooks();
    // True while the import thread runs.
    bool isImportingDefaultBooks() const { return importing_; }

    // Builds the store tab bar; nothing calls it.
    std::shared_ptr<ZTTabBarController> makeTabController();

    // --- PBBookShelfViewDataSource ---
    int numberOfBooksInBookShelfView(PBBookShelfView&) override;
    int numberOFBooksInCellOfBookShelfView(PBBookShelfView&) override;
    ui::ViewPtr bookShelfViewBookViewAtIndex(PBBookShelfView& shelf, int index) override;
    ui::ViewPtr bookShelfViewCellForRow(PBBookShelfView& shelf, int row) override;
    ui::ViewPtr aboveTopViewOfBookShelfView(PBBookShelfView&) override { return nullptr; }
    ui::ViewPtr belowBottomViewOfBookShelfView(PBBookShelfView&) override {
        return belowBottomView_;
    }
    ui::ViewPtr headerViewOfBookShelfView(PBBookShelfView&) override { return nullptr; }
    ui::Float cellHeightOfBookShelfView(PBBookShelfView&) override { return kCellHeight; }
    ui::Float cellMarginOfBookShelfView(PBBookShelfView&) override { return kCellMargin; }
    ui::Float cellMarginRightOfBookShelfView(PBBookShelfView&) override { return kCellMarginRight; }
    ui::Float bookViewHeightOfBookShelfView(PBBookShelfView&) override { return kBookViewHeight; }
    ui::Float bookViewWidthOfBookShelfView(PBBookShelfView&) override { return kBookViewWidth; }
    ui::Float bookViewBottomOffsetOfBookShelfView(PBBookShelfView&) override {
        return kBookViewBottomOffset;
    }
    ui::Float cellShadowHeightOfBookShelfView(PBBookShelfView&) override {
        return kCellShadowHeight;
    }
    bool respondsToMoveBook() const override { return true; }
    void bookShelfViewMoveBookFromIndex(PBBookShelfView& shelf, int fromIndex,
                                        int toIndex) override;

  private:
    std::shared_ptr<ZTBookshelfViewController> self();
    ui::InterfaceOrientation shellOrientation() const;
    ui::View* animationHost();
    ui::NavigationController* readerNavigation();
    void showTitle();
    void refreshShelf();
    void finishOpening(bool success);
    void dropOpeningViews();
    graphics::ImagePtr coverImage(const std::string& path);
    void loadDefaultBookFinished(std::vector<std::shared_ptr<ZTBook>> books);
    static void registerAlertPresenter();
    void layOutNavigationFullScreen();

    std::weak_ptr<ZTSlideViewController> slideController_;
    std::shared_ptr<PBBookShelfView> shelfView_;
    std::shared_ptr<BelowBottomView> belowBottomView_;
    std::shared_ptr<HeadBackgroundView> headBackgroundView_;
    std::vector<std::shared_ptr<ZTBook>> books_;
    bool editMode_ = false;
    int autoOpenIndex_ = -1;
    std::shared_ptr<ZTBookReadC> currentReadC_;
    bool isLoadFinished_ = false;
    bool isLoadSuccessed_ = false;
    ui::Rect fromImgFrame_;
    std::shared_ptr<ui::ImageView> animationView_;
    std::shared_ptr<ui::View> animationBgView_;
    foundation::TimerHandle animationTimer_;
    std::shared_ptr<ui::TapGestureRecognizer> tapRecognizer_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPressRecognizer_;
    bool importing_ = false;
    std::map<std::string, graphics::ImagePtr> covers_;
};
