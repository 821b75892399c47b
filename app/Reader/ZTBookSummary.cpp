/*
 * Runs the reader's contents panel. The interface builder connects the table, the three tab
 * buttons and their captions, and viewDidLoad then styles them. Each tab's tag steers
 * segButtonPressed, which sets iCurrentListType_ and reloads the table. Every table callback
 * branches on iCurrentListType_ and locks the weak book again, treating a vanished book as an
 * empty list. Contents rows pair showChaptersTitle with showChaptersValue by row; bookmark rows
 * index bookMarks directly.
 */
#include "app/Reader/ZTBookSummary.h"

#include "app/Reader/ZTListBMarkCellView.h"
#include "app/Reader/ZTListChapterCellView.h"
#include "app/Supports/UI/RGBColor.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/InterfaceBuilderRegistry.h"

ZT_DECLARE_INTERFACE(ZTBookSummary)

namespace {

// Contents rows are 61 high and bookmark rows 115; the notes tab sets no height, so it keeps
// whichever of these was set last.
constexpr ui::Float kChapterRowHeight = 61;
constexpr ui::Float kBookMarkRowHeight = 115;
// Separate reuse identifiers keep chapter cells and bookmark cells apart, so a dequeued cell is
// normally the subclass its list needs.
const char* const kChapterCellIdentifier = "ChapterCellIdentifier";
const char* const kBookMarkCellIdentifier = "BookMCellIdentifier";

// Looks the image up by name on every call; nothing is cached here.
graphics::ImagePtr image(const char* name) {
    return graphics::ImageLibrary::imageNamed(name);
}

// The caption colour of an unselected tab; the selected tab's caption is white.
ui::Color plainTabColor() {
    return RGBColor(88, 95, 98);
}

}  // namespace

// The panel is created through make_shared because the interface builder calls shared_from_this on
// it to become the table's data source and delegate.
std::shared_ptr<ZTBookSummary> ZTBookSummary::initWithBook(
    const std::shared_ptr<ZTBook>& book, std::weak_ptr<ZTBookSummaryListDelegate> delegate) {
    return std::make_shared<ZTBookSummary>(book, std::move(delegate));
}

// Book and delegate are held weakly, so the panel keeps neither alive; every use locks them and
// gives up if either is gone.
ZTBookSummary::ZTBookSummary(const std::shared_ptr<ZTBook>& book,
                             std::weak_ptr<ZTBookSummaryListDelegate> delegate)
    : ViewController("ZTBookSummary"), book_(book), delegate_(std::move(delegate)) {
    ZT_LINK_INTERFACE(ZTBookSummary);
}

// The arguments come in chapters, bookmarks, notes order, matching the tags viewDidLoad gives
// them.
void ZTBookSummary::setTabs(std::shared_ptr<ui::Button> chapter,
                            std::shared_ptr<ui::Button> bookMark,
                            std::shared_ptr<ui::Button> notes) {
    iBtnChapter_ = std::move(chapter);
    iBtnBookMark_ = std::move(bookMark);
    iBtnNotes_ = std::move(notes);
}

void ZTBookSummary::setTabLabels(std::shared_ptr<ui::Label> chapter,
                                 std::shared_ptr<ui::Label> bookMark,
                                 std::shared_ptr<ui::Label> notes) {
    iLblChapter_ = std::move(chapter);
    iLblBookMark_ = std::move(bookMark);
    iLblNotes_ = std::move(notes);
}

// Dereferences every outlet, so the interface must already be connected. Each load starts on the
// contents list.
void ZTBookSummary::viewDidLoad() {
    iCurrentListType_ = kChapters;
    view()->setBackgroundPattern(image("reader_bg_rect.png"));
    const std::pair<ui::Label*, const char*> captions[] = {
        {iLblChapter_.get(), "目录"}, {iLblBookMark_.get(), "书签"}, {iLblNotes_.get(), "笔记"}};
    for (const auto& [label, text] : captions) {
        label->setFont(ui::Font::systemFont(18));
        label->setTextColor(plainTabColor());
        label->setText(text);
    }
    // The contents tab uses the left segment images and the other two tabs use the right ones;
    // refreshSegState later replaces the normal-state image of the selected tab.
    iBtnChapter_->setImage(image("sum_seg_lef.png"), ui::ControlStateNormal);
    iBtnChapter_->setImage(image("sum_seg_lef_sel.png"), ui::ControlStateHighlighted);
    // These tags are the only way segButtonPressed tells the tabs apart.
    iBtnChapter_->setTag(kTagChapters);
    for (const auto& tab : {iBtnBookMark_, iBtnNotes_}) {
        tab->setImage(image("sum_seg_right.png"), ui::ControlStateNormal);
        tab->setImage(image("sum_seg_right_sel.png"), ui::ControlStateHighlighted);
    }
    iBtnBookMark_->setTag(kTagBookMarks);
    iBtnNotes_->setTag(kTagNotes);
    listTableView_->setBackgroundPattern(image("reader_bg_rect.png"));
    listTableView_->setShowsVerticalScrollIndicator(false);
    listTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // This matches the starting list type, kChapters.
    listTableView_->setRowHeight(kChapterRowHeight);
    listTableView_->setClipsToBounds(true);
    refreshSegState();
}

