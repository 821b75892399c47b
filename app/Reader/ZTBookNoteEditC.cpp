/*
 * Shows a book excerpt read-only in the reader theme's look, with a toolbar whose segmented
 * control acts on the selected part of the excerpt. Note flips in a writing view on the note paper
 * with the selection quoted. Its Save adds the text to the book as a note and dismisses the
 * controller. Share opens a mail composer with the selection. A shared_ptr must own the controller
 * before loadView runs, since the button actions hold weak references made from shared_from_this.
 * writingView_ and et_ exist only while the writing view is up.
 */
#include "app/Reader/ZTBookNoteEditC.h"

#include "app/Reader/ZTReaderStrings.h"
#include "app/Reader/ZTScreenBar.h"
#include "app/Reader/ZTThemeLook.h"
#include "platform/foundation/Utf16.h"
#include "platform/foundation/Uuid.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewTransition.h"

namespace {

constexpr double kFlipDuration = 0.25;

// Uses the theme's size less one point, or the system size less one when the theme gives none: a
// theme size of 18 gives 17. An empty font name picks the system font.
ui::Font themeFont(const ZTThemeLook& look) {
    const double size = (look.fontSize > 0 ? look.fontSize : ui::Font::kSystemFontSize) - 1;
    return look.fontName.empty() ? ui::Font::systemFont(size)
                                 : ui::Font::named(look.fontName, size);
}

}  // namespace

std::shared_ptr<ZTBookNoteEditC> ZTBookNoteEditC::initWithBook(std::shared_ptr<ZTBook> book,
                                                               const std::string& text,
                                                               std::weak_ptr<void> delegate) {
    return std::make_shared<ZTBookNoteEditC>(std::move(book), text, std::move(delegate));
}

ZTBookNoteEditC::ZTBookNoteEditC(std::shared_ptr<ZTBook> book, std::string text,
                                 std::weak_ptr<void> delegate)
    : delegate_(std::move(delegate)), book_(std::move(book)), text_(std::move(text)) {}

// Throws std::bad_weak_ptr unless a shared_ptr already owns this controller, which initWithBook
// ensures.
std::shared_ptr<ZTBookNoteEditC> ZTBookNoteEditC::self() {
    return std::static_pointer_cast<ZTBookNoteEditC>(shared_from_this());
}

void ZTBookNoteEditC::loadView() {
    const ZTThemeLook look = ZTThemeLook::from(book_->theme());
    auto view = std::make_shared<ui::View>(ui::Screen::main().applicationFrame());
    view->setBackground(look.background);
    textV_ = std::make_shared<ZTBookCopyOnlyTextView>(ui::Rect{0, 20, 320, 420});
    textV_->setEditable(false);
    textV_->setFont(themeFont(look));
    textV_->setTextColor(look.textColor);
    textV_->setBackground(look.background);
    textV_->setText(text_);
    view->addSubview(textV_);

    toolsBar_ = std::make_shared<ui::Toolbar>(ui::Rect{0, 440, 320, 40});
    toolsBar_->setTintColor(kTint);
    // The captures are weak so the toolbar's actions do not keep the controller alive; an action
    // that fires after the controller is gone does nothing.
    std::weak_ptr<ZTBookNoteEditC> weak = self();
    auto close = std::make_shared<ui::BarButtonItem>(
        graphics::ImageLibrary::imageNamed("close.png"), ui::BarButtonItemStyle::Plain, [weak] {
            if (auto me = weak.lock()) me->onClose();
        });
    segment_ = std::make_shared<ui::SegmentedControl>(
        std::vector<std::string>{ZTReaderString("Note"), ZTReaderString("Share")},
        ui::Rect{0, 5, 200, 35});
    segment_->setTintColor(kTint);
    segment_->addTarget(self(), &ZTBookNoteEditC::onSeg, ui::ValueChanged);
    toolsBar_->setItems(
        {close, ui::BarButtonItem::fixedSpace(20), std::make_shared<ui::BarButtonItem>(segment_)});
    view->addSubview(toolsBar_);
    setView(view);
}

void ZTBookNoteEditC::onClose() {
    dismissViewController(true);
}

