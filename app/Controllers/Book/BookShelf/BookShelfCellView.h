#pragma once
// A shelf row: the wood wall filling the row and a plank along its bottom,
// 128 points high, that reaches 92 points into the row below. Even rows
// have the plank from the left edge ("shelfRight.png"), odd rows from x 87
// ("shelfLeft.png"), as their books are laid out.

#include <memory>

#include "app/Controllers/Book/BookShelf/Private/PBBookShelfViewProtocols.h"
#include "platform/ui/ImageView.h"

class BookShelfCellView : public ui::View, public PBBookShelfCell {
  public:
    static constexpr ui::Float kPlankInset = 87;
    static constexpr ui::Float kPlankHeight = 128;
    static constexpr ui::Float kPlankAboveBottom = 36;

    explicit BookShelfCellView(const ui::Rect& frame = {});

    bool hasShelf() const { return hasShelf_; }
    void setHasShelf(bool hasShelf);
    bool isLeftOrder() const { return isLeftOrder_; }
    void setIsLeftOrder(bool leftOrder);
    void ResetXOffsetFrame();

    const std::shared_ptr<ui::ImageView>& shelfImageView() const { return shelfImageView_; }
    const std::shared_ptr<ui::ImageView>& shelfImageViewLandscape() const {
        return shelfImageViewLandscape_;
    }
    const std::shared_ptr<ui::ImageView>& woodImageView() const { return woodImageView_; }

    void layoutSubviews() override;
    std::string typeName() const override { return "BookShelfCellView"; }

  private:
    bool hasShelf_ = true;
    bool isLeftOrder_ = false;
    std::shared_ptr<ui::ImageView> shelfImageView_;
    std::shared_ptr<ui::ImageView> shelfImageViewLandscape_;
    std::shared_ptr<ui::ImageView> woodImageView_;
};
