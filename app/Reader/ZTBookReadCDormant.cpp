// The reader's operations that no control reaches: notes, search, the
// book's web page, sharing by mail, the text colour, the page sound and
// the page-curl pictures.

#include <cstdio>

#include "app/Books/ZTBOOKM.h"
#include "app/Reader/ZTBookNoteEditC.h"
#include "app/Reader/ZTBookReadC.h"
#include "app/Reader/ZTBookReadV.h"
#include "app/Reader/ZTBookSearchC.h"
#include "app/Reader/ZTBookWebC.h"
#include "app/Reader/ZTReaderStrings.h"
#include "app/Reader/ZTThemeLook.h"
#include "app/Supports/NSStringUVABase.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SystemSound.h"

void ZTBookReadC::openNote() {
    // With no read view, the note editor opens with empty text.
    const std::string text = readView_ ? readView_->text() : std::string();
    presentViewController(ZTBookNoteEditC::initWithBook(book_, text, weakSelf()), true);
}

void ZTBookReadC::openSearch() {
    // Without a navigation controller, nothing opens.
    if (auto* navigation = navigationController())
        navigation->pushViewController(ZTBookSearchC::initWithBook(book_, weakSelf()), true);
}

// The escaped name is appended directly after the book's address, with nothing added between them.
std::string ZTBookReadC::commandedURL() const {
    // Every character but letters, digits and "-._~" is escaped, the
    // reserved ones (!*'();:@&=+$,/?%#[]) included.
    return book_->url() + NSStringUVABase::URLEncodeString(book_->name());
}

void ZTBookReadC::openCommanded() {
    if (auto* navigation = navigationController())
        navigation->pushViewController(ZTBookWebC::initWithURL(commandedURL()), true);
}

void ZTBookReadC::openShareWithString(const std::string& /*text*/) {
    // When mail can't be sent, the method returns without telling the user.
    if (!ui::MailComposeViewController::canSendMail()) return;
    auto composer = std::make_shared<ui::MailComposeViewController>();
    composer->setMailComposeDelegate(weakSelf());
    composer->setSubject(ZTReaderFormat(ZTReaderString("MailSubject"), {book_->name()}));
    composer->setMessageBody(
        ZTReaderFormat(ZTReaderString("MailBody"),
                       {book_->name(), std::to_string(point().chapter + 1), commandedURL()}),
        false);
    presentViewController(composer, true);
}

void ZTBookReadC::onFontColorChange() {
    // A missing theme entry or no read view changes nothing. A colour that fails to parse also
    // leaves the text colour as it was.
    const auto* entry = book_->theme().find("TextColor");
    if (!entry || !readView_) return;
    if (auto color = ZTThemeLook::parseColor(entry->textForm())) readView_->setTextColor(*color);
}

void ZTBookReadC::playSound() {
    // With sound turned off in the shared settings, or with no playable sound file, nothing plays.
    if (!ZTBOOKM::shared().isSoundEnable()) return;
    const std::string path = foundation::Sandbox::bundleResources() + "/sound.caf";
    if (auto sound = ui::SystemSound::create(path)) ui::SystemSound::play(*sound);
}

std::vector<graphics::ImagePtr> ZTBookReadC::flipImages() {
    std::vector<graphics::ImagePtr> images;
    // Builds the names fyl00.png through fyl29.png; %02d pads to two digits, and each name fits
    // the 16-byte buffer. Every result is pushed as returned, so the list always holds 30 entries.
    for (int i = 0; i < 30; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "fyl%02d.png", i);
        images.push_back(graphics::ImageLibrary::imageNamed(name));
    }
    return images;
}

std::vector<std::string> ZTBookReadC::flipScales() {
    const auto config = foundation::propertylist::readFile(foundation::Sandbox::bundleResources() +
                                                           "/GlobalFlipConfig.plist");
    std::vector<std::string> scales;
    // A missing or unreadable file gives an empty list.
    if (!config) return scales;
    const std::string scale = (*config)["ClassicsFlip"]["scale"].textForm();
    // A null scale entry gives an empty list.
    if ((*config)["ClassicsFlip"]["scale"].isNull()) return scales;
    // Splits on commas and keeps empty pieces. "0.5,1" gives "0.5" and "1", "1,,2" gives three
    // pieces, and an empty string gives one empty piece.
    for (std::size_t from = 0;;) {
        const std::size_t comma = scale.find(',', from);
        scales.push_back(scale.substr(from, comma == std::string::npos ? comma : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return scales;
}
