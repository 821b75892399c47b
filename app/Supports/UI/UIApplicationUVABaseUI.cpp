/*
 * Shows the kit's UI pieces. One is a version label that is made once, kept for the whole process
 * and placed on the screen's key window. The other is an error alert whose title and button texts
 * come from the kit's string table, falling back to the lookup key.
 */
#include "app/Supports/UI/UIApplicationUVABaseUI.h"

#include "app/Supports/NSStringNSStringUtils.h"
#include "app/Supports/UIApplicationUVABase.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace UIApplicationUVABase {

namespace {

constexpr double kVersionFontSize = 12;

// The kit's own texts: the table "Base" of its resource bundle, the key
// itself where the table has no entry.
std::string kitString(const std::string& key) {
    const std::string table = appDir() + "/UVAResources.bundle/Base.strings";
    // A lookup with no value yields the key itself, so the alert shows "UVAError" rather than an
    // empty title.
    return NSStringNSStringUtils::stringFromTable(table, key).value_or(key);
}

std::shared_ptr<ui::Label> makeVersionLabel() {
    auto label = std::make_shared<ui::Label>();
    label->setText(versionString());
    label->setFont(ui::Font::systemFont(kVersionFontSize));
    label->setTextColor(ui::Color::white());
    label->setShadowColor(ui::Color::black());
    label->setBackgroundColor(ui::Color::clear());
    // Flexible top and right margins keep the label at the window's bottom-left corner when the
    // window resizes.
    label->setAutoresizingMask(ui::FlexibleTopMargin | ui::FlexibleRightMargin);
    return label;
}

}  // namespace

ui::Window* mainWindow() {
    return ui::Screen::main().keyWindow();
}

void showVersion() {
    static const std::shared_ptr<ui::Label> label = makeVersionLabel();
    ui::Window* window = mainWindow();
    // With no key window nothing is shown, though the static label has already been made.
    if (!window) return;
    if (label->superview() == window) {
        window->bringSubviewToFront(label.get());
        return;
    }
    const ui::Size size = label->sizeThatFits(window->bounds().size);
    // The label is sized to fit within the window, at x 0 with its bottom on the window's bottom
    // edge.
    label->setFrame(ui::Rect(0, window->bounds().height() - size.height, size.width, size.height));
    window->addSubview(label);
}

void throwError(const std::string& message) {
    auto alert = std::make_shared<ui::AlertView>(
        kitString("UVAError"), message, std::weak_ptr<ui::AlertViewDelegate>{}, kitString("OK"));
    alert->show();
}

}  // namespace UIApplicationUVABase
