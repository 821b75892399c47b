/*
 * Drives the store's book detail page: a scroll view with a header of book facts, a description
 * section, a related-books grid and a comment list, stacked top to bottom. viewDidLoad fills the
 * header and requests related books and comments. Each callback stores its data and calls
 * reloadData, which measures the description, moves the related and comment sections under it and
 * resizes the scroll content. updateLayout sets fixed frames for the orientation before that pass.
 * Rating, commenting and favouriting need an account and otherwise present login. Each downloader
 * is kept in a set until it reports back.
 */
#include "app/Store/ZTBookDetailViewController.h"

#include <cstdio>

#include "app/Books/ZTBookshelfManager.h"
#include "app/Controllers/Book/Login/ZTLoginTableViewController.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTBookItem.h"
#include "app/DataProvider/ZTPersonalShelfManager.h"
#include "app/DataProvider/ZTTagRequestsManager.h"
#include "app/Store/ZTCommentView.h"
#include "app/Store/ZTDottedLabelView.h"
#include "app/Store/ZTDownloadProgressOverlay.h"
#include "app/Store/ZTRelativeBookCell.h"
#include "app/Store/ZTReplyResult.h"
#include "app/Store/ZTTextMeasure.h"
#include "app/Supports/NSDateHelper.h"
#include "app/Supports/UI/RGBColor.h"
#include "app/Supports/WebImage/UIImageViewWebCache.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TabBarController.h"

ZT_DECLARE_INTERFACE(ZTBookDetailViewController)

