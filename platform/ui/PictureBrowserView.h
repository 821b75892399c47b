#pragma once
// A chooser of one picture file, made of the toolkit's own views: a bar with
// "上一级" (back to the folder above, never above the starting folder), the
// folder's name and "取消", over a list of the folder's subfolders (to enter)
// and its PNG, JPEG and GIF files with their thumbnails (to pick).
//
//   auto browser = ui::PictureBrowserView::create(frame, ui::PictureFolder::userPicturesFolder());
//   browser->setOnPick([](const std::string& path) { ... });
//   browser->setOnCancel([] { ... });

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureFolder.h"
#include "platform/ui/TableView.h"

namespace ui {

class PictureBrowserView : public View, public TableViewDataSource, public TableViewDelegate {
  public:
    static constexpr Float kBarHeight = 44;
    static constexpr Float kRowHeight = 60;
    static constexpr Float kThumbnailSide = 48;

    static std::shared_ptr<PictureBrowserView> create(const Rect& frame, std::string rootFolder);

    void setOnPick(std::function<void(const std::string& path)> fn) { onPick_ = std::move(fn); }
    void setOnCancel(std::function<void()> fn) { onCancel_ = std::move(fn); }

    const std::string& rootFolder() const { return root_; }
    const std::string& currentFolder() const { return folder_; }
    const std::vector<PictureFolder::Entry>& entries() const { return entries_; }
    // Opens a subfolder or picks a picture, as a tap on its row does.
    void chooseEntry(std::size_t index);
    void goBack();
    void cancel();

    const std::shared_ptr<Button>& backButton() const { return back_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancel_; }
    const std::shared_ptr<Label>& titleLabel() const { return title_; }
    const std::shared_ptr<TableView>& tableView() const { return table_; }

    int numberOfRowsInSection(TableView& tableView, int section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView,
                                                         const IndexPath& path) override;
    void didSelectRowAtIndexPath(TableView& tableView, const IndexPath& path) override;

    void layoutSubviews() override;
    std::string typeName() const override { return "PictureBrowserView"; }

  private:
    PictureBrowserView(const Rect& frame, std::string rootFolder);
    void build();
    void show(const std::string& folder);
    graphics::ImagePtr thumbnail(const std::string& path);

    std::string root_;
    std::string folder_;
    std::vector<PictureFolder::Entry> entries_;
    // Made once per file while the chooser is open: decoding is the slow part.
    std::map<std::string, graphics::ImagePtr> thumbnails_;
    std::shared_ptr<Button> back_;
    std::shared_ptr<Button> cancel_;
    std::shared_ptr<Label> title_;
    std::shared_ptr<Label> empty_;
    std::shared_ptr<TableView> table_;
    std::function<void(const std::string&)> onPick_;
    std::function<void()> onCancel_;
};

}  // namespace ui