// The view reports its selection in UTF-16 units while the text is UTF-8, so both ends are
// converted to byte offsets. In "é!", a range at location 1 with length 1 becomes bytes 2 to 3 and
// gives "!". An empty selection gives an empty string.
std::string ZTBookNoteEditC::selectedText() const {
    const ui::TextRange range = textV_->selectedRange();
    if (range.length == 0) return {};
    const std::string& text = textV_->text();
    const std::size_t from = foundation::utf8OffsetFromUtf16(text, range.location);
    const std::size_t to = foundation::utf8OffsetFromUtf16(text, range.location + range.length);
    return text.substr(from, to - from);
}

void ZTBookNoteEditC::onSeg(ui::Control& /*control*/) {
    const std::string selected = selectedText();
    // Without a selection neither action runs, and the segment is cleared so that no segment stays
    // shown as chosen.
    if (selected.empty()) {
        segment_->setSelectedSegmentIndex(ui::SegmentedControl::kNoSegment);
        return;
    }
    if (segment_->selectedSegmentIndex() == 0) {
        showNoteEditWithText(selected);
    } else if (segment_->selectedSegmentIndex() == 1) {
        showMailWithText(selected);
    }
}

void ZTBookNoteEditC::showNoteEditWithText(const std::string& text) {
    auto screen = view();
    writingView_ = std::make_shared<ui::View>(screen->bounds());
    writingView_->setBackground(screen->background());
    auto paper = std::make_shared<ui::ImageView>(graphics::ImageLibrary::imageNamed("notebg.png"));
    paper->setCenter({160, 258});
    writingView_->addSubview(paper);
    et_ = std::make_shared<ui::TextView>(ui::Rect{0, 50, 320, 220});
    et_->setTextColor(textV_->textColor());
    et_->setBackgroundColor(ui::Color::clear());
    et_->setFont(ui::Font::systemFont(17));
    et_->setKeyboardAppearance(ui::KeyboardAppearance::Alert);
    // The excerpt starts out quoted; whatever the user edits it into is what saveNote stores.
    et_->setText("\"" + text + "\"");
    writingView_->addSubview(et_);
    auto bar = ZTAddScreenBar(*writingView_);
    std::weak_ptr<ZTBookNoteEditC> weak = self();
    bar->setLeftButton(ZTScreenBarButton(
        "Back",
        [weak] {
            if (auto me = weak.lock()) me->cancelNoteEdit();
        },
        true));
    bar->setRightButton(ZTScreenBarButton(
        "Save",
        [weak] {
            if (auto me = weak.lock()) me->saveNote();
        },
        true));
    auto writing = writingView_;
    ui::ViewTransition::transitionWithView(*screen, kFlipDuration, ui::TransitionFlipFromLeft,
                                           [&] { screen->addSubview(writing); });
    et_->becomeFirstResponder();
}

void ZTBookNoteEditC::cancelNoteEdit() {
    // Runs only while the writing view is up. Moving the view out of writingView_ makes a second
    // call return here.
    if (!writingView_) return;
    auto writing = std::move(writingView_);
    et_.reset();
    ui::ViewTransition::transitionWithView(*view(), kFlipDuration, ui::TransitionFlipFromRight,
                                           [&] { writing->removeFromSuperview(); });
}

void ZTBookNoteEditC::saveNote() {
    // Runs only while the writing view is up. The note gets a fresh UUID and the book's last
    // reading point, not a place tied to the excerpt. Afterwards the whole controller closes, not
    // just the writing view.
    if (!et_) return;
    book_->addBookNote(et_->text(), foundation::newUuidString(), book_->lastTimePoint());
    dismissViewController(true);
}

void ZTBookNoteEditC::showMailWithText(const std::string& text) {
    // When the device cannot send mail, Share does nothing and the segment stays selected.
    if (!ui::MailComposeViewController::canSendMail()) return;
    auto composer = std::make_shared<ui::MailComposeViewController>();
    composer->navigationBar().setTintColor(kTint);
    composer->setMailComposeDelegate(self());
    // The subject is the localized MailSubject format filled in with the book's name; this
    // controller receives the composer's result as its mail delegate.
    composer->setSubject(ZTReaderFormat(ZTReaderString("MailSubject"), {book_->name()}));
    composer->setMessageBody(text, false);
    presentViewController(composer, true);
}
