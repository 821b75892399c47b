/*
 * Lists a book's notes from a snapshot of their IDs taken from the book. Each row looks up its
 * note by ID and shows the note's text over its chapter's title. Selecting a row pushes a
 * ZTBookNoteDetailC for that note. Deleting a row removes the note from the book and retakes the
 * snapshot, so rows and IDs stay in step.
 */
#include "app/Reader/ZTBookNoteList.h"

#include "app/Reader/ZTBookNoteDetailC.h"
#include "app/Reader/ZTReaderStrings.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/NavigationController.h"

std::shared_ptr<ZTBookNoteList> ZTBookNoteList::initWithBook(
    std::shared_ptr<ZTBook> book, std::weak_ptr<ZTBookSearchCDelegate> delegate) {
    auto list = std::make_shared<ZTBookNoteList>(std::move(book), std::move(delegate));
    // The capture is weak so the button the list owns does not keep the list alive through its
    // action.
    std::weak_ptr<ZTBookNoteList> weak = list;
    // Made but placed nowhere.
    list->editBtn_ = std::make_shared<ui::BarButtonItem>(ZTReaderString("Edit"),
                                                         ui::BarButtonItemStyle::Bordered, [weak] {
                                                             if (auto me = weak.lock())
                                                                 me->onEdit();
                                                         });
    return list;
}

ZTBookNoteList::ZTBookNoteList(std::shared_ptr<ZTBook> book,
                               std::weak_ptr<ZTBookSearchCDelegate> delegate)
    : TableViewController(ui::TableViewStyle::Plain),
      book_(std::move(book)),
      delegate_(std::move(delegate)),
      tabBarImage_(graphics::ImageLibrary::imageNamed("noteList.png")) {
    setTitle(ZTReaderString("Note List"));
    // Rows follow this snapshot, not the book; the snapshot is retaken only after a delete here.
    bookNotes_ = book_->notes();
}

void ZTBookNoteList::onEdit() {
    auto table = tableView();
    table->setEditing(!table->isEditing(), true);
    editBtn_->setTitle(ZTReaderString(table->isEditing() ? "Done" : "Edit"));
}

void ZTBookNoteList::onSelect(const ZTBookPoint& point) {
    book_->setLastTimePoint(point);
    if (auto d = delegate_.lock()) d->onBookReadPointChang();
}

int ZTBookNoteList::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(bookNotes_.size());
}

std::shared_ptr<ui::TableViewCell> ZTBookNoteList::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& path) {
    auto cell = tableView.dequeueReusableCell("Cell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "Cell");
    cell->textLabel()->setFont(ui::Font::systemFont(14));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    // at() throws std::out_of_range for a row past the snapshot. A note the book no longer holds
    // leaves the row blank. A note without a chapter reads as chapter -1, so no title shows; in a
    // book of 3 chapters, chapter 3 also shows none.
    const auto note = book_->noteWithID(bookNotes_.at(path.row));
    std::string text;
    std::string chapterTitle;
    if (note) {
        if (const auto* t = note->find("note")) text = t->textForm();
        const auto* c = note->find("chapter");
        const auto chapter = c ? c->intValue() : -1;
        const auto& chapters = book_->chapters();
        if (chapter >= 0 && chapter < static_cast<std::int64_t>(chapters.size()))
            chapterTitle = chapters[chapter]->title().value_or("");
    }
    cell->textLabel()->setText(text);
    cell->detailTextLabel()->setText(chapterTitle);
    return cell;
}

void ZTBookNoteList::commitEditingStyle(ui::TableView& tableView,
                                        ui::TableViewCellEditingStyle style,
                                        const ui::IndexPath& path) {
    if (style != ui::TableViewCellEditingStyle::Delete) return;
    if (path.row < 0 || path.row >= static_cast<int>(bookNotes_.size())) return;
    // The snapshot is retaken before the row is deleted, so the row count the table asks for
    // afterwards is one less.
    book_->removeNoteWithID(bookNotes_[path.row]);
    bookNotes_ = book_->notes();
    tableView.deleteRowsAtIndexPaths({path}, ui::TableViewRowAnimation::Right);
}

void ZTBookNoteList::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (path.row < 0 || path.row >= static_cast<int>(bookNotes_.size())) return;
    const auto note = book_->noteWithID(bookNotes_[path.row]);
    if (!note) return;
    // The list becomes the detail's delegate; nothing is pushed when the list is not inside a
    // navigation controller.
    auto detail = ZTBookNoteDetailC::initWithNote(*note, weak_from_this());
    if (auto* navigation = navigationController()) navigation->pushViewController(detail, true);
}
