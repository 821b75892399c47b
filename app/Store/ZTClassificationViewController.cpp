/*
 * Drives the category screen. The interface builder hands its parts to setInterfaceViews, and
 * viewDidLoad moves them into fields, reads the tag tree from ZTTagManager and starts loading the
 * first category. The two tables share this controller as data source and delegate and are told
 * apart by pointer, while currentMainIndex_ and currentSubIndex_ mark the chosen rows. Every
 * selection goes through loadCurrentTagBooks, which records currentTag_, empties the grid and
 * starts the base controller's cache-first load. The base then calls back cacheReader,
 * acceptsListNotification, cacheDidLoadBooks or cacheWasEmpty, and updateTableViewData and
 * loadMoreTableViewData ask ZTBooksManager for pages of currentTag_.
 */
#include "app/Store/ZTClassificationViewController.h"

#include "app/DataProvider/ZTBooksManager.h"
#include "app/DataProvider/ZTListNotifications.h"
#include "app/DataProvider/ZTTagManager.h"
#include "app/Store/ZTMainTableCell.h"
#include "app/Store/ZTStoreNotifications.h"
#include "app/Store/ZTStoreText.h"
#include "app/Store/ZTSubTableCell.h"
#include "app/Supports/UI/RGBColor.h"
#include "app/Supports/UI/ZTUIElements.h"
#include "app/Supports/WebImage/UIImageViewWebCache.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/NavigationController.h"

ZT_DECLARE_INTERFACE(ZTClassificationViewController)

namespace {

graphics::ImagePtr image(const char* name) {
    return graphics::ImageLibrary::imageNamed(name);
}

}  // namespace

// Static because it is called in the constructor's base initializer, before this object's own
// members exist.
ZTStoreListViewController::ListLook ZTClassificationViewController::look() {
    ListLook look;
    look.footer = FooterKind::TallSubview;
    look.repositionsFooter = true;
    look.overlay = OverlayLook::Icons;
    look.cellSize = {340, 110};
    look.slotSize = {350, 150};
    look.cellBackground = RGBColor(234, 234, 234);
    return look;
}

ZTClassificationViewController::ZTClassificationViewController()
    : ZTStoreListViewController("ZTClassificationViewController", look()) {
    ZT_LINK_INTERFACE(ZTClassificationViewController);
}

// Only parks the parts in pending_; nothing reads them until initViews moves them into the fields.
void ZTClassificationViewController::setInterfaceViews(InterfaceViews views) {
    pending_ = std::move(views);
}

// Example: a category with sub-tags [A, B] gives A; a category whose subtag list is null or empty
// gives itself; a null category gives null.
std::shared_ptr<ZTTag> ZTClassificationViewController::shownTagOf(
    const std::shared_ptr<ZTTag>& category) {
    if (category && category->subtag() && !category->subtag()->empty())
        return category->subtag()->front();
    return category;
}

// Null when the tree is empty or the index is out of range, e.g. index 0 with no tags, so callers
// must check before reading subtags.
std::shared_ptr<ZTTag> ZTClassificationViewController::chosenCategory() const {
    if (currentMainIndex_ < 0 || static_cast<std::size_t>(currentMainIndex_) >= tagsArray_.size())
        return nullptr;
    return tagsArray_[currentMainIndex_];
}

void ZTClassificationViewController::viewDidLoad() {
    ZTStoreListViewController::viewDidLoad();
    // The interface brings its own title bar, so the navigation bar stays hidden.
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    // Must run before the first load, because loadCurrentTagBooks reloads the grid that initViews
    // hands to the base.
    initViews();
    tagsArray_ = ZTTagManager::sharedManager().tags();
    // currentMainIndex_ starts at 0, so the category loaded here is the one drawn as chosen; with
    // no tags nothing loads and currentTag_ stays null.
    if (!tagsArray_.empty()) loadCurrentTagBooks(shownTagOf(tagsArray_.front()));
    // acceptsListNotification then keeps only the ones for currentTag_.
    observeListNotifications({kTagBooksLoadNotification, kTagBooksLoadMoreNotification});
}

void ZTClassificationViewController::initViews() {
    titleBar_ = std::move(pending_.titleBar);
    mainTable_ = std::move(pending_.mainTable);
    secondaryTable_ = std::move(pending_.secondaryTable);
    classBorderView_ = std::move(pending_.classBorderView);
    if (pending_.grid) setListGrid(std::move(pending_.grid));
    // Reset so the moved-from parts are not kept; the views now live only in the fields and the
    // view tree.
    pending_ = {};
    view()->setBackgroundColor(RGBColor(234, 234, 234));
    if (mainTable_) mainTable_->setBackgroundPattern(image("mainUnSelBg.png"));
    if (secondaryTable_) secondaryTable_->setBackgroundPattern(image("mainSelBg.png"));
    if (auto grid = listGrid()) grid->setBackgroundColor(RGBColor(234, 234, 234));
    if (classBorderView_) classBorderView_->setBackgroundPattern(image("classBorder.png"));
}