// Pressing the tab that is already selected changes nothing and does not reload. A sender with an
// unknown tag is ignored. Example: on contents, pressing the bookmarks tab sets rows to 115, sets
// the type to 1, restyles the tabs and reloads.
void ZTBookSummary::segButtonPressed(ui::Control& sender) {
    const int before = iCurrentListType_;
    switch (sender.tag()) {
        case kTagChapters:
            listTableView_->setRowHeight(kChapterRowHeight);
            iCurrentListType_ = kChapters;
            break;
        case kTagBookMarks:
            listTableView_->setRowHeight(kBookMarkRowHeight);
            iCurrentListType_ = kBookMarks;
            break;
        case kTagNotes:
            iCurrentListType_ = kNotes;
            break;
        default:
            return;
    }
    if (iCurrentListType_ == before) return;
    refreshSegState();
    listTableView_->reloadData();
}

// The selected tab shows its "_sel" image even in the normal state, so it stays looking pressed
// after the touch ends, and its caption turns white.
void ZTBookSummary::refreshSegState() {
    const bool chapters = iCurrentListType_ == kChapters;
    const bool bookMarks = iCurrentListType_ == kBookMarks;
    const bool notes = iCurrentListType_ == kNotes;
    iBtnChapter_->setImage(image(chapters ? "sum_seg_lef_sel.png" : "sum_seg_lef.png"),
                           ui::ControlStateNormal);
    iBtnBookMark_->setImage(image(bookMarks ? "sum_seg_right_sel.png" : "sum_seg_right.png"),
                            ui::ControlStateNormal);
    iBtnNotes_->setImage(image(notes ? "sum_seg_right_sel.png" : "sum_seg_right.png"),
                         ui::ControlStateNormal);
    iLblChapter_->setTextColor(chapters ? ui::Color::white() : plainTabColor());
    iLblBookMark_->setTextColor(bookMarks ? ui::Color::white() : plainTabColor());
    iLblNotes_->setTextColor(notes ? ui::Color::white() : plainTabColor());
}

// Contents rows are counted from showChaptersTitle, not from chapters(). Notes, or a book that has
// gone, give no rows.
int ZTBookSummary::numberOfRowsInSection(ui::TableView& /*tableView*/, int /*section*/) {
    auto book = book_.lock();
    if (!book) return 0;
    switch (iCurrentListType_) {
        case kChapters:
            return static_cast<int>(book->showChaptersTitle().size());
        case kBookMarks:
            return static_cast<int>(book->bookMarks().size());
        default:
            return 0;
    }
}

// The blank cell covers the notes list and a book that vanished between the row count and this
// call.
std::shared_ptr<ui::TableViewCell> ZTBookSummary::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                        const ui::IndexPath& path) {
    auto book = book_.lock();
    if (book && iCurrentListType_ == kChapters) return chapterCell(tableView, *book, path.row);
    if (book && iCurrentListType_ == kBookMarks) return bookMarkCell(tableView, *book, path.row);
    return std::make_shared<ui::TableViewCell>();
}

