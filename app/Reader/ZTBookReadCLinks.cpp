// The views the reader places over a page: buttons for links, picture views
// for images, and the backgrounds of text blocks; what a link does.

#include "app/Reader/ZTBookReadC.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TextLinkButton.h"
#include "platform/ui/UrlOpener.h"

namespace {

// Given to every link button as its smallest touch area.
constexpr ui::Size kLinkMinimumHitSize{25, 25};
// Used for both the fill and the outline of a text block's background.
constexpr double kTextBlockCornerRadius = 10;

// Returns a copy with every attribute's colour set to red. Null stays null, as for the text-less
// buttons placed over images.
text::AttributedStringPtr inRed(const text::AttributedStringPtr& string) {
    if (!string) return nullptr;
    return std::make_shared<const text::AttributedString>(string->withAttributes(
        [](text::TextAttributes& attributes) { attributes.color = graphics::Color::red(); }));
}

std::string lowerScheme(const std::string& address) {
    const auto colon = address.find(':');
    if (colon == std::string::npos) return {};
    std::string scheme = address.substr(0, colon);
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

}  // namespace

bool ZTBookReadC::canOpenLink(const std::string& address) {
    const std::string scheme = lowerScheme(address);
    // Only http and https addresses that UrlOpener also allows can open.
    return (scheme == "http" || scheme == "https") && ui::UrlOpener::isAllowed(address);
}

void ZTBookReadC::openLink(const std::string& address) const {
    // Any other address is ignored without a message.
    if (canOpenLink(address)) ui::UrlOpener::shared()->openURL(address);
}

std::shared_ptr<ui::TextLinkButton> ZTBookReadC::linkButton(const text::Link& link,
                                                            const ui::Rect& frame,
                                                            text::AttributedStringPtr string) {
    // The button carries the link's address and identifier. A tap goes to linkPushed and a long
    // press to linkLongPressed.
    auto button = std::make_shared<ui::TextLinkButton>(frame);
    button->setURL(link.address);
    button->setGUID(link.identifier);
    button->setMinimumHitSize(kLinkMinimumHitSize);
    // The red copy is made before the next line moves the string into the button, so it is built
    // from the real text.
    button->setHighlightedAttributedString(inRed(string));
    button->setAttributedString(std::move(string));
    button->addTarget(self(), &ZTBookReadC::linkPushed, ui::TouchUpInside);
    auto press = std::make_shared<ui::LongPressGestureRecognizer>();
    press->addTarget(self(), &ZTBookReadC::linkLongPressed);
    button->addGestureRecognizer(press);
    return button;
}

ui::ViewPtr ZTBookReadC::viewForAttributedString(ui::TextContentView& /*view*/,
                                                 const text::LinkRun& run, const ui::Rect& frame) {
    return linkButton(run.link, frame, run.string);
}

ui::ViewPtr ZTBookReadC::viewForAttachment(ui::TextContentView& /*view*/,
                                           const text::AttachmentRun& run, const ui::Rect& frame) {
    const auto& attachment = run.attachment;
    // Only image attachments get a view; every other kind returns nullptr.
    if (!attachment || attachment->kind != text::AttachmentKind::Image) return nullptr;
    auto image = std::make_shared<ui::LazyImageView>(frame);
    image->setDelegate(weakSelf());
    // Embedded data is decoded for an immediate picture. The address comes from the file path if
    // one is set, otherwise from the source.
    if (attachment->data)
        image->setImage(
            graphics::Image::decode(attachment->data->data(), attachment->data->size()));
    image->setUrl(attachment->filePath.empty() ? attachment->source : attachment->filePath);
    std::optional<text::Link> link = run.link;
    // The run's own link wins. Otherwise the attachment's hyperLink is used, with an empty
    // identifier.
    if (!link && !attachment->hyperLink.empty()) link = text::Link{attachment->hyperLink, {}};
    if (link) {
        image->setUserInteractionEnabled(true);
        // The button covers the whole image and has no text; interaction on the image is enabled
        // just before it is added.
        image->addSubview(linkButton(*link, image->bounds(), nullptr));
    }
    return image;
}

bool ZTBookReadC::shouldDrawBackgroundForTextBlock(ui::TextContentView& /*view*/,
                                                   const text::TextBlock& block,
                                                   const ui::Rect& frame,
                                                   graphics::Painter& painter,
                                                   const text::LayoutFrame& /*layoutFrame*/) {
    // Without a colour the method returns true and leaves the background to the view. After
    // painting its own rounded rectangle it returns false.
    if (!block.backgroundColor) return true;
    // Saving and restoring the painter keeps the fill and stroke colours from leaking into later
    // drawing.
    painter.save();
    painter.setFillColor(*block.backgroundColor);
    painter.fillRoundedRect(frame, kTextBlockCornerRadius);
    painter.setStrokeColor(ui::Color::black());
    painter.strokeRoundedRect(frame, kTextBlockCornerRadius);
    painter.restore();
    return false;
}

void ZTBookReadC::linkPushed(ui::Control& button) {
    // Only text link buttons open anything; other controls are ignored.
    if (auto* link = dynamic_cast<ui::TextLinkButton*>(&button)) openLink(link->URL());
}

void ZTBookReadC::linkLongPressed(ui::GestureRecognizer& recognizer) {
    // Acting only on Began shows one sheet per long press, not one per state change.
    if (recognizer.state() != ui::GestureState::Began) return;
    auto* button = dynamic_cast<ui::TextLinkButton*>(recognizer.view());
    if (!button) return;
    button->setHighlighted(false);
    // Kept because the sheet's callback receives only a button index, and
    // actionSheetClickedButtonAtIndex reads the link from here.
    lastActionLink_ = button->URL();
    // The link is stored even when no sheet follows. A link that can't open, or a button with no
    // superview, shows no sheet.
    if (!canOpenLink(lastActionLink_) || !button->superview()) return;
    // A cancel button and one more button, anchored to the button's frame in its superview.
    auto sheet = std::make_shared<ui::ActionSheet>(lastActionLink_, weakSelf(), "取消", "",
                                                   std::vector<std::string>{"使用 Safari打开"});
    sheet->showFromRect(button->frame(), *button->superview(), true);
}

void ZTBookReadC::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    // The sheet has one button besides cancel, so any other index opens the stored link.
    if (index == sheet.cancelButtonIndex()) return;
    openLink(lastActionLink_);
}
