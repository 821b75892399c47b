/*
 * Builds a folder chooser from a table of PictureFolder entries under a bar of two buttons and a
 * title. Callers go through create, because build needs shared_from_this to wire the buttons and
 * table weakly to the browser. build ends by showing the root. show reloads entries_, which the
 * table callbacks index by row. A selection goes to chooseEntry, which enters a folder or hands a
 * picture's path to onPick. Thumbnails are made the first time a row needs them and cached by
 * path.
 */
#include "platform/ui/PictureBrowserView.h"

#include <algorithm>

#include "platform/graphics/Painter.h"

namespace ui {

namespace {

// One identifier for created and reused cells, so dequeued cells always fit.
constexpr const char* kCellIdentifier = "PictureBrowserCell";
constexpr Float kButtonWidth = 72;

// For example, "/a/b" gives "b", while "/" or a path ending in a slash comes back whole.
std::string lastComponent(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.empty() ? path : name;
}

// The picture scaled into a square, keeping its proportions, centred.
graphics::ImagePtr fitIntoSquare(const graphics::Image& image, Float side) {
    const Size size = image.size();
    // An image with no area yields no thumbnail, which keeps the scale free of a division by zero.
    if (size.width <= 0 || size.height <= 0) return nullptr;
    // The smaller factor fits the longer side. For example, a 200×100 image into 48 scales by 0.24
    // to 48×24, drawn 12 points from the top.
    const Float scale = std::min(side / size.width, side / size.height);
    const Size fitted{size.width * scale, size.height * scale};
    graphics::Painter painter({side, side}, 2);
    painter.drawImage(image, {(side - fitted.width) / 2, (side - fitted.height) / 2, fitted.width,
                              fitted.height});
    return painter.makeImage();
}

// A folder drawn once: a tab and a body in the colours of a manila folder.
graphics::ImagePtr folderIcon(Float side) {
    // Drawn on the first call and shared by every later one, so the side passed on that first call
    // sets its size.
    static const graphics::ImagePtr icon = [side] {
        graphics::Painter painter({side, side}, 2);
        painter.setFillColor(Color::fromRGB255(222, 172, 62));
        painter.fillRoundedRect({side * 0.08, side * 0.18, side * 0.4, side * 0.2}, 3);
        painter.setFillColor(Color::fromRGB255(246, 200, 90));
        painter.fillRoundedRect({side * 0.08, side * 0.28, side * 0.84, side * 0.56}, 4);
        return painter.makeImage();
    }();
    return icon;
}

}  // namespace

PictureBrowserView::PictureBrowserView(const Rect& frame, std::string rootFolder)
    : View(frame), root_(std::move(rootFolder)) {}

std::shared_ptr<PictureBrowserView> PictureBrowserView::create(const Rect& frame,
                                                               std::string rootFolder) {
    // Built with new because the constructor is private, which make_shared cannot reach.
    std::shared_ptr<PictureBrowserView> browser(
        new PictureBrowserView(frame, std::move(rootFolder)));
    // build runs only once a shared_ptr owns the object, as shared_from_this requires.
    browser->build();
    return browser;
}

void PictureBrowserView::build() {
    setBackgroundColor(Color::white());
    auto self = std::static_pointer_cast<PictureBrowserView>(shared_from_this());
    // The buttons and table get only weak references, so they form no cycle with the browser that
    // owns them.
    std::weak_ptr<PictureBrowserView> weak = self;
    back_ = Button::buttonWithType(ButtonType::RoundedRect);
    back_->setTitle("上一级", ControlStateNormal);
    back_->addAction(
        [weak](Control&) {
            if (auto browser = weak.lock()) browser->goBack();
        },
        TouchUpInside);
    cancel_ = Button::buttonWithType(ButtonType::RoundedRect);
    cancel_->setTitle("取消", ControlStateNormal);
    cancel_->addAction(
        [weak](Control&) {
            if (auto browser = weak.lock()) browser->cancel();
        },
        TouchUpInside);
    title_ = std::make_shared<Label>();
    title_->setTextAlignment(TextAlignment::Center);
    title_->setFont(graphics::Font::boldSystemFont(17));
    title_->setBackgroundColor(Color::clear());
    empty_ = std::make_shared<Label>();
    empty_->setText("这个文件夹里没有图片");
    empty_->setTextAlignment(TextAlignment::Center);
    empty_->setTextColor(Color::gray());
    empty_->setBackgroundColor(Color::clear());
    table_ = std::make_shared<TableView>(Rect{}, TableViewStyle::Plain);
    table_->setRowHeight(kRowHeight);
    table_->setDataSource(std::weak_ptr<TableViewDataSource>(self));
    table_->setDelegate(std::weak_ptr<TableViewDelegate>(self));
    // Adding order sets the stacking: the table at the bottom, the empty-folder label over it, the
    // bar's views on top.
    for (const ViewPtr& v : std::initializer_list<ViewPtr>{table_, empty_, back_, title_, cancel_})
        addSubview(v);
    show(root_);
}

void PictureBrowserView::layoutSubviews() {
    const Rect b = bounds();
    back_->setFrame({6, 6, kButtonWidth, kBarHeight - 12});
    cancel_->setFrame({b.width() - 6 - kButtonWidth, 6, kButtonWidth, kBarHeight - 12});
    // The title fills the space between the two button columns. For example, in a 320-wide view it
    // runs from x 84 to 236.
    title_->setFrame({kButtonWidth + 12, 0, b.width() - 2 * (kButtonWidth + 12), kBarHeight});
    table_->setFrame({0, kBarHeight, b.width(), b.height() - kBarHeight});
    empty_->setFrame({0, kBarHeight + 20, b.width(), 30});
}

void PictureBrowserView::show(const std::string& folder) {
    folder_ = folder;
    entries_ = PictureFolder::list(folder);
    title_->setText(lastComponent(folder));
    // Back is off only at the root, which keeps navigation from going above it.
    back_->setEnabled(folder_ != root_);
    // The label shows only when the folder lists nothing.
    empty_->setHidden(!entries_.empty());
    table_->reloadData();
    // Scrolls to the top of the new list instead of keeping the old folder's offset.
    table_->setContentOffset({0, table_->minimumContentOffset().y});
}

void PictureBrowserView::chooseEntry(std::size_t index) {
    if (index >= entries_.size()) return;
    // Copied, since show replaces entries_ while this entry is still in use.
    const PictureFolder::Entry entry = entries_[index];
    if (entry.isFolder) {
        show(entry.path);
    } else if (onPick_) {
        // keep holds a reference across the callback, so the browser outlives it even if the
        // callback lets go of it.
        auto keep = shared();
        onPick_(entry.path);
    }
}

void PictureBrowserView::goBack() {
    if (folder_ == root_) return;
    const auto slash = folder_.find_last_of('/');
    // Cuts the last component. For example, /home/u/Pictures/trips goes to /home/u/Pictures, and a
    // folder right under / goes to "/".
    show(slash == 0 || slash == std::string::npos ? std::string("/") : folder_.substr(0, slash));
}

void PictureBrowserView::cancel() {
    auto keep = shared();
    if (onCancel_) onCancel_();
}

graphics::ImagePtr PictureBrowserView::thumbnail(const std::string& path) {
    // Results are cached even when null, so a file that fails to decode is not read again on each
    // redraw.
    auto found = thumbnails_.find(path);
    if (found != thumbnails_.end()) return found->second;
    graphics::ImagePtr small;
    if (auto image = graphics::Image::fromFile(path)) small = fitIntoSquare(*image, kThumbnailSide);
    thumbnails_[path] = small;
    return small;
}

int PictureBrowserView::numberOfRowsInSection(TableView&, int) {
    return static_cast<int>(entries_.size());
}

std::shared_ptr<TableViewCell> PictureBrowserView::cellForRowAtIndexPath(TableView& tableView,
                                                                         const IndexPath& path) {
    auto cell = tableView.dequeueReusableCell(kCellIdentifier);
    if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, kCellIdentifier);
    // A row outside entries_ gets the cell as dequeued, without indexing past the vector.
    if (path.row < 0 || path.row >= static_cast<int>(entries_.size())) return cell;
    const auto& entry = entries_[path.row];
    cell->textLabel()->setText(entry.name);
    // Folders share the one drawn icon; files get their cached thumbnail.
    cell->imageView()->setImage(entry.isFolder ? folderIcon(kThumbnailSide)
                                               : thumbnail(entry.path));
    cell->setAccessoryType(entry.isFolder ? TableViewCellAccessoryType::DisclosureIndicator
                                          : TableViewCellAccessoryType::None);
    return cell;
}

void PictureBrowserView::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& path) {
    // The row is deselected at once, and a negative row is ignored.
    tableView.deselectRowAtIndexPath(path, false);
    if (path.row >= 0) chooseEntry(static_cast<std::size_t>(path.row));
}

}  // namespace ui
