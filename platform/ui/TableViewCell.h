/*
 * The table drives the cell through the setters under "Set by the table": the separator flag and
 * colour, whether the editing control may show, and the two callbacks fired by the delete and
 * editing buttons. The cell keeps its state in plain flags, and the setters turn flag changes into
 * subview changes and a layout request. A subclass that overrides the virtual setters or
 * prepareForReuse without calling the base leaves those flags and subviews unchanged.
 */
#pragma once
// A row of a table view: a content view holding an image view and one or
// two labels laid out by the cell's style, an accessory on the right, a
// selection look, an editing control and the delete confirmation button
// of swipe-to-delete. Cells are reused by their reuse identifier.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

// Default has only the title. Value1 and Value2 split the width between the title and a
// right-aligned detail, laid out alike. Subtitle stacks the title over a gray detail.
enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType {
    None,
    DisclosureIndicator,
    DetailDisclosureButton,
    Checkmark
};
// None turns off every highlighted look. Blue and Gray only choose the fill colour used when there
// is no selected background view.
enum class TableViewCellSelectionStyle { None, Blue, Gray };
// The table shows the swipe delete button only when the delegate returns Delete, or for any
// editable row when there is no delegate.
enum class TableViewCellEditingStyle { None, Delete, Insert };

class TableViewCell : public View {
  public:
    // The width reserved at the right for an accessory type that has no accessory view.
    static constexpr Float kAccessoryWidth = 20;
    // The left inset the content view gets while the editing control shows; the control is centred
    // in it.
    static constexpr Float kEditingIndent = 38;

    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                           std::string reuseIdentifier = {});

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    const ViewPtr& contentView() const { return contentView_; }
    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
    // Null for the default style.
    const std::shared_ptr<Label>& detailTextLabel() const { return detailTextLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    const ViewPtr& accessoryView() const { return accessoryView_; }
    void setAccessoryView(ViewPtr view);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    // This redraws nothing by itself; the new style shows at the next selection, highlight or
    // draw.
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
    const ViewPtr& backgroundView() const { return backgroundView_; }
    void setBackgroundView(ViewPtr view);
    const ViewPtr& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(ViewPtr view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated);
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);
    bool showsDeleteConfirmation() const { return showsDeleteConfirmation_; }
    // The title is used only when showing; hiding ignores it.
    void setShowsDeleteConfirmation(bool shows, const std::string& title = "删除");
    const std::shared_ptr<Button>& deleteConfirmationButton() const { return deleteButton_; }
    const std::shared_ptr<Button>& editingControl() const { return editingControl_; }

    // Called before a cell is handed out again by dequeueReusableCell.
    virtual void prepareForReuse();

    // --- Set by the table ---
    void setSeparator(bool shown, const Color& color) {
        separator_ = shown;
        separatorColor_ = color;
    }
    // setEditing reads this, so it must be set before the cell enters editing to have any effect.
    void setEditingControlShown(bool shown) { editingControlShown_ = shown; }
    // The cell keeps these callbacks and runs them from its buttons' taps, so anything they
    // capture lives as long as the cell keeps them.
    void setOnDeleteConfirmed(std::function<void()> fn) { onDelete_ = std::move(fn); }
    void setOnEditingControl(std::function<void()> fn) { onEditingControl_ = std::move(fn); }

    void layoutSubviews() override;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "TableViewCell"; }
    std::string inspectText() const override { return textLabel_->text(); }

  private:
    void updateHighlightLook();
    void layoutLabels(const Rect& area);

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    ViewPtr contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    ViewPtr accessoryView_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
    ViewPtr backgroundView_;
    ViewPtr selectedBackgroundView_;
    std::shared_ptr<Button> deleteButton_;
    std::shared_ptr<Button> editingControl_;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    bool editingControlShown_ = false;
    bool showsDeleteConfirmation_ = false;
    // Each cell draws its bottom line unless the table turns it off.
    bool separator_ = true;
    Color separatorColor_ = Color::fromWhite(0.88);
    std::function<void()> onDelete_;
    std::function<void()> onEditingControl_;
};

}  // namespace ui
