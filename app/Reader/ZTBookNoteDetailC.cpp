/*
 * Shows one saved note, read-only, on a paper image, coloured by the global theme, with Back and
 * Go To buttons in the screen bar. The constructor copies the note's position numbers and text out
 * of the dictionary. loadView builds the screen, and the buttons call back through a weak
 * reference.
 */
#include "app/Reader/ZTBookNoteDetailC.h"

#include "app/Books/ZTBOOKM.h"
#include "app/Reader/ZTScreenBar.h"
#include "app/Reader/ZTThemeLook.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

std::shared_ptr<ZTBookNoteDetailC> ZTBookNoteDetailC::initWithNote(
    const foundation::Dictionary& note, std::weak_ptr<ui::ViewController> delegate) {
    return std::make_shared<ZTBookNoteDetailC>(note, std::move(delegate));
}

ZTBookNoteDetailC::ZTBookNoteDetailC(const foundation::Dictionary& note,
                                     std::weak_ptr<ui::ViewController> delegate)
    : delegate_(std::move(delegate)) {
    // A missing key gives 0; a value that is present is narrowed to 32 bits.
    auto number = [&](const char* key) {
        const auto* v = note.find(key);
        return v ? static_cast<std::int32_t>(v->intValue()) : 0;
    };
    // Kept in the order chapter, page, location, length.
    mp_ = {number("chapter"), number("page"), number("location"), number("length")};
    // With no "note" key, the text keeps its default.
    if (const auto* text = note.find("note")) note_ = text->textForm();
}

void ZTBookNoteDetailC::loadView() {
    // With no global theme, an empty dictionary is passed, so the look comes from whatever
    // defaults ZTThemeLook::from gives.
    const ZTThemeLook look =
        ZTThemeLook::from(ZTBOOKM::shared().globalTheme().value_or(foundation::Dictionary{}));
    auto view = std::make_shared<ui::View>(ui::Screen::main().applicationFrame());
    view->setBackground(look.background);
    auto content = std::make_shared<ui::View>(view->bounds());
    content->setBackground(look.background);
    view->addSubview(content);
    auto paper = std::make_shared<ui::ImageView>(graphics::ImageLibrary::imageNamed("notebg.png"));
    paper->setCenter({160, 258});
    content->addSubview(paper);
    textView_ = std::make_shared<ui::TextView>(ui::Rect{0, 50, 320, 220});
    textView_->setEditable(false);
    textView_->setFont(ui::Font::systemFont(17));
    textView_->setBackgroundColor(ui::Color::clear());
    textView_->setTextColor(look.textColor);
    textView_->setKeyboardAppearance(ui::KeyboardAppearance::Alert);
    textView_->setText(note_);
    content->addSubview(textView_);
    setView(view);

    // The bar is added last so that it sits above the content view.
    auto bar = ZTAddScreenBar(*view);
    // shared_from_this needs the controller to be owned by a shared_ptr, as initWithNote ensures.
    std::weak_ptr<ZTBookNoteDetailC> weak =
        std::static_pointer_cast<ZTBookNoteDetailC>(shared_from_this());
    bar->setLeftButton(ZTScreenBarButton("Back", [weak] {
        if (auto self = weak.lock()) self->onBack();
    }));
    bar->setRightButton(ZTScreenBarButton("Go To", [weak] {
        if (auto self = weak.lock()) self->onGo();
    }));
}

void ZTBookNoteDetailC::onBack() {
    // Does nothing when the controller is not inside a navigation controller; otherwise it pops
    // with animation.
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}
