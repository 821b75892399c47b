#pragma once
// The reader of one book: the window of paginated chapters around the
// reading position, the reading position itself (the book's
// `lastTimePoint`), page turning, and the whole-book page count; and the
// screen that shows them: the reader view (ZTBookReadV), the contents panel,
// the font and brightness panels, bookmarks, the page texts and the views
// for links and pictures. The reading logic drives the view only through
// ZTBookReadVInterface (tests put in a fake) and tells the shelf through
// ZTBookReadCDelegate.
//
// Threads: everything here runs on the main thread. Chapters are converted
// on detached loader threads that hold the book and a weak reference to the
// reader, and hand their records over with a main-thread call; the main
// thread never waits for them. Every opening (the first one, a jump, a font
// change) starts a new generation, and records of an older one are dropped,
// so neither a chapter the window has left nor an old font size ever shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Books/ZTBook.h"
#include "app/Reader/ZTBookReadCDelegate.h"
#include "app/Reader/ZTBookReadVDelegate.h"
#include "app/Reader/ZTBookReadVInterface.h"
#include "app/Reader/ZTBookSearchCDelegate.h"
#include "app/Reader/ZTBookSummaryListDelegate.h"
#include "app/Reader/ZTChapterRecord.h"
#include "app/Reader/ZTChapterWindow.h"
#include "app/Reader/ZTFontLightSettingViewDelegate.h"
#include "app/Reader/ZTPageViewInterface.h"
#include "app/Reader/ZTReaderOrientation.h"
#include "app/Reader/ZTReaderServices.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/LazyImageView.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/TextContentView.h"
#include "platform/ui/ViewController.h"

class ZTBookReadV;
class ZTBookSummary;
namespace ui {
class GestureRecognizer;
class TextLinkButton;
}  // namespace ui

inline constexpr const char* kBookReadReadyNotification = "BookReadReady";

