/*
 * Builds a table row's view tree and keeps its look in step with its state. The constructor puts
 * an image view and one or two labels inside a content view. The setters for accessory,
 * background, selection, editing and delete confirmation change a flag or a subview and then ask
 * for layout. layoutSubviews then splits the width: the editing control takes a left indent, one
 * right-side item takes the right edge, and the content view gets what is left, where layoutLabels
 * places the image and the labels. draw paints the parts that have no subview: the plain selection
 * fill, the disclosure chevron and the separator line.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/graphics/Painter.h"

namespace ui {

namespace {
// The gap at both edges of the text, between the image and the text, and between the right-side
// item and the cell edge.
constexpr Float kCellMargin = 10;
constexpr Float kDeleteWidth = 64;
constexpr Float kDeleteHeight = 30;

// Both labels share this setup: a clear background so the cell's selection fill shows through,
// white text while highlighted, and a single line.
std::shared_ptr<Label> makeLabel(const graphics::Font& font, const Color& color) {
    auto label = std::make_shared<Label>();
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(Color::clear());
    label->setHighlightedTextColor(Color::white());
    label->setNumberOfLines(1);
    return label;
}
}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(Color::white());
    // Clipping keeps the content of a row whose frame collapses to zero height in a delete
    // animation from drawing outside the row.
    setClipsToBounds(true);
    contentView_ = std::make_shared<View>();
    addSubview(contentView_);
    imageView_ = std::make_shared<ImageView>();
    contentView_->addSubview(imageView_);
    // Subtitle stacks two lines, so it uses smaller fonts (18 and 14); the other styles use 20 for
    // the title.
    const bool subtitle = style == TableViewCellStyle::Subtitle;
    textLabel_ = makeLabel(graphics::Font::boldSystemFont(subtitle ? 18 : 20), Color::black());
    contentView_->addSubview(textLabel_);
    // The Default style gets no detail label, so detailTextLabel_ stays null and every later use
    // checks it first.
    if (style != TableViewCellStyle::Default) {
        detailTextLabel_ = makeLabel(graphics::Font::systemFont(subtitle ? 14 : 17),
                                     subtitle ? Color::gray() : Color::fromRGB255(56, 84, 135));
        contentView_->addSubview(detailTextLabel_);
    }
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    accessoryType_ = type;
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(ViewPtr view) {
    // The old view is detached before the new one takes the slot, so the cell never holds two
    // accessory views.
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(ViewPtr view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 puts the background behind the content view and every other subview.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(ViewPtr view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    // Refreshing at once puts the new view in place if the cell is already selected or
    // highlighted.
    updateHighlightLook();
}

// The animated flag is ignored, and the change shows at once.
void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    updateHighlightLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
    updateHighlightLook();
}

// The cell counts as lit when selected or highlighted, unless its selection style is None. The
// selected background view is inserted below the content view only while lit. The superview check
// keeps a repeated call from inserting it twice.
void TableViewCell::updateHighlightLook() {
    const bool lit =
        (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    textLabel_->setHighlighted(lit);
    if (detailTextLabel_) detailTextLabel_->setHighlighted(lit);
    imageView_->setHighlighted(lit);
    if (!selectedBackgroundView_) return;
    if (lit && selectedBackgroundView_->superview() != this) {
        insertSubviewBelow(selectedBackgroundView_, contentView_.get());
    } else if (!lit) {
        selectedBackgroundView_->removeFromSuperview();
    }
    setNeedsLayout();
}

// Leaving editing also hides the delete button. The control is built only the first time the cell
// enters editing while the table allows it. After that it is added or removed on each call, and
// its tap runs the callback the table set.
void TableViewCell::setEditing(bool editing, bool) {
    editing_ = editing;
    if (!editing) setShowsDeleteConfirmation(false);
    if (editing && editingControlShown_ && !editingControl_) {
        editingControl_ = std::make_shared<Button>(ButtonType::Custom, Rect(0, 0, 28, 28));
        editingControl_->setTitle("−", ControlStateNormal);
        editingControl_->setTitleColor(Color::white(), ControlStateNormal);
        editingControl_->setBackgroundColor(Color::fromRGB255(220, 40, 40));
        editingControl_->addAction(
            [this](Control&) {
                if (onEditingControl_) onEditingControl_();
            },
            TouchUpInside);
    }
    if (editingControl_) {
        if (editing && editingControlShown_)
            addSubview(editingControl_);
        else
            editingControl_->removeFromSuperview();
    }
    setNeedsLayout();
}

// The button is built on the first request to show it. A hide before that returns early with no
// layout pass. Each show sets the title again, so the latest caller's title wins.
void TableViewCell::setShowsDeleteConfirmation(bool shows, const std::string& title) {
    showsDeleteConfirmation_ = shows;
    if (shows && !deleteButton_) {
        deleteButton_ = std::make_shared<Button>(ButtonType::Custom);
        deleteButton_->setBackgroundColor(Color::fromRGB255(200, 30, 30));
        deleteButton_->setTitleColor(Color::white(), ControlStateNormal);
        deleteButton_->titleLabel()->setFont(graphics::Font::boldSystemFont(14));
        deleteButton_->addAction(
            [this](Control&) {
                if (onDelete_) onDelete_();
            },
            TouchUpInside);
    }
    if (!deleteButton_) return;
    if (shows) {
        deleteButton_->setTitle(title, ControlStateNormal);
        addSubview(deleteButton_);
    } else {
        deleteButton_->removeFromSuperview();
    }
    setNeedsLayout();
}

// This clears what a previous row may have left behind: selection, highlight, the delete button,
// and the alpha and transform that row animations change.
void TableViewCell::prepareForReuse() {
    setSelected(false, false);
    setHighlighted(false, false);
    setShowsDeleteConfirmation(false);
    setAlpha(1);
    setTransform(AffineTransform::identity());
}

void TableViewCell::layoutSubviews() {
    const Rect b = bounds();
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
    // Example: a cell 320 wide, in editing with the delete button shown, gets left = 38 and right
    // = 320 - (64 + 10) = 246, so its content view starts at 38 and is 208 wide.
    Float left = 0, right = b.width();
    if (editing_ && editingControl_ && editingControl_->superview() == this) {
        // The 28-point control is centred in the indent: x = (38 - 28) / 2 = 5.
        editingControl_->setFrame({(kEditingIndent - 28) / 2, (b.height() - 28) / 2, 28, 28});
        left = kEditingIndent;
    }
    // Only one right-side item takes room, checked in this order: delete button, accessory view,
    // then an accessory type with no view, which only reserves kAccessoryWidth.
    if (showsDeleteConfirmation_ && deleteButton_) {
        right -= kDeleteWidth + kCellMargin;
        deleteButton_->setFrame(
            {right, (b.height() - kDeleteHeight) / 2, kDeleteWidth, kDeleteHeight});
    } else if (accessoryView_) {
        // The accessory view keeps the size it came with and is only moved, centred vertically.
        const Size s = accessoryView_->frame().size;
        right -= s.width + kCellMargin;
        accessoryView_->setFrame({right, (b.height() - s.height) / 2, s.width, s.height});
    } else if (accessoryType_ != TableViewCellAccessoryType::None) {
        right -= kAccessoryWidth + kCellMargin;
    }
    contentView_->setFrame({left, 0, right - left, b.height()});
    layoutLabels(contentView_->bounds());
}

void TableViewCell::layoutLabels(const Rect& area) {
    Float x = kCellMargin;
    if (imageView_->image()) {
        const Size s = imageView_->image()->size();
        imageView_->setFrame({x, (area.height() - s.height) / 2, s.width, s.height});
        x += s.width + kCellMargin;
    }
    // The image view is hidden whenever there is no image, so it takes no room and shows nothing.
    imageView_->setHidden(!imageView_->image());
    // The width is clamped at zero, so a very narrow cell gets zero-wide labels instead of
    // negative ones.
    const Float w = std::max<Float>(0, area.width() - x - kCellMargin);
    // With no detail label, or with empty detail text, the title fills the whole height and the
    // detail frame is set empty.
    if (!detailTextLabel_ || detailTextLabel_->text().empty()) {
        textLabel_->setFrame({x, 0, w, area.height()});
        if (detailTextLabel_) detailTextLabel_->setFrame({});
        return;
    }
    if (style_ == TableViewCellStyle::Subtitle) {
        const Float h1 = textLabel_->font().lineHeight(),
                    h2 = detailTextLabel_->font().lineHeight();
        // The two lines are centred as a pair. Example: an area 44 high with line heights 22 and
        // 17 gives top = (44 - 39) / 2 = 2.5.
        const Float top = (area.height() - h1 - h2) / 2;
        textLabel_->setFrame({x, top, w, h1});
        detailTextLabel_->setFrame({x, top + h1, w, h2});
        return;
    }
    // Value styles: title on the left, detail on the right.
    textLabel_->setFrame({x, 0, w / 2, area.height()});
    detailTextLabel_->setTextAlignment(TextAlignment::Right);
    detailTextLabel_->setFrame({x + w / 2, 0, w / 2, area.height()});
}

void TableViewCell::draw(graphics::Painter& painter) {
    const Rect b = bounds();
    const bool lit =
        (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    // The fill is painted only when there is no selected background view, because that view then
    // supplies the selected look.
    if (lit && !selectedBackgroundView_) {
        const Color c = selectionStyle_ == TableViewCellSelectionStyle::Gray
                            ? Color::fromWhite(0.75)
                            : Color::fromRGB255(5, 140, 245);
        painter.setFillColor(c);
        painter.fillRect(b);
    }
    // The chevron is centred in the width layoutSubviews reserved at the right, and turns white
    // over the selection fill.
    if (accessoryType_ == TableViewCellAccessoryType::DisclosureIndicator && !accessoryView_ &&
        !showsDeleteConfirmation_) {
        const Float x = b.width() - kCellMargin - kAccessoryWidth / 2, y = b.height() / 2;
        painter.setStrokeColor(lit ? Color::white() : Color::gray());
        painter.setLineWidth(3);
        painter.strokeLine({x - 4, y - 6}, {x + 2, y});
        painter.strokeLine({x + 2, y}, {x - 4, y + 6});
        // The line width goes back to 1 so the separator below is drawn thin.
        painter.setLineWidth(1);
    }
    if (separator_) {
        painter.setStrokeColor(separatorColor_);
        // The half-point offset keeps the whole 1-wide line inside the bounds, which clipping
        // would otherwise cut in half.
        painter.strokeLine({0, b.height() - 0.5}, {b.width(), b.height() - 0.5});
    }
}

}  // namespace ui