void ZTClassificationViewController::viewWillAppear(bool animated) {
    ZTStoreListViewController::viewWillAppear(animated);
    // Orientation may have changed while the screen was hidden, so the frames are set again on
    // every appearance.
    updateLayout(interfaceOrientation());
    // The manager's selected tag is shared through its singleton, so this screen's tag is set
    // again when it comes back.
    if (currentTag_) ZTTagManager::sharedManager().setCurrentSelectedTag(currentTag_);
}

void ZTClassificationViewController::viewDidUnload() {
    ZTStoreListViewController::viewDidUnload();
    // Only the views are dropped; tagsArray_, both indexes and currentTag_ survive, and the next
    // viewDidLoad reads the tree again and reloads its first category.
    titleBar_ = {};
    mainTable_.reset();
    secondaryTable_.reset();
    classBorderView_.reset();
    dropListViews();
}

void ZTClassificationViewController::willAnimateRotationToInterfaceOrientation(
    ui::InterfaceOrientation orientation, double duration) {
    ZTStoreListViewController::willAnimateRotationToInterfaceOrientation(orientation, duration);
    updateLayout(orientation);
}

// Portrait: width 768, tables 882 high, grid 448×911 at x 320 (ending at 768). Landscape: width
// 1024, tables 626 high, grid 704×674 (ending at 1024). The main table spans x 0 to 161 and the
// sub table x 162 to 316, both inside the 326-wide border view that the grid overlaps from 320.
void ZTClassificationViewController::updateLayout(ui::InterfaceOrientation orientation) {
    const bool portrait = ui::isPortrait(orientation);
    const ui::Float width = portrait ? 768 : 1024;
    const ui::Float tablesHeight = portrait ? 882 : 626;
    if (titleBar_.bar) titleBar_.layout(width);
    if (classBorderView_) classBorderView_->setFrame({0, 43, 326, tablesHeight});
    if (mainTable_) mainTable_->setFrame({0, 43, 161, tablesHeight});
    if (secondaryTable_) secondaryTable_->setFrame({162, 43, 154, tablesHeight});
    auto grid = listGrid();
    if (!grid) return;
    grid->setFrame(portrait ? ui::Rect{320, 43, 448, 911} : ui::Rect{320, 43, 704, 674});
    // The footer sits right under the grid's content and is as wide as the grid, so it has to
    // follow every change of width.
    if (auto footer = refreshFooterView())
        footer->setFrame({0, grid->contentSize().height, grid->frame().width(), kTallFooterHeight});
    reloadGrid();
}

// The section is ignored; any table other than the two gets no rows.
int ZTClassificationViewController::numberOfRowsInSection(ui::TableView& tableView, int) {
    if (&tableView == mainTable_.get()) return static_cast<int>(tagsArray_.size());
    if (&tableView == secondaryTable_.get()) {
        auto category = chosenCategory();
        return category && category->subtag() ? static_cast<int>(category->subtag()->size()) : 0;
    }
    return 0;
}

std::optional<ui::Float> ZTClassificationViewController::heightForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath&) {
    if (&tableView == mainTable_.get()) return kMainRowHeight;
    if (&tableView == secondaryTable_.get()) return kSubRowHeight;
    // Any other table gets height 0, not nullopt.
    return 0;
}

std::shared_ptr<ui::TableViewCell> ZTClassificationViewController::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& path) {
    const int row = path.row;
    if (&tableView == mainTable_.get()) {
        auto cell = std::dynamic_pointer_cast<ZTMainTableCell>(
            tableView.dequeueReusableCell("mainIdentifier"));
        // Set-up done once per new cell; reused cells keep it.
        if (!cell) {
            cell = std::make_shared<ZTMainTableCell>(ui::TableViewCellStyle::Default,
                                                     "mainIdentifier");
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            cell->textLabel()->setBackgroundColor(ui::Color::clear());
        }
        // A row past the tag list comes back as an unfilled cell, not null.
        if (row < 0 || static_cast<std::size_t>(row) >= tagsArray_.size()) return cell;
        const auto& tag = tagsArray_[row];
        UIImageViewWebCache::setImageWithURL(
            cell->imageView(), storetext::shown(tag->avatar()),
            ZTUIElements::sharedElements().getDefaultCategoryImage());
        cell->textLabel()->setText(storetext::shown(tag->tagname()));
        // Cells are reused, so both the chosen flag and the background are set on every call,
        // never only for the chosen row.
        cell->setChosen(row == currentMainIndex_);
        cell->contentView()->setBackgroundPattern(
            image(row == currentMainIndex_ ? "mainSelBg.png" : "mainUnSelBg.png"));
        return cell;
    }
    if (&tableView == secondaryTable_.get()) {
        auto cell = std::dynamic_pointer_cast<ZTSubTableCell>(
            tableView.dequeueReusableCell("secondaryIdentifier"));
        if (!cell) {
            cell = std::make_shared<ZTSubTableCell>(ui::TableViewCellStyle::Subtitle,
                                                    "secondaryIdentifier");
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            // All sub-category cells share one background, so it is set only when the cell is
            // made.
            cell->contentView()->setBackgroundPattern(image("mainSelBg.png"));
            cell->textLabel()->setBackgroundColor(ui::Color::clear());
        }
        auto category = chosenCategory();
        if (!category || !category->subtag() || row < 0 ||
            static_cast<std::size_t>(row) >= category->subtag()->size())
            return cell;
        const auto& sub = (*category->subtag())[row];
        // E.g. tagname "Novels" with count 12 shows "Novels (12)".
        cell->textLabel()->setText(storetext::shown(sub->tagname()) + " (" +
                                   std::to_string(sub->count()) + ")");
        cell->setChosen(row == currentSubIndex_);
        return cell;
    }
    return nullptr;
}

