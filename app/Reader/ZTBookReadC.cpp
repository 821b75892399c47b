/*
 * Builds a reader for one book, opens it at the book's saved position and counts its pages.
 * Construction goes through initWithBook, which makes a shared_ptr own the reader before start()
 * registers notification observers and begins loading the chapters around the position. Page
 * counting runs on an operation queue and restarts whenever the view appears or the font changes.
 * The count's end arrives as the layout-finished notification, which re-enables the progress
 * slider. Leaving saves the settings and hands the reader back to the delegate.
 */
#include "app/Reader/ZTBookReadC.h"

#include "app/Books/ZTBOOKM.h"
#include "app/Reader/ZTBookReadV.h"
#include "app/Reader/ZTReaderLoadChapterOP.h"
#include "platform/foundation/ApplicationNotifications.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

std::shared_ptr<ZTBookReadC> ZTBookReadC::initWithBook(
    std::shared_ptr<ZTBook> book, std::weak_ptr<ZTBookReadCDelegate> delegate) {
    const auto orientation =
        static_cast<ZTReaderOrientation>(ui::Screen::main().interfaceOrientation());
    // The constructor is private, so make_shared cannot reach it. readView_ and view_ name the
    // same reader view, which is made with the reader passed twice. The other initWithBook takes
    // view_ from the caller and leaves readView_ empty.
    std::shared_ptr<ZTBookReadC> reader(new ZTBookReadC(
        std::move(book), std::move(delegate), nullptr, orientation, ZTReaderServices::standard()));
    reader->setWantsFullScreenLayout(true);
    reader->readView_ = ZTBookReadV::initWithDelegate(reader, reader);
    reader->view_ = reader->readView_;
    reader->setView(reader->readView_);
    reader->onBgChange();
    reader->readView_->setLight(ZTBOOKM::shared().lightValue());
    reader->start();
    return reader;
}

std::shared_ptr<ZTBookReadC> ZTBookReadC::initWithBook(std::shared_ptr<ZTBook> book,
                                                       std::weak_ptr<ZTBookReadCDelegate> delegate,
                                                       std::shared_ptr<ZTBookReadVInterface> view,
                                                       ZTReaderOrientation orientation,
                                                       ZTReaderServices services) {
    std::shared_ptr<ZTBookReadC> reader(new ZTBookReadC(
        std::move(book), std::move(delegate), std::move(view), orientation, std::move(services)));
    reader->start();
    return reader;
}

ZTBookReadC::ZTBookReadC(std::shared_ptr<ZTBook> book, std::weak_ptr<ZTBookReadCDelegate> delegate,
                         std::shared_ptr<ZTBookReadVInterface> view,
                         ZTReaderOrientation orientation, ZTReaderServices services)
    : book_(std::move(book)),
      delegate_(std::move(delegate)),
      view_(std::move(view)),
      services_(std::move(services)),
      operationQueue_(std::make_shared<foundation::OperationQueue>(1, "page-count")),
      orientation_(orientation) {
    window_.setLandscape(isLandscapeOrientation(orientation));
}

std::shared_ptr<ZTBookReadC> ZTBookReadC::self() {
    return std::static_pointer_cast<ZTBookReadC>(shared_from_this());
}

std::weak_ptr<ZTBookReadC> ZTBookReadC::weakSelf() {
    return std::static_pointer_cast<ZTBookReadC>(shared_from_this());
}

void ZTBookReadC::start() {
    ZT_ASSERT_MAIN_THREAD();
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.addObserver(weakSelf(), KBOOK_LAYOUT_PAGES_FINISHED, nullptr,
                       &ZTBookReadC::bookLayoutFinished);
    // The font level and the brightness are written when the reader is
    // left; an application ended while reading must not lose them.
    center.addObserver(
        weakSelf(), foundation::kApplicationWillTerminateNotification, nullptr,
        [](ZTBookReadC&, const foundation::Notification&) { ZTBOOKM::shared().save(); });
    book_->setIsBookOpen(true);
    book_->setIsBookExited(false);
    book_->setCurOritation(static_cast<std::int32_t>(orientation_));
    isNeedCorrectPageByLocation_ = true;
    ZTBookPoint p = point();
    // A saved chapter outside the book, such as 7 in a book of 5 chapters, resets the position to
    // a default ZTBookPoint before the first loading.
    if (p.chapter < 0 || p.chapter >= chapterCount()) setPoint(ZTBookPoint{});
    threadLoad3ChapterWithIndex(point().chapter);
}

ZTBookReadC::~ZTBookReadC() {
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    book_->setIsBookOpen(false);
    // A running count ends at its next chapter and then waits for the main
    // thread to take its result, so the queue, which waits for it, must not
    // be destroyed here.
    operationQueue_->cancelAllOperations();
    foundation::detachNewThread([queue = std::move(operationQueue_)]() mutable { queue.reset(); },
                                "page-count-end");
}