namespace {

using ZTText = std::optional<std::string>;

// A value the page may show: present, and not the "<null>" that a JSON
// null once became in stored records.
bool shown(const ZTText& text) {
    // An empty string also counts as absent, so "" and nullopt both hide a line.
    return text && !text->empty() && *text != "<null>";
}

// One decimal for the ten-point score: 8 shows as "8.0".
std::string format1(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The search resumes after the inserted text, so replacement text is never searched again:
// "a<br>b<br>" with "<br>"→"\n" gives "a\nb\n".
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Sizes the label to its text measured on one line, at the given origin.
void placeMeasured(ui::Label& label, ui::Float x, ui::Float y) {
    const ui::Size size = zttextmeasure::oneLine(label);
    label.setFrame({x, y, size.width, size.height});
}

// A header line: its text where there is a value, else nothing at zero size.
void placeLine(ui::Label& label, const ZTText& value, const std::string& prefix, ui::Float x,
               ui::Float y) {
    // A hidden line keeps its x and y at zero size, so the next line placed from its maxY starts
    // at the same y.
    if (shown(value)) {
        label.setText(prefix + *value);
        placeMeasured(label, x, y);
    } else {
        label.setText("");
        label.setFrame({x, y, 0, 0});
    }
    label.setHidden(!shown(value));
}

void addSectionTitle(const ui::ViewPtr& section, const std::string& title) {
    if (!section) return;
    // Tagged so sectionTitle can find it again; placeSectionTitle later replaces the 724 width and
    // 17-point font set here.
    auto view = std::make_shared<ZTDottedLabelView>(ui::Rect{20, 0, 724, 30});
    view->setTag(ZTBookDetailViewController::kSectionTitleTag);
    view->setBackgroundColor(ui::Color::clear());
    view->titleLabel()->setText(title);
    view->titleLabel()->setFont(graphics::Font::systemFont(17));
    section->addSubview(view);
}

// First child carrying the title tag, or null when there is none or it is not a ZTDottedLabelView.
ZTDottedLabelView* sectionTitle(const ui::ViewPtr& section) {
    if (!section) return nullptr;
    for (const auto& child : section->subviews()) {
        if (child->tag() == ZTBookDetailViewController::kSectionTitleTag) {
            return dynamic_cast<ZTDottedLabelView*>(child.get());
        }
    }
    return nullptr;
}

void placeSectionTitle(const ui::ViewPtr& section, const ui::Rect& frame) {
    if (auto* title = sectionTitle(section)) {
        // Every placement sets 18 points, overriding the 17 from creation.
        title->titleLabel()->setFont(graphics::Font::systemFont(18));
        title->setFrame(frame);
        title->setNeedsLayout();
    }
}

}  // namespace

ZTBookDetailViewController::ZTBookDetailViewController()
    : ui::ViewController("ZTBookDetailViewController") {
    ZT_LINK_INTERFACE(ZTBookDetailViewController);
    ZTDownloadProgressOverlay::install();
}

ZTBookDetailViewController::~ZTBookDetailViewController() = default;

std::shared_ptr<ZTBookDetailViewController> ZTBookDetailViewController::self() {
    return std::static_pointer_cast<ZTBookDetailViewController>(shared_from_this());
}

bool ZTBookDetailViewController::isPortrait() const {
    return ui::isPortrait(interfaceOrientation());
}

std::int32_t ZTBookDetailViewController::nextCommentPage(std::size_t n) {
    // Pages held, counting a partial one: with page size p, n = 2p gives 2 and n = 2p + 1 gives 3.
    return static_cast<std::int32_t>(n / kCommentPageSize + (n % kCommentPageSize ? 1 : 0));
}

// --- Life cycle ---

void ZTBookDetailViewController::viewDidLoad() {
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    initViews();
    // The header is filled only when a book was set before loading; the two requests below go out
    // with book_ as it is.
    if (book_) loadBookInfo(*book_);
    loadRelativeBooks();
    loadBookCommets();
}

void ZTBookDetailViewController::viewDidUnload() {
    // Drops every view reference; the related grid is rebuilt by initViews on the next load
    // because it is null again.
    coverImageView.reset();
    titleLabel.reset();
    authorLabel.reset();
    pressLabel.reset();
    timeLabel.reset();
    priceLabel.reset();
    isbnLabel.reset();
    starControl.reset();
    starLabel.reset();
    tryReadFlag.reset();
    favButton.reset();
    downloadedFlag.reset();
    downloadButton.reset();
    relativeBkView.reset();
    relativeIndicator.reset();
    descriptionLabel.reset();
    topBannerView.reset();
    topBannerImageView.reset();
    enterButton.reset();
    backButton.reset();
    baseScrollView.reset();
    lDetailShadowBg.reset();
    rDetailShadowBg.reset();
    vDivideLine.reset();
    detailView.reset();
    contentView.reset();
    relativeView.reset();
    commentView.reset();
    alsoLikeCollectionView_.reset();
}

void ZTBookDetailViewController::viewWillAppear(bool) {
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    // Frames are recomputed on each appearance, so they match the orientation at that moment.
    updateLayout(interfaceOrientation());
    if (bEnterFromPersonalCenter_ && enterButton) enterButton->setHidden(true);
}

void ZTBookDetailViewController::willAnimateRotationToInterfaceOrientation(
    ui::InterfaceOrientation orientation, double) {
    updateLayout(orientation);
}

// --- Views ---

void ZTBookDetailViewController::initViews() {
    const ui::Color grey = RGBColor(234, 234, 234);
    // Null views in the list are skipped.
    for (const auto& v : {view(), detailView, relativeBkView, contentView, commentView}) {
        if (v) v->setBackgroundColor(grey);
    }
    auto pattern = [](const ui::ViewPtr& v, const char* name) {
        if (!v) return;
        if (auto image = graphics::ImageLibrary::imageNamed(name)) v->setBackgroundPattern(image);
    };
    if (tryReadFlag) tryReadFlag->setCornerRadius(2);
    if (coverImageView)
        coverImageView->setShadow({ui::Color::lightGray(), {1, 1}, 1, ui::View::Shadow{}.radius});
    pattern(lDetailShadowBg, "lBookDetailBg.png");
    pattern(rDetailShadowBg, "rBookDetailBg.png");
    pattern(vDivideLine, "vDivideLine.png");
    // Created once, inset 46 points on each side and 34 from the top of the related section: a 768
    // × 168 section gives a 676 × 128 grid.
    if (!alsoLikeCollectionView_ && relativeBkView) {
        const ui::Size section = relativeBkView->bounds().size;
        alsoLikeCollectionView_ =
            ZTCollectionView::create({46, 34, section.width - 92, section.height - 40});
        alsoLikeCollectionView_->setNumberOfColumns(1);
        alsoLikeCollectionView_->setNumberOfRows(3);
        alsoLikeCollectionView_->setAutoresizingMask(ui::FlexibleWidth);
        // The controller supplies the grid's cells and selection handling, below.
        alsoLikeCollectionView_->setCollectionDataSource(self());
        alsoLikeCollectionView_->setCollectionDelegate(self());
        relativeBkView->addSubview(alsoLikeCollectionView_);
    }
    if (starControl) starControl->setDelegate(self());
}

void ZTBookDetailViewController::updateLayout(ui::InterfaceOrientation orientation) {
    const bool portrait = ui::isPortrait(orientation);
    // The extra height for the personal-centre entry grows the scroll frame and its content alike.
    const ui::Float e = bEnterFromPersonalCenter_ ? kPersonalCenterExtra : 0;
    const ui::Float w = portrait ? 768 : 1024;
    if (topBannerView) topBannerView->setFrame({0, 0, w, 53});
    if (topBannerImageView && topBannerView) topBannerImageView->setFrame(topBannerView->bounds());
    if (detailView) detailView->setFrame({0, 0, w, 248});
    // These tops are starting points; reloadData at the end restacks content, related and comment
    // sections from the measured description.
    if (contentView) contentView->setFrame({0, portrait ? 268.0 : 258.0, w, 220});
    if (relativeBkView) relativeBkView->setFrame({0, portrait ? 488.0 : 478.0, w, 168});
    if (commentView) commentView->setFrame({0, portrait ? 656.0 : 646.0, w, 280});
    if (baseScrollView) {
        baseScrollView->setFrame({0, 43, w, (portrait ? 930 : 674) + e});
        // reloadData below sets the content size again from the comment section's bottom.
        baseScrollView->setContentSize({w, (portrait ? 941 : 676) + e});
    }
    if (book_) loadBookDetailInfo(*book_);
    reloadData();
}

void ZTBookDetailViewController::loadBookDetailInfo(const ZTAPIBook& book) {
    if (!coverImageView || !titleLabel) return;
    // Every header line starts 10 points right of the cover.
    const ui::Float x = coverImageView->frame().maxX() + 10;
    const bool portrait = isPortrait();

    titleLabel->setNumberOfLines(0);
    titleLabel->setText(book.title().value_or(""));
    // The title wraps within 240 points in portrait and 480 in landscape, up to 900 high.
    const ui::Size title =
        zttextmeasure::wrapped(titleLabel->text(), titleLabel->font(), portrait ? 240 : 480, 900);
    titleLabel->setFrame({x, coverImageView->frame().y(), title.width, title.height});

    if (tryReadFlag) {
        // The mark's centre sits 30 points past the title's right edge and 10 below its top.
        tryReadFlag->setCenter({titleLabel->frame().maxX() + 30, titleLabel->frame().y() + 10});
        // Only is_serial 2 and 3 set the text; any other value leaves whatever text the mark had.
        if (book.is_serial() == 2) tryReadFlag->setText("全本");
        if (book.is_serial() == 3) tryReadFlag->setText("试读");
        // An empty coloured mark reads as a fault.
        tryReadFlag->setHidden(tryReadFlag->text().empty());
    }
    if (authorLabel) {
        // The prefix shows even without an author, so this line always holds its place under the
        // title.
        authorLabel->setText("作者：" + (shown(book.author()) ? *book.author() : std::string()));
        placeMeasured(*authorLabel, x, titleLabel->frame().maxY());
    }
    showScore(book.score());
    // Each line goes under the bottom of the one before; a missing label passes the previous
    // bottom on, and the press line starts 20 points below the author.
    const ui::Float authorBottom = authorLabel ? authorLabel->frame().maxY() : 0;
    if (pressLabel) placeLine(*pressLabel, book.press_name(), "出版社：", x, authorBottom + 20);
    const ui::Float pressBottom = pressLabel ? pressLabel->frame().maxY() : authorBottom + 20;
    ZTText month;
    // Formatted as year and month; without a time the line is hidden.
    if (book.time()) {
        month = NSDateHelper::formattedDateWithFormatString(*book.time(), "yyyy-MM");
    }
    if (timeLabel) placeLine(*timeLabel, month, "出版时间：", x, pressBottom);
    const ui::Float timeBottom = timeLabel ? timeLabel->frame().maxY() : pressBottom;
    if (priceLabel) placeLine(*priceLabel, book.price(), "纸书价格：", x, timeBottom);
    const ui::Float priceBottom = priceLabel ? priceLabel->frame().maxY() : timeBottom;
    if (isbnLabel) {
        const bool has = shown(book.isbn());
        isbnLabel->setText(has ? "ISBN: " + *book.isbn() : std::string());
        const ui::Rect own = isbnLabel->frame();
        // Keeps its existing x and width and collapses to zero height when there is no ISBN.
        isbnLabel->setFrame({own.x(), priceBottom, own.width(), has ? own.height() : 0});
        isbnLabel->setHidden(!has);
    }
}

void ZTBookDetailViewController::showScore(float score) {
    // Score out of ten, stars out of five: 7.0 gives 3.5 stars and the label "7.0".
    if (starControl) starControl->setRating(score * 0.5f);
    if (starLabel) starLabel->setText(format1(score));
}

void ZTBookDetailViewController::markFavourite() {
    if (favButton) {
        // The same title in both states, and the button is disabled, so a favourited book cannot
        // be added again from here.
        favButton->setTitle("已收藏", ui::ControlStateNormal);
        favButton->setTitle("已收藏", ui::ControlStateHighlighted);
        favButton->setEnabled(false);
    }
    if (downloadedFlag) downloadedFlag->setHidden(false);
}

void ZTBookDetailViewController::setDownloadTitle(const std::string& title) {
    if (!downloadButton) return;
    downloadButton->setTitle(title, ui::ControlStateNormal);
    downloadButton->setTitle(title, ui::ControlStateHighlighted);
}

void ZTBookDetailViewController::loadBookInfo(const ZTAPIBook& book) {
    if (coverImageView) {
        // An absent cover URL is passed as empty text.
        UIImageViewWebCache::setImageWithURL(coverImageView, book.cover().value_or(""));
    }
    loadBookDetailInfo(book);
    if (descriptionLabel) {
        descriptionLabel->setNumberOfLines(0);
        if (shown(book.desc())) {
            // "<br>" becomes a newline and "&nbsp;" is dropped: "a<br>b&nbsp;c" shows "a", a line
            // break, then "bc".
            descriptionLabel->setText(
                replaceAll(replaceAll(*book.desc(), "<br>", "\n"), "&nbsp;", ""));
        } else {
            descriptionLabel->setText("暂时没有");
        }
    }
    if (ZTPersonalShelfManager::sharedManager().isBookInPersonalBookList(book)) markFavourite();
    // Only a book that converts to a shelf item can be found locally; then the download button
    // offers to enter reading instead.
    if (auto item = ZTBookItem::bookItemFromAPIBook(book);
        item && ZTBookshelfManager::sharedManager().isBookInLocalBookList(*item)) {
        setDownloadTitle("进入阅读");
    }
    addSectionTitle(contentView, "内容导读");
    addSectionTitle(relativeBkView, "喜欢这本书的用户也喜欢");
    addSectionTitle(commentView, "用户评论");
}

ui::Float ZTBookDetailViewController::computeDescriptionOrientation(
    ui::InterfaceOrientation orientation) {
    // Returns the description's bottom inside the content section, or 0 when either view is
    // missing.
    if (!descriptionLabel || !contentView) return 0;
    const bool portrait = ui::isPortrait(orientation);
    // Title and text start at x 46, 676/686 wide in portrait and 932/942 in landscape; the text is
    // measured up to 600 high.
    const ui::Float titleWidth = portrait ? 676 : 932;
    const ui::Float textWidth = portrait ? 686 : 942;
    placeSectionTitle(contentView, {46, 20, titleWidth, 30});
    const ui::Size text =
        zttextmeasure::wrapped(descriptionLabel->text(), descriptionLabel->font(), textWidth, 600);
    descriptionLabel->setFrame({46, 60, textWidth, text.height});
    const ui::Float top = detailView ? detailView->frame().maxY() : 0;
    // Puts the content section directly under the detail view, as tall as the description's bottom
    // and as wide as the title, not the screen.
    contentView->setFrame({0, top, titleWidth, descriptionLabel->frame().maxY()});
    return descriptionLabel->frame().maxY();
}

ui::Float ZTBookDetailViewController::reloadComments() {
    if (!commentView) return 0;
    // The comment bar and the empty-list notice are found by tag and may be absent.
    ui::View* bar = commentView->viewWithTag(kCommentBarTag);
    ui::View* none = commentView->viewWithTag(kNoCommentTag);
    // Old comment views go in every case, so an empty page after a full
    // one shows no stale comments.
    auto old = commentView->subviews();
    // Iterates the copy taken above, since removing a child alters the section's own subview list.
    for (const auto& child : old) {
        if (child->tag() == kCommentViewTag) child->removeFromSuperview();
    }
    if (!commentsArray_ || commentsArray_->empty()) {
        if (bar) {
            const ui::Rect f = bar->frame();
            bar->setFrame({f.x(), 40, f.width(), f.height()});
        }
        if (none) none->setHidden(false);
        // An empty list gives a fixed section height of 110, with the bar at y 40.
        return 110;
    }
    if (none) none->setHidden(true);
    // Comments stack from y 30, each centred across the section, and each height is what the view
    // returns once filled for the orientation.
    ui::Float y = 30;
    const auto orientation = interfaceOrientation();
    for (const auto& comment : *commentsArray_) {
        auto item = std::make_shared<ZTCommentView>(ui::Rect{});
        item->setTag(kCommentViewTag);
        const ui::Float height = item->updateWithComment(*comment, orientation);
        item->setCenter({commentView->bounds().midX(), y + height / 2});
        commentView->addSubview(item);
        y += height;
    }
    if (bar) {
        const ui::Rect f = bar->frame();
        bar->setFrame({f.x(), y + 10, f.width(), f.height()});
    }
    // Two comments 100 high each end y at 230, put the bar at 240 and make the section 310 high.
    return y + 80;
}

void ZTBookDetailViewController::reloadData() {
    if (alsoLikeCollectionView_) alsoLikeCollectionView_->reloadData();
    const auto orientation = interfaceOrientation();
    // The return value is unused; the content frame it sets is what the related section reads
    // below.
    computeDescriptionOrientation(orientation);
    const ui::Float w = ui::isPortrait(orientation) ? 768 : 1024;
    if (relativeBkView && contentView) {
        // The related section goes 30 below the content section and keeps its height.
        relativeBkView->setFrame(
            {0, contentView->frame().maxY() + 30, w, relativeBkView->frame().height()});
        placeSectionTitle(relativeBkView, {46, 0, w - 92, 30});
    }
    if (!commentView) return;
    const ui::Float h = reloadComments();
    const ui::Float top = relativeBkView ? relativeBkView->frame().maxY() : 0;
    // The comment section sits directly under the related one, as tall as reloadComments says.
    commentView->setFrame({0, top, w, h});
    placeSectionTitle(commentView, {46, 0, w - 92, 30});
    if (baseScrollView) {
        const ui::Float bottom = commentView->frame().maxY();
        const ui::Float frameHeight = baseScrollView->frame().height();
        // The content is at least the comment bottom and is always taller than the frame: frame
        // 930 with bottom 900 gives 940.
        baseScrollView->setContentSize({w, frameHeight < bottom ? bottom : frameHeight + 10});
    }
}

// --- Requests ---

void ZTBookDetailViewController::loadBookDetail() {
    // The controller is passed only weakly, so the request does not keep it alive.
    ZTTagRequestsManager::sharedManager().getBookDetail(
        book_, std::weak_ptr<void>(shared_from_this()),
        ZTTagRequestsManager::bind(&ZTBookDetailViewController::_getBookDetailCallback));
}

void ZTBookDetailViewController::_getBookDetailCallback(const ZTAPIResponse& response,
                                                        const foundation::Dictionary&) {
    auto reply = ztreply::json(response);
    // No reply, a non-dictionary reply or no book leaves the page unchanged.
    if (!reply || !reply->isDictionary() || !book_) return;
    // A reply without a score says nothing about it: the one shown stays.
    const foundation::Value& score = (*reply)["score"];
    // A number or a numeric string is accepted; doubleValue converts either.
    if (!score.isNumber() && !score.isString()) return;
    book_->setScore(static_cast<float>(score.doubleValue()));
    // Shown from the book after storing, so the display matches the stored score.
    showScore(book_->score());
}

void ZTBookDetailViewController::loadRelativeBooks() {
    if (relativeIndicator) {
        relativeIndicator->setHidden(false);
        relativeIndicator->startAnimating();
    }
    ZTTagRequestsManager::sharedManager().getRelativeBooks(
        book_, std::weak_ptr<void>(shared_from_this()),
        ZTTagRequestsManager::bind(&ZTBookDetailViewController::_getRelativeBooksCallback));
}

void ZTBookDetailViewController::_getRelativeBooksCallback(const ZTAPIResponse& response,
                                                           const foundation::Dictionary&) {
    auto reply = ztreply::json(response);
    // Each array element becomes a book; a reply that is not an array keeps the current list, and
    // the indicator stops either way.
    if (reply && reply->isArray()) {
        ZTAPIBookList books;
        for (const auto& element : *reply->array()) {
            books.push_back(std::make_shared<ZTAPIBook>(element));
        }
        relativeBooksArray_ = std::move(books);
        reloadData();
    }
    if (relativeIndicator) relativeIndicator->stopAnimating();
}

void ZTBookDetailViewController::loadBookCommets() {
    // Fetches the first page of comments, replacing the held list when it arrives.
    ZTTagRequestsManager::sharedManager().loadCommentsUser(
        ZTAccountManager::sharedManager().getZentavoSnsAccount(), book_, kCommentPageSize,
        std::weak_ptr<void>(shared_from_this()),
        ZTTagRequestsManager::bind(&ZTBookDetailViewController::_finishedLoadComment));
}

void ZTBookDetailViewController::loadMoreBookComments() {
    // No more-loading before a first page has been read.
    if (!commentsArray_) return;
    // Requests the page after those held, as computed by nextCommentPage.
    ZTTagRequestsManager::sharedManager().loadMoreCommentsUser(
        ZTAccountManager::sharedManager().getZentavoSnsAccount(), book_,
        nextCommentPage(commentsArray_->size()), kCommentPageSize,
        std::weak_ptr<void>(shared_from_this()),
        ZTTagRequestsManager::bind(&ZTBookDetailViewController::_finishedLoadMoreComment));
}

void ZTBookDetailViewController::readComments(const ZTAPIResponse& response, bool append) {
    auto reply = ztreply::json(response);
    // Any unreadable reply leaves the held list and the layout as they are.
    if (!reply || !reply->isDictionary()) return;
    const foundation::Value& list = (*reply)["list"];
    if (!list.isArray()) return;
    std::vector<std::shared_ptr<ZTComment>> comments;
    // Appending starts from a copy of the held list, and a first-page load starts empty.
    if (append && commentsArray_) comments = *commentsArray_;
    for (const auto& element : *list.array()) {
        // Elements that do not form a comment are skipped.
        if (auto comment = ZTComment::commentWithJSONDictionary(element)) {
            comments.push_back(std::move(comment));
        }
    }
    commentsArray_ = std::move(comments);
    reloadData();
}

void ZTBookDetailViewController::_finishedLoadComment(const ZTAPIResponse& response,
                                                      const foundation::Dictionary&) {
    readComments(response, false);
}

void ZTBookDetailViewController::_finishedLoadMoreComment(const ZTAPIResponse& response,
                                                          const foundation::Dictionary&) {
    readComments(response, true);
}

// --- Rating and comments ---

void ZTBookDetailViewController::starRatingDidChange(ui::StarRatingControl&, float rating) {
    // While dragging, the label shows stars doubled to the ten-point scale: 3.5 stars read "7.0".
    if (starLabel) starLabel->setText(format1(rating * 2));
}

void ZTBookDetailViewController::starRatingDidFinish(ui::StarRatingControl& control, float rating) {
    if (starLabel) starLabel->setText(format1(rating * 2));
    auto account = ZTAccountManager::sharedManager().getZentavoSnsAccount();
    if (!account) {
        // Without an account, the stars and label return to the stored score and no rating is
        // sent.
        if (book_) showScore(book_->score());
        presentLogin();
        return;
    }
    // The rating is posted as a comment with no text, using the control's current value.
    ZTTagRequestsManager::sharedManager().postCommentUser(
        account, book_, std::nullopt, control.rating(), std::weak_ptr<void>(shared_from_this()),
        ZTTagRequestsManager::bind(&ZTBookDetailViewController::_didFinishedPostComment));
}

void ZTBookDetailViewController::_didFinishedPostComment(const ZTAPIResponse& response,
                                                         const foundation::Dictionary&) {
    if (ztreply::accepted(response)) {
        showResult("评分成功");
        // Success reloads the first page of comments so the new rating appears.
        loadBookCommets();
    } else {
        showResult("评分失败");
    }
}

void ZTBookDetailViewController::showResult(const std::string& text) {
    // A text-only overlay over the page that removes itself after hiding, once kRatingResultDelay
    // has passed.
    auto overlay = std::make_shared<ui::ProgressOverlay>(*view());
    overlay->setMode(ui::ProgressOverlayMode::Text);
    overlay->setLabelText(text);
    overlay->setRemoveFromSuperViewOnHide(true);
    view()->addSubview(overlay);
    overlay->show(true);
    overlay->hide(true, kRatingResultDelay);
}

void ZTBookDetailViewController::didPublishCommentClicked() {
    if (ZTAccountManager::sharedManager().getZentavoSnsAccount()) {
        postComment();
    } else {
        presentLogin();
    }
}

void ZTBookDetailViewController::postComment() {
    auto composer = std::make_shared<ZTCommendViewController>();
    composer->setBook(book_);
    composer->setDelegate(self());
    composer->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    // The sheet is resized only after presentation, once the composer's view has a superview, to
    // 500 × 348 while keeping its origin.
    presentViewController(composer, true);
    if (ui::View* sheet = composer->view()->superview()) {
        const ui::Rect b = sheet->bounds();
        sheet->setBounds({b.x(), b.y(), 500, 348});
    }
}

void ZTBookDetailViewController::didPostCommentFinished(ZTCommendViewController&) {
    // loadBookDetail only refreshes the score, which a posted comment may have changed.
    loadBookCommets();
    loadBookDetail();
}

void ZTBookDetailViewController::presentLogin() {
    // The login page is shown inside its own navigation controller as a form sheet.
    auto login = std::make_shared<ZTLoginTableViewController>();
    login->setLoginDelegate(self());
    auto navigation = std::make_shared<ui::NavigationController>(login);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    presentViewController(navigation, true);
}

void ZTBookDetailViewController::didLogin(const std::shared_ptr<ZTUser>&) {
    // Only the user change is broadcast; the action that led to login is not repeated here.
    foundation::NotificationCenter::defaultCenter().post(kChangeUserNotification);
}

// --- Favourite ---

void ZTBookDetailViewController::didSave() {
    auto account = ZTAccountManager::sharedManager().getZentavoSnsAccount();
    if (!account) {
        // The cloud shelf is an account's: without one there is nothing to add to.
        presentLogin();
        return;
    }
    // Disabled during the request, re-enabled only on failure; success marks the book favourite,
    // which keeps it disabled.
    if (favButton) favButton->setEnabled(false);
    ZTTagRequestsManager::sharedManager().addBookToShelfWithUser(
        account, book_, std::weak_ptr<void>(shared_from_this()),
        ZTTagRequestsManager::bind(&ZTBookDetailViewController::_addBookToShelfCallback));
}

void ZTBookDetailViewController::_addBookToShelfCallback(const ZTAPIResponse& response,
                                                         const foundation::Dictionary&) {
    if (!ztreply::accepted(response)) {
        if (favButton) favButton->setEnabled(true);
        showResult("收藏失败");
        return;
    }
    auto& shelf = ZTPersonalShelfManager::sharedManager();
    // Added to the personal list only when it is not already there, so no duplicate entry is made.
    if (book_ && !shelf.isBookInPersonalBookList(*book_)) shelf.addNewBook(book_);
    markFavourite();
}

// --- Download or open ---

void ZTBookDetailViewController::didDownload() {
    if (!book_) return;
    // A book already on the local shelf is opened from the shelf, not downloaded again.
    if (ZTBookshelfManager::sharedManager().isAPIBookInLocalBookList(*book_)) {
        switchToShelf();
        return;
    }
    auto item = ZTBookItem::bookItemFromAPIBook(*book_);
    // A book that does not convert to a shelf item cannot be downloaded, and nothing changes.
    if (!item) return;
    if (downloadButton) {
        downloadButton->setEnabled(false);
        downloadButton->setTitle("下载中...", ui::ControlStateNormal);
    }
    auto downloader = ZTBookDownloader::initWithBookItem(item);
    downloader->set_delegate(self());
    // The set keeps the downloader alive while it runs; both delegate callbacks erase it.
    downloaders_.insert(downloader);
    downloader->beginDownload();
}

void ZTBookDetailViewController::didBookDownloaderFinished(ZTBookDownloader& downloader) {
    // Holding a shared pointer before erasing keeps the downloader alive while its own callback is
    // still running.
    auto kept = downloader.shared_from_this();
    downloaders_.erase(kept);
    ZTBookshelfManager::sharedManager().insertNewBook(downloader.genedBook());
    if (downloadButton) downloadButton->setEnabled(true);
    setDownloadTitle("进入阅读");
}

void ZTBookDetailViewController::didBookDownloaderFailed(ZTBookDownloader& downloader) {
    auto kept = downloader.shared_from_this();
    downloaders_.erase(kept);
    if (downloadButton) downloadButton->setEnabled(true);
    setDownloadTitle("下载阅读");
}

namespace {
// Empty until setShelfPresenter gives it a function; it is shared by every detail page.
ZTBookDetailViewController::ShelfPresenter& shelfPresenter() {
    static ZTBookDetailViewController::ShelfPresenter presenter;
    return presenter;
}
}  // namespace

void ZTBookDetailViewController::setShelfPresenter(ShelfPresenter presenter) {
    shelfPresenter() = std::move(presenter);
}

void ZTBookDetailViewController::switchToShelf() {
    // The index comes from the book's id, or from empty text when it has none;
    // didLocalShelfPressed passes -1 instead.
    const int index =
        ZTBookshelfManager::sharedManager().getBookIndexById(book_->bookId().value_or(""));
    if (shelfPresenter()) shelfPresenter()(*this, index);
    // The page closes after the presenter has run.
    closeTowardsShelf();
}

void ZTBookDetailViewController::closeTowardsShelf() {
    // From the centre the page sits on the shell's own navigation; from the
    // store it sits in the store's tab bar, presented over the shell.
    if (bEnterFromPersonalCenter_) {
        if (auto* navigation = navigationController()) navigation->popToRootViewController(true);
    } else if (auto* store = tabBarController()) {
        store->dismissViewController(true);
    }
}

void ZTBookDetailViewController::didLocalShelfPressed() {
    if (shelfPresenter()) shelfPresenter()(*this, -1);
    closeTowardsShelf();
}

void ZTBookDetailViewController::didBack() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

// --- Related books ---

std::uint32_t ZTBookDetailViewController::numberOfItemsInCollectionView(ZTCollectionView&) {
    return static_cast<std::uint32_t>(relativeBooksArray_.size());
}

ui::ViewPtr ZTBookDetailViewController::collectionViewCellForItemAtIndex(ZTCollectionView&,
                                                                         std::uint32_t index) {
    // Each index gets a new cell; an index past the list gets a cell without a book.
    auto cell = std::make_shared<ZTRelativeBookCell>(ui::Rect{0, 0, 246, 100}, "bookCell");
    cell->contentView()->setBackgroundColor(RGBColor(234, 234, 234));
    if (index < relativeBooksArray_.size()) cell->setBook(relativeBooksArray_[index]);
    return cell;
}

void ZTBookDetailViewController::collectionViewDidSelectItemAtIndex(ZTCollectionView&,
                                                                    std::uint32_t index) {
    if (index >= relativeBooksArray_.size()) return;
    // The selected book opens as a new detail page on the same navigation stack and keeps the
    // entry flag, so it closes toward the shelf the same way.
    auto page = std::make_shared<ZTBookDetailViewController>();
    page->setBook(relativeBooksArray_[index]);
    page->setBEnterFromPersonalCenter(bEnterFromPersonalCenter_);
    if (auto* navigation = navigationController()) navigation->pushViewController(page, true);
}