// Reuses a cell when one is available, otherwise creates one. The title comes from
// showChaptersTitle by row and uses at(), so an out-of-range row throws.
std::shared_ptr<ui::TableViewCell> ZTBookSummary::chapterCell(ui::TableView& tableView,
                                                              ZTBook& book, int row) {
    auto cell = std::dynamic_pointer_cast<ZTListChapterCellView>(
        tableView.dequeueReusableCell(kChapterCellIdentifier));
    if (!cell) {
        cell = std::make_shared<ZTListChapterCellView>(ui::TableViewCellStyle::Default,
                                                       kChapterCellIdentifier);
    }
    const std::string& title = book.showChaptersTitle().at(row);
    cell->lblTitle()->setText(title);
    // A row is highlighted when the last reading position names a valid chapter whose title equals
    // this row's text. An untitled chapter never matches, and every row sharing that title is
    // highlighted.
    const std::int32_t chapter = book.lastTimePoint().chapter;
    const bool current = chapter >= 0 && chapter < static_cast<int>(book.chapters().size()) &&
                         book.chapters()[chapter]->title() == title;
    cell->lblTitle()->setTextColor(current ? RGBColor(226, 111, 84) : RGBColor(62, 71, 78));
    return cell;
}

std::shared_ptr<ui::TableViewCell> ZTBookSummary::bookMarkCell(ui::TableView& tableView,
                                                               ZTBook& book, int row) {
    auto cell = std::dynamic_pointer_cast<ZTListBMarkCellView>(
        tableView.dequeueReusableCell(kBookMarkCellIdentifier));
    if (!cell) {
        cell = std::make_shared<ZTListBMarkCellView>(ui::TableViewCellStyle::Default,
                                                     kBookMarkCellIdentifier);
    }
    // A bookmark whose chapter index is out of range, or whose chapter has no title, shows an
    // empty chapter name.
    const auto& mark = book.bookMarks().at(row);
    const auto& chapters = book.chapters();
    const std::int32_t chapter = mark->chapter();
    // A reused row must not keep the chapter name of the bookmark it showed before.
    std::string name;
    if (chapter >= 0 && chapter < static_cast<int>(chapters.size()))
        name = chapters[chapter]->title().value_or("");
    cell->lblChapterName()->setText(name);
    cell->lblContent()->setText(mark->content());
    return cell;
}

// Each entry of showChaptersValue is compared with every chapter's spine path, and the first
// chapter in order wins. A match is either an exact match or a prefix match: target "a/b.xhtml#p3"
// matches path "a/b.xhtml". Paths shorter than 2 characters only match exactly, since an empty
// path would be a prefix of every target.
std::optional<int> ZTBookSummary::chapterIndexForRow(int row) const {
    auto book = book_.lock();
    if (!book) return std::nullopt;
    const auto& targets = book->showChaptersValue();
    if (row < 0 || row >= static_cast<int>(targets.size()) || targets[row].empty()) return 0;
    const std::string& target = targets[row];
    const auto& chapters = book->chapters();
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        const std::string& path = chapters[i]->spinePath();
        if (path == target || (path.size() >= 2 && target.starts_with(path)))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

void ZTBookSummary::didSelectRowAtIndexPath(ui::TableView& /*tableView*/,
                                            const ui::IndexPath& path) {
    auto delegate = delegate_.lock();
    auto book = book_.lock();
    // Nothing is sent unless both the delegate and the book are still alive.
    if (!delegate || !book) return;
    if (iCurrentListType_ == kBookMarks) {
        // The row is passed on unchanged, as the index into bookMarks.
        delegate->onSelectBookMarkWithIndex(path.row);
        return;
    }
    if (iCurrentListType_ != kChapters) return;
    const std::optional<int> chapter = chapterIndexForRow(path.row);
    // A row without a target resolves to 0, which passes this check only if the book has at least
    // one chapter.
    if (chapter && *chapter < static_cast<int>(book->chapters().size()))
        delegate->onSelectChapterWithIndex(*chapter);
}

bool ZTBookSummary::canEditRowAtIndexPath(ui::TableView& /*tableView*/,
                                          const ui::IndexPath& /*path*/) {
    // Only bookmark rows can be swiped away.
    return iCurrentListType_ == kBookMarks;
}

void ZTBookSummary::commitEditingStyle(ui::TableView& tableView,
                                       ui::TableViewCellEditingStyle style,
                                       const ui::IndexPath& path) {
    auto book = book_.lock();
    if (!book || iCurrentListType_ != kBookMarks || style != ui::TableViewCellEditingStyle::Delete)
        return;
    auto& marks = book->bookMarks();
    if (path.row < 0 || path.row >= static_cast<int>(marks.size())) return;
    // The mark is removed from the book's own list before the row is, so numberOfRowsInSection
    // already reports the smaller count when the row fades out.
    marks.erase(marks.begin() + path.row);
    tableView.deleteRowsAtIndexPaths({path}, ui::TableViewRowAnimation::Fade);
}