std::int32_t ZTBookReadC::totalPages() const {
    // Chooses by the orientation the window's pages were laid out in, not the device's current
    // orientation.
    return isPortraitPages() ? book_->countOfPages() : book_->countOfPagesLandscape();
}

void ZTBookReadC::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
    hideToolBar(false);
    foundation::NotificationCenter::defaultCenter().post(kBookReadReadyNotification);
    refreshTitle(nullptr);
    refreshPageNumber(nullptr);
    isOpen_ = true;
}

void ZTBookReadC::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // Each appearance starts a fresh count.
    startPageCounting();
}

void ZTBookReadC::startPageCounting() {
    // The slider stays off until bookLayoutFinished; cancelling first leaves only the latest count
    // queued.
    view_->setProgressSliderEnabled(false);
    operationQueue_->cancelAllOperations();
    operationQueue_->addOperation(std::make_shared<ZTReaderLoadChapterOP>(
        book_, pageRectPortrait_, pageRectLandscape_, services_));
}

void ZTBookReadC::bookLayoutFinished(const foundation::Notification& /*notification*/) {
    view_->setProgressSliderEnabled(true);
    // The counts may differ from those the shown spread was placed by, so the spread is aligned to
    // them before the page number is redrawn.
    alignShownSpreadToCounts();
    refreshPageNumber(nullptr);
}

void ZTBookReadC::settingViewDidChangeFontValue(double value) {
    if (value == 0.5) return;
    // Levels from the smallest text to the largest.
    static constexpr std::int32_t kBySize[] = {2, 1, 0, 3, 4};
    const std::int32_t level = ZTBOOKM::shared().fontSize();
    std::int32_t rank = 2;  // a level outside 0-4 reads as 0
    for (std::int32_t i = 0; i < 5; ++i)
        if (kBySize[i] == level) rank = i;
    // With level 0 (rank 2), a value of 0.8 moves to rank 3 and so to level 3. At rank 4, a value
    // above 0.5 stays at rank 4, finds the level unchanged and returns.
    const std::int32_t next = value < 0.5 ? std::max(rank - 1, 0) : std::min(rank + 1, 4);
    if (kBySize[next] == level) return;
    ZTBOOKM::shared().setFontSize(kBySize[next]);
    // Both the chapter window and the page count depend on the font size, so both are redone.
    threadLoad3ChapterWithIndex(point().chapter);
    startPageCounting();
}

void ZTBookReadC::onBack() {
    if (isShowedChapterList_) {
        hideChapterList();
        return;
    }
    // Delayed calls targeted at this reader are dropped and the count stops. The font and
    // brightness settings are saved before the shelf hears of it.
    foundation::RunLoop::main().cancelPerformRequests(this);
    book_->setIsBookExited(true);
    operationQueue_->cancelAllOperations();
    hideToolBar(false);
    ZTBOOKM::shared().save();
    onBack_Real();
}

void ZTBookReadC::onBack_Real() {
    // Keeps the reader alive in case the delegate drops its last reference during onBookBack.
    auto keep = self();
    if (auto delegate = delegate_.lock()) delegate->onBookBack(*this);
    ui::Screen::main().setStatusBarHidden(false, ui::StatusBarAnimation::Slide);
}

void ZTBookReadC::ZTBookTip(const std::optional<std::string>& tip) {
    view_->showTipWithString(tip);
}

void ZTBookReadC::ZTBookTipHide(double delay) {
    // The capture is weak, so hiding after the view is gone does nothing; the request is filed
    // under view_.
    std::weak_ptr<ZTBookReadVInterface> view = view_;
    foundation::RunLoop::main().performAfterDelay(view_, delay, [view] {
        if (auto shown = view.lock()) shown->showTipWithString(std::nullopt);
    });
}

bool ZTBookReadC::isBookMarked(const ZTBookPoint& p) const {
    for (const auto& mark : book_->bookMarks()) {
        // A mark counts when it lies within the page's range: a point at location 100 with length
        // 50 covers marks at 100 to 149. A zero length never matches.
        if (mark->chapter() == p.chapter && p.location <= mark->location() &&
            mark->location() <= p.location + p.length - 1)
            return true;
    }
    return false;
}

void ZTBookReadC::checkBookMarkStatus(const ZTBookPoint& p) {
    view_->setBookMarked(isBookMarked(p));
}

std::int32_t ZTBookReadC::getChapterPageLocation(std::int32_t chapter) const {
    const auto& chapters = book_->chapters();
    std::int32_t pages = 0;
    // Sums the page counts of the chapters before this one, in the window's orientation. With
    // chapters of 10 and 12 pages, chapter 2 starts after 22 pages. A negative chapter gives 0,
    // and any chapter past the end gives the whole book's count.
    for (std::int32_t i = 0; i < chapter && i < static_cast<std::int32_t>(chapters.size()); ++i)
        pages += isPortraitPages() ? chapters[i]->pageCount() : chapters[i]->pageCountLandscape();
    return pages;
}
