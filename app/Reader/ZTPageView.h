#pragma once
// One sheet of the reader: the page (portrait) or the two pages (landscape)
// of the shown place, a chapter title above each page, a page number under
// each and, in landscape, the centre line between them. It lays its parts out
// for the orientation its own size implies; the reader fills it.

#include <memory>
#include <string>

#include "app/Reader/ZTPageViewInterface.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextContentView.h"

class ZTPageView : public ui::View, public ZTPageViewInterface {
  public:
    explicit ZTPageView(const ui::Rect& frame = {});

    const std::shared_ptr<ui::TextContentView>& leftView() const { return leftView_; }
    const std::shared_ptr<ui::TextContentView>& rightView() const { return rightView_; }
    const std::shared_ptr<ui::Label>& lblPageNumber() const { return lblPageNumber_; }
    const std::shared_ptr<ui::Label>& lblPageNumberRight() const { return lblPageNumberRight_; }
    const std::shared_ptr<ui::Label>& lblTitle() const { return lblTitle_; }
    const std::shared_ptr<ui::Label>& lblTitleRight() const { return lblTitleRight_; }
    const std::shared_ptr<ui::ImageView>& iBgCenterLine() const { return iBgCenterLine_; }

    // The delegate of both content views (the reader).
    void setContentDelegate(const std::weak_ptr<ui::TextContentViewDelegate>& delegate);

    // ZTPageViewInterface
    void setLeftPage(ZTPagePtr page) override;
    void setRightPage(ZTPagePtr page) override;
    void setTitles(const std::string& left, const std::string& right) override;
    void setPageNumbers(const std::string& left, const std::string& right) override;

    void layoutSubviews() override;
    std::string typeName() const override { return "ZTPageView"; }

  private:
    void layoutLandscape(ui::Float w, ui::Float h);
    void layoutPortrait(ui::Float w, ui::Float h);

    std::shared_ptr<ui::TextContentView> leftView_;
    std::shared_ptr<ui::TextContentView> rightView_;
    std::shared_ptr<ui::Label> lblPageNumber_;
    std::shared_ptr<ui::Label> lblPageNumberRight_;
    std::shared_ptr<ui::Label> lblTitle_;
    std::shared_ptr<ui::Label> lblTitleRight_;
    std::shared_ptr<ui::ImageView> iBgCenterLine_;
};
