// The note screens: writing a note from a selected excerpt, the list of a
// book's notes and a note's page.

#include "app/Reader/ZTBookNoteDetailC.h"
#include "app/Reader/ZTBookNoteEditC.h"
#include "app/Reader/ZTBookNoteList.h"
#include "platform/foundation/Utf16.h"
#include "tests/app/Reader/ScreenFixture.h"

namespace {

// The fixture is also the list's delegate, so a selection in the note list calls
// onBookReadPointChang, which is counted in moved.
class NoteScreens : public ScreenTest, public ZTBookSearchCDelegate {
  protected:
    NoteScreens() {
        book->setBookRootPath(folder.str());
        book->setName("测试之书");
        book->setChapters({std::make_shared<ZTChapter>("a.xhtml", "第一章", 0),
                           std::make_shared<ZTChapter>("b.xhtml", "第二章", 1)});
        // The note saved later takes its chapter (1), location (300) and length (400) from this
        // point, as the assertions after saveNote check.
        book->setLastTimePoint({1, 2, 300, 400});
    }
    void onBookReadPointChang() override { ++moved; }

    testsupport::TempDir folder;
    std::shared_ptr<ZTBook> book = std::make_shared<ZTBook>();
    int moved = 0;
};

TEST_F(NoteScreens, ASelectedExcerptBecomesANoteAtTheReadingPosition) {
    auto editor = ZTBookNoteEditC::initWithBook(book, "床前明月光，疑是地上霜。", {});
    window->addSubview(editor->view());
    EXPECT_EQ(editor->textV()->text(), "床前明月光，疑是地上霜。");
    EXPECT_FALSE(editor->textV()->isEditable());
    EXPECT_EQ(editor->toolsBar()->frame(), (ui::Rect{0, 440, 320, 40}));
    EXPECT_EQ(editor->toolsBar()->items().size(), 3u);

    // Without a selection the segment springs back.
    editor->segment()->setSelectedSegmentIndex(0);
    // No text is selected yet, so onSeg resets the segment to kNoSegment and opens no writing
    // view.
    editor->onSeg(*editor->segment());
    EXPECT_EQ(editor->segment()->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment);
    EXPECT_FALSE(editor->writingView());

    editor->textV()->setSelectedRange({0, 5});
    editor->segment()->setSelectedSegmentIndex(0);
    editor->onSeg(*editor->segment());
    ASSERT_TRUE(editor->writingView());
    // The selected range {0, 5} covers the first five characters, which arrive in quotes in the
    // writing field.
    EXPECT_EQ(editor->et()->text(), "\"床前明月光\"");
    EXPECT_TRUE(editor->et()->isFirstResponder());
    editor->et()->insertText("好");
    editor->saveNote();

    const auto ids = book->notes();
    ASSERT_EQ(ids.size(), 1u);
    // The notes list holds note ids, and an id here is 36 characters long.
    EXPECT_EQ(ids[0].size(), 36u);
    const auto note = book->noteWithID(ids[0]);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->get("note").textForm(), "\"床前明月光\"好");
    EXPECT_EQ(note->get("chapter").intValue(), 1);
    EXPECT_EQ(note->get("location").intValue(), 300);
    EXPECT_EQ(note->get("length").intValue(), 400);

    // Back from the writing view keeps nothing of it.
    editor->textV()->setSelectedRange({6, 5});
    // This opens a writing view for the second half of the excerpt. The cancel animates away, so
    // advance passes 0.3 s before the view is checked gone, and no second note is saved.
    editor->onSeg(*editor->segment());
    editor->cancelNoteEdit();
    advance(0.3);
    EXPECT_FALSE(editor->writingView());
    EXPECT_EQ(book->notes().size(), 1u);
}

TEST_F(NoteScreens, TheNoteListShowsDeletesAndSelects) {
    book->addBookNote("第一条笔记", "A", {0, 0, 10, 20});
    book->addBookNote("第二条笔记", "B", {1, 1, 30, 40});
    // The no-op deleter lets the list hold the fixture through a shared_ptr without ever deleting
    // it.
    auto delegate = std::shared_ptr<ZTBookSearchCDelegate>(this, [](auto*) {});
    auto list = ZTBookNoteList::initWithBook(book, delegate);
    EXPECT_EQ(list->title(), "笔记列表");
    EXPECT_TRUE(list->tabBarImage());
    auto table = list->tableView();
    table->setFrame({0, 0, 320, 480});
    window->addSubview(table);
    window->layoutPass();
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    auto second = table->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->textLabel()->text(), "第二条笔记");
    EXPECT_EQ(second->detailTextLabel()->text(), "第二章");

    // Deleting row 0 removes note A from both the book and the list's own copy, so only B is left.
    list->commitEditingStyle(*table, ui::TableViewCellEditingStyle::Delete,
                             ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(book->notes(), std::vector<std::string>{"B"});
    EXPECT_EQ(list->bookNotes(), std::vector<std::string>{"B"});

    list->onEdit();
    EXPECT_TRUE(table->isEditing());
    EXPECT_EQ(list->editBtn()->title(), "完成");

    // Selecting a note moves the book's last reading point there and notifies the delegate exactly
    // once.
    list->onSelect({1, 1, 30, 40});
    EXPECT_EQ(book->lastTimePoint(), (ZTBookPoint{1, 1, 30, 40}));
    EXPECT_EQ(moved, 1);
}

TEST_F(NoteScreens, ANotesPageShowsItsTextReadOnly) {
    foundation::Dictionary note{
        {"chapter", 1}, {"page", 2}, {"location", 3}, {"length", 4}, {"note", "一条笔记"}};
    auto page = ZTBookNoteDetailC::initWithNote(note, {});
    page->view();
    // mp is built from the dictionary's chapter, page, location and length keys.
    EXPECT_EQ(page->mp(), (ZTBookPoint{1, 2, 3, 4}));
    EXPECT_EQ(page->textView()->text(), "一条笔记");
    EXPECT_FALSE(page->textView()->isEditable());
    EXPECT_EQ(page->textView()->frame(), (ui::Rect{0, 50, 320, 220}));
}

}  // namespace