class ZTBookReadC : public ui::ViewController,
                    public ZTBookReadVDelegate,
                    public ZTBookSummaryListDelegate,
                    public ZTFontLightSettingViewDelegate,
                    public ui::TextContentViewDelegate,
                    public ui::LazyImageViewDelegate,
                    public ui::ActionSheetDelegate,
                    public ZTBookSearchCDelegate,
                    public ui::MailComposeDelegate {
  public:
    // The contents panel's width and its tag in the reader view's superview.
    static constexpr ui::Float kChapterListWidth = 510;
    static constexpr int kChapterListTag = 10000;
    static constexpr double kChapterListDuration = 0.5;
    static constexpr double kBookMarkFlagDuration = 0.3;
    // At most this many characters of a page make a bookmark's excerpt.
    static constexpr std::size_t kBookMarkExcerptLength = 32;

    // The reader screen: makes the reader view and starts loading the
    // chapter of the book's position (the start of the book when the
    // position lies outside its chapters). The delegate hears
    // `onBookLoaded` once the first chapter is paginated.
    static std::shared_ptr<ZTBookReadC> initWithBook(std::shared_ptr<ZTBook> book,
                                                     std::weak_ptr<ZTBookReadCDelegate> delegate);
    // The same with a view of the caller's, in a given orientation, and
    // other services (for tests of the reading logic).
    static std::shared_ptr<ZTBookReadC> initWithBook(
        std::shared_ptr<ZTBook> book, std::weak_ptr<ZTBookReadCDelegate> delegate,
        std::shared_ptr<ZTBookReadVInterface> view, ZTReaderOrientation orientation,
        ZTReaderServices services = ZTReaderServices::standard());
    ~ZTBookReadC();
    ZTBookReadC(const ZTBookReadC&) = delete;
    ZTBookReadC& operator=(const ZTBookReadC&) = delete;

    const std::shared_ptr<ZTBook>& book() const { return book_; }
    // The reader view, when the reader made it.
    const std::shared_ptr<ZTBookReadV>& readView() const { return readView_; }
    const ZTChapterWindow& window() const { return window_; }
    const graphics::Rect& pageRectPortrait() const { return pageRectPortrait_; }
    const graphics::Rect& pageRectLandscape() const { return pageRectLandscape_; }
    bool isOpen() const { return isOpen_; }
    bool isNeedCorrectPageByLocation() const { return isNeedCorrectPageByLocation_; }
    // True from an opening until its current chapter has arrived.
    bool isOpeningPending() const { return openingPending_; }
    bool isPortraitPages() const { return window_.isPortraitPages(); }
    const ZTPages& curChapterPages() const { return window_.curChapterPages(); }
    const ZTPages& preCurChapterPages() const { return window_.preCurChapterPages(); }
    const ZTPages& nextCurChapterPages() const { return window_.nextCurChapterPages(); }
    // The book's page count in the orientation shown.
    std::int32_t totalPages() const;

    // Appearance: the view is about to be shown, and has been (page counting).
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) override { return true; }
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                   double duration) override;
    void willAnimateRotationToInterfaceOrientation(ZTReaderOrientation orientation,
                                                   double duration);
    // The font panel's value: below 0.5 one size smaller, above one larger.
    void settingViewDidChangeFontValue(double value);
    // Leaving: closes the contents panel when it is open, else tells the shelf.
    void onBack() override;
    void onBack_Real();
    void onBgChange();

    // The contents panel.
    void openChapterList() override;
    void showChapterList() override;
    void hideChapterList() override;
    bool isChapterListShowed() override { return isShowedChapterList_; }
    ui::ViewPtr viewFrameForChapter();
    ui::Rect applicationViewFrame() const;
    const std::shared_ptr<ZTBookSummary>& chapterList() const { return summary_; }
    void onSelectBookNoteWithIndex(int) override {}

    // The font and brightness panels.
    void openFontSetting() override;
    void openLightSetting() override;
    void settingViewDidChangeFontValue(ui::View& panel, float value) override;
    void settingViewDidChangeLightValue(ui::View& panel, float value) override;
    void dismissFontLightSettingView(ui::View& panel) override;
    const std::shared_ptr<ui::View>& iSubView() const { return iSubView_; }

    // Bookmarks.
    void addBookMarkCommand() override;
    void deleteBookMarkCommand() override;

    // The progress slider.
    void onSliderChange(ui::Slider& slider) override;
    void onSliderRelease(ui::Slider& slider) override;

    // Views for the links and pictures of a page, and text-block backgrounds.
    ui::ViewPtr viewForAttributedString(ui::TextContentView& view, const text::LinkRun& run,
                                        const ui::Rect& frame) override;
    ui::ViewPtr viewForAttachment(ui::TextContentView& view, const text::AttachmentRun& run,
                                  const ui::Rect& frame) override;
    bool shouldDrawBackgroundForTextBlock(ui::TextContentView& view, const text::TextBlock& block,
                                          const ui::Rect& frame, graphics::Painter& painter,
                                          const text::LayoutFrame& layoutFrame) override;
    void linkPushed(ui::Control& button);
    void linkLongPressed(ui::GestureRecognizer& recognizer);
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    const std::string& lastActionLink() const { return lastActionLink_; }
    // Whether a link address is one the reader hands to the desktop: an
    // absolute http or https address.
    static bool canOpenLink(const std::string& address);

    // Operations that nothing in the reader calls.
    void openNote() override;
    void openCommanded() override;
    void openSearch() override;
    void openShareWithString(const std::string& text) override;
    void onFontColorChange();
    void playSound();
    std::vector<graphics::ImagePtr> flipImages() override;
    std::vector<std::string> flipScales() override;
    // The address `openCommanded` opens.
    std::string commandedURL() const;
    void onBookReadPointChang() override {}

    // Pagination: the pages of `content` followed by those of `mergeContent`;
    // nothing without content. `halfCount` gets the pages of `content` alone.
    ZTPages pageFrames(const graphics::Rect& rect, const text::AttributedStringPtr& content,
                       const text::AttributedStringPtr& mergeContent,
                       std::int32_t* halfCount = nullptr) const;

    // Loaders: each converts on a thread of its own and hands over to the
    // main thread. Called on the main thread.
    void threadLoad3ChapterWithIndex(std::int32_t chapter);
    void threadLoadPreChapterWithIndex(std::int32_t chapter);
    void threadLoadPortraitPreChapterWithIndex(std::int32_t chapter);
    void threadLoadLandscapePreChapterWithIndex(std::int32_t chapter);
    void threadLoadNextChapterWithIndex(std::int32_t chapter);
    void threadLoadPortraitNextChapterWithIndex(std::int32_t chapter);
    void threadLoadLandscapeNextChapterWithIndex(std::int32_t chapter);
    // The main-thread ends of the loaders.
    void on3ChapterLoaded(const ZTChapterRecord& record);
    void onPreChapterLoaded(const ZTChapterRecord& record);
    void onNextChapterLoaded(const ZTChapterRecord& record);

    // Reading position.
    void correctLastBookMark();
    void setTXViewCurPage(ZTPageViewInterface& pageView) override;
    std::int32_t getChapterPageLocation(std::int32_t chapter) const;
    // Chapter -1 when no chapter holds the page.
    ZTBookPoint getMarkPointWithPercent(float value) const;
    void loadChapterWithIndex(std::int32_t chapter);
    void onSelectChapterWithIndex(std::int32_t chapter) override;
    void onSelectBookMarkWithIndex(std::int32_t index) override;
    void onSliderChange(float value);
    void onSliderRelease(float value);
    void ZTBookTip(const std::optional<std::string>& tip);
    void ZTBookTipHide(double delay);
    bool isBookMarked(const ZTBookPoint& point) const;
    void checkBookMarkStatus(const ZTBookPoint& point);
    void refreshTitle(ZTPageViewInterface* pageView);
    void refreshPageNumber(ZTPageViewInterface* pageView);
    void bookLayoutFinished(const foundation::Notification& notification);

    // Page turning (the reader view asks before every slide).
    bool hasNextPageText() override;
    bool hasPrePageText() override;
    void setTXViewNextCurPage(ZTPageViewInterface& pageView) override;
    void setTXViewPreCurPage(ZTPageViewInterface& pageView) override;

  private:
    struct Spread {
        ZTPagePtr left;
        ZTPagePtr right;
    };
    enum class LoaderSide { Previous, Next, Current };
    struct LoaderJob {
        std::int32_t chapter = 0;
        bool portrait = false;
        bool landscape = false;
        LoaderSide side = LoaderSide::Next;
    };

    ZTBookReadC(std::shared_ptr<ZTBook> book, std::weak_ptr<ZTBookReadCDelegate> delegate,
                std::shared_ptr<ZTBookReadVInterface> view, ZTReaderOrientation orientation,
                ZTReaderServices services);
    void start();
    std::shared_ptr<ZTBookReadC> self();
    std::weak_ptr<ZTBookReadC> weakSelf();
    void hideToolBar(bool show);
    void showSubView(const std::shared_ptr<ui::View>& panel);
    void closeSubView();
    // The left page shown (the only one in portrait), or null.
    ZTPagePtr shownLeftPage() const;
    std::shared_ptr<ui::TextLinkButton> linkButton(const text::Link& link, const ui::Rect& frame,
                                                   text::AttributedStringPtr string);
    void openLink(const std::string& address) const;

    // Loading.
    void startLoader(const LoaderJob& job);
    void placeNeighbourRecord(const ZTChapterRecord& record);
    void rememberShownPosition();
    void failOpening();
    void fillWindow(bool previousPair, bool nextPair);
    void startPageCounting();

    // Position helpers (landscape: M is the pair array, H its half count).
    ZTBookPoint point() const { return book_->lastTimePoint(); }
    void setPoint(const ZTBookPoint& point) { book_->setLastTimePoint(point); }
    std::int32_t chapterCount() const { return book_->numberOfChapters(); }
    std::int32_t pairIndexOf(const ZTBookPoint& point) const;
    ZTBookPoint pointAtPairIndex(std::int32_t index) const;
    Spread spreadAt(std::int32_t index) const;
    ZTBookPoint withSpreadRange(ZTBookPoint point, std::int32_t index) const;
    void showLoadedPosition();
    void alignLandscapeSpread(ZTBookPoint& point);
    void alignShownSpreadToCounts();
    bool canMoveBackToPreviousChapter(const ZTBookPoint& point) const;
    void moveBackToPreviousChapterSpread(ZTBookPoint& point);
    void moveInPair(ZTPageViewInterface& pageView, std::int32_t index);
    void showSpread(ZTPageViewInterface& pageView, std::int32_t index) const;
    bool canCrossForward() const;
    bool canCrossBack() const;
    void turnForwardPortrait(ZTPageViewInterface& pageView);
    void turnForwardLandscape(ZTPageViewInterface& pageView);
    void turnBackPortrait(ZTPageViewInterface& pageView);
    void turnBackLandscape(ZTPageViewInterface& pageView);
    void refuseForward();
    void refuseBack(double hideAfter);

    std::shared_ptr<ZTBook> book_;
    std::weak_ptr<ZTBookReadCDelegate> delegate_;
    std::shared_ptr<ZTBookReadVInterface> view_;
    ZTReaderServices services_;
    std::shared_ptr<foundation::OperationQueue> operationQueue_;
    const graphics::Rect pageRectPortrait_{0, 0, 618, 838};
    const graphics::Rect pageRectLandscape_{0, 0, 421, 596};
    ZTReaderOrientation orientation_;
    ZTChapterWindow window_;
    bool isOpen_ = false;
    bool isNeedCorrectPageByLocation_ = true;

    // The opening in progress and what was shown before it, to go back to
    // when its chapter cannot be loaded.
    struct Shown {
        ZTBookPoint point;
        std::int32_t portraitChapter = -1;
        std::int32_t pairFirst = -1;
    };
    std::uint64_t generation_ = 0;
    bool openingPending_ = false;
    std::optional<Shown> shown_;

    // The screen.
    std::shared_ptr<ZTBookReadV> readView_;
    std::shared_ptr<ZTBookSummary> summary_;
    bool isShowedChapterList_ = false;
    bool isChapterListSliding_ = false;
    std::shared_ptr<ui::View> iSubView_;
    std::string lastActionLink_;
};