void ZTClassificationViewController::didSelectRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) {
    const int row = path.row;
    if (&tableView == mainTable_.get()) {
        // Tapping the row already chosen changes nothing and starts no load.
        if (row == currentMainIndex_ || row < 0 ||
            static_cast<std::size_t>(row) >= tagsArray_.size())
            return;
        currentMainIndex_ = row;
        // Back to the first sub-row, which matches shownTagOf picking the first sub-tag below.
        currentSubIndex_ = 0;
        mainTable_->reloadData();
        // The secondary table must reload too, since its rows now come from the new category.
        if (secondaryTable_) secondaryTable_->reloadData();
        loadCurrentTagBooks(shownTagOf(tagsArray_[row]));
    } else if (&tableView == secondaryTable_.get()) {
        auto category = chosenCategory();
        if (!category || !category->subtag() || row < 0 ||
            static_cast<std::size_t>(row) >= category->subtag()->size())
            return;
        // Unlike the main table, a tap on the chosen sub-row loads it again.
        currentSubIndex_ = row;
        secondaryTable_->reloadData();
        loadCurrentTagBooks((*category->subtag())[row]);
    }
}

void ZTClassificationViewController::loadCurrentTagBooks(const std::shared_ptr<ZTTag>& tag) {
    // Set first: cacheReader captures it and acceptsListNotification compares against it.
    currentTag_ = tag;
    // The grid is emptied at once so the previous category's books never show under the new one.
    setBooksArray({});
    reloadGrid();
    resetRefreshView();
    ZTTagManager::sharedManager().setCurrentSelectedTag(tag);
    aSynchLoadSectionHistoryData();
    // The grid is now empty, so the footer moves up to its new content height.
    repositionRefreshFooterView();
}

std::function<std::optional<ZTAPIBookList>()> ZTClassificationViewController::cacheReader() {
    // The captured tag, not the manager's selection of the moment: a read
    // that outlives a change of category still reads its own list.
    return [tag = currentTag_]() -> std::optional<ZTAPIBookList> {
        ZTTagManager::sharedManager().refreshCurrentBooksArray();
        // With no tag the reader yields nothing, which counts as an empty cache.
        if (!tag) return std::nullopt;
        return ZTBooksManager::sharedManager().getTagBooks(tag);
    };
}

// A missing tag id, a null currentTag_ or another tag's id all reject it, e.g. a late page for a
// category the user has already left.
bool ZTClassificationViewController::acceptsListNotification(const foundation::Notification& n) {
    auto tagid = storenotifications::text(n, kListTagIdKey);
    return tagid && currentTag_ && currentTag_->tagid() == tagid;
}

void ZTClassificationViewController::cacheDidLoadBooks() {
    auto grid = listGrid();
    if (grid) grid->setScrollsToTop(true);
    reloadGrid();
    repositionRefreshFooterView();
}

void ZTClassificationViewController::cacheWasEmpty() {
    // Cleared before the simulated pull so the refresh is not seen as one already running.
    setLoadingData(false);
    auto grid = listGrid();
    if (!grid) return;
    grid->setScrollsToTop(true);
    // E.g. an offset y of 0 becomes -70.
    grid->setContentOffset({grid->contentOffset().x, grid->contentOffset().y - kEmptyCachePull});
    // As if the user had pulled the grid down and let go.
    scrollViewDidEndDragging(*grid, false);
}

void ZTClassificationViewController::updateTableViewData() {
    if (currentTag_) {
        // Asks for the first page of kPageSize books; the reply comes back as a list notification.
        ZTBooksManager::sharedManager().loadTagBooks(currentTag_, kPageSize);
        return;
    }
    // No category to ask for (an empty tree): the header must not stay in
    // its loading look.
    resetRefreshView();
}

void ZTClassificationViewController::loadMoreTableViewData() {
    // The highest page id loaded so far, from which the next page is requested.
    const std::int32_t pi = getMaxPageId();
    if (currentTag_) {
        ZTBooksManager::sharedManager().loadMoreTagBooks(currentTag_, pi, kPageSize);
        return;
    }
    resetRefreshView();
}
