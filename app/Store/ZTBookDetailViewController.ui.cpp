// The book page's interface: the top bar with "返回" and "书架"; under it a
// scroll view holding the header (cover, title, lines, stars and the two
// buttons at the right), the description, the related books and the
// comments with their bar ("发表评论", "更多评论") and the empty note.

#include "app/Store/ZTBookDetailViewController.h"

#include "app/Supports/UI/RGBColor.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/InterfaceBuilderRegistry.h"

namespace {

// Every text line of the page is built here: a frame, font and colour, with a clear background so
// the view behind shows through.
std::shared_ptr<ui::Label> label(const ui::Rect& frame, const graphics::Font& font,
                                 const ui::Color& color) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setBackgroundColor(ui::Color::clear());
    return l;
}

// The mask defaults to none, so a button built without one keeps its frame fixed when the page
// resizes.
std::shared_ptr<ui::Button> button(const ui::Rect& frame, const std::string& title,
                                   unsigned mask = ui::AutoresizingNone) {
    auto b = std::make_shared<ui::Button>(ui::ButtonType::RoundedRect, frame);
    b->setTitle(title, ui::ControlStateNormal);
    b->setAutoresizingMask(mask);
    return b;
}

// The bar images are set only when the library finds them; if one is missing, the button still
// works but has no background for that state. Each found image is made stretchable so it fills the
// 64 by 32 frame.
std::shared_ptr<ui::Button> barButton(const ui::Rect& frame, const std::string& title,
                                      unsigned mask) {
    auto b = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
    b->setTitle(title, ui::ControlStateNormal);
    b->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
    if (auto image = graphics::ImageLibrary::imageNamed("NavBarNormalButton.png")) {
        b->setBackgroundImage(image->stretchable(4, 4), ui::ControlStateNormal);
    }
    if (auto image = graphics::ImageLibrary::imageNamed("NavBarNormalButtonHighlighted.png")) {
        b->setBackgroundImage(image->stretchable(4, 4), ui::ControlStateHighlighted);
    }
    b->setAutoresizingMask(mask);
    return b;
}

}  // namespace

// Builds the whole tree at a portrait size of 768 by 1004. The owner is cast to the page; outlets
// and actions are attached only when that cast succeeds.
ZT_INTERFACE_BUILDER(ZTBookDetailViewController) {
    auto* page = dynamic_cast<ZTBookDetailViewController*>(owner);
    const ui::Color dark = RGBColor(51, 51, 51);
    const ui::Color grey = RGBColor(110, 110, 110);
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 768, 1004});
    // The root follows its parent in both directions; the masks of the children then decide which
    // parts stretch and which stay pinned.
    view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);

    // Top bar.
    auto top = std::make_shared<ui::View>(ui::Rect{0, 0, 768, 53});
    top->setAutoresizingMask(ui::FlexibleWidth);
    auto topImage = std::make_shared<ui::ImageView>(top->bounds());
    topImage->setImage(graphics::ImageLibrary::imageNamed("DetailToolbar.png"));
    // "返回" keeps its left margin and "书架" its right margin. The heading has both margins flexible,
    // so it stays centred as the width changes.
    auto back = barButton({10, 9, 64, 32}, "返回", ui::FlexibleRightMargin);
    auto enter = barButton({694, 9, 64, 32}, "书架", ui::FlexibleLeftMargin);
    auto heading = label({234, 9, 300, 32}, graphics::Font::boldSystemFont(20), ui::Color::white());
    heading->setText("图书详情");
    heading->setTextAlignment(ui::TextAlignment::Center);
    heading->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin);
    // The bar image is added first, so it is drawn behind the heading and both buttons.
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{topImage, heading, back, enter})
        top->addSubview(v);

    // The scroll view starts at y 43, ten points above the bottom of the 53-high bar. Because the
    // bar is added after the scroll view, the bar covers the scroll view's top ten points.
    auto scroll = std::make_shared<ui::ScrollView>(ui::Rect{0, 43, 768, 930});

    // Header.
    auto detail = std::make_shared<ui::View>(ui::Rect{0, 0, 768, 248});
    // The two shadows touch the cover's edges. The left one runs from 34 to 34 + 12 = 46, where
    // the cover begins. The cover runs 140 wide to 186, where the right shadow begins.
    auto leftShadow = std::make_shared<ui::ImageView>(ui::Rect{34, 30, 12, 190});
    auto rightShadow = std::make_shared<ui::ImageView>(ui::Rect{186, 30, 12, 190});
    auto cover = std::make_shared<ui::ImageView>(ui::Rect{46, 30, 140, 190});
    cover->setBackgroundColor(RGBColor(210, 210, 210));
    auto title = label({196, 30, 240, 30}, graphics::Font::boldSystemFont(22), dark);
    auto flag = label({0, 0, 40, 20}, graphics::Font::systemFont(12), ui::Color::white());
    flag->setBackgroundColor(RGBColor(230, 130, 50));
    flag->setTextAlignment(ui::TextAlignment::Center);
    flag->setText("");
    auto author = label({196, 64, 240, 20}, graphics::Font::systemFont(16), dark);
    auto press = label({196, 104, 240, 20}, graphics::Font::systemFont(14), grey);
    auto time = label({196, 124, 240, 20}, graphics::Font::systemFont(14), grey);
    auto price = label({196, 144, 240, 20}, graphics::Font::systemFont(14), grey);
    auto isbn = label({196, 164, 280, 20}, graphics::Font::systemFont(14), grey);
    auto divider = std::make_shared<ui::View>(ui::Rect{500, 30, 1, 190});
    divider->setAutoresizingMask(ui::FlexibleLeftMargin);
    // Every control in the score column gets only a flexible left margin, so it keeps its distance
    // from the right edge. For example, the favourite button ends at 524 + 190 = 714 and stays 54
    // points from the right side at any width. The labels at x 196 carry no mask and stay at the
    // left.
    const unsigned right = ui::FlexibleLeftMargin;
    auto scoreTitle = label({524, 30, 200, 20}, graphics::Font::systemFont(14), grey);
    scoreTitle->setText("读者评分（拖动星星来评分）");
    scoreTitle->setAutoresizingMask(right);
    auto stars = std::make_shared<ui::StarRatingControl>(ui::Rect{524, 56, 150, 30}, 5, true);
    stars->setAutoresizingMask(right);
    auto score =
        label({684, 56, 60, 30}, graphics::Font::boldSystemFont(22), RGBColor(230, 130, 50));
    score->setAutoresizingMask(right);
    auto fav = button({524, 110, 190, 40}, "收藏到云书架", right);
    // The tick sits beside the favourite button: the button spans 524 to 714 and the tick spans
    // 720 to 756. It starts hidden and is wired to the downloadedFlag outlet.
    auto favMark = std::make_shared<ui::ImageView>(ui::Rect{720, 112, 36, 36});
    favMark->setImage(graphics::ImageLibrary::imageNamed("DoneTick.png"));
    // The tick is white: a green disc keeps it visible on the light page.
    favMark->setBackgroundColor(RGBColor(104, 158, 74));
    favMark->setCornerRadius(18);
    favMark->setClipsToBounds(true);
    favMark->setHidden(true);
    favMark->setAutoresizingMask(right);
    auto download = button({524, 166, 190, 44}, "下载阅读", right);
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{
             leftShadow, rightShadow, cover, title, flag, author, press, time, price, isbn, divider,
             scoreTitle, stars, score, fav, favMark, download})
        detail->addSubview(v);

    // Description.
    auto content = std::make_shared<ui::View>(ui::Rect{0, 268, 768, 220});
    auto description = label({46, 60, 686, 100}, graphics::Font::systemFont(16), grey);
    content->addSubview(description);

    // Related books.
    auto related = std::make_shared<ui::View>(ui::Rect{0, 488, 768, 168});
    // The spinner is centred horizontally in the 168-high related strip and hides itself whenever
    // it is stopped. Its flexible side margins keep it centred as the width changes.
    auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    spinner->setCenter({384, 90});
    spinner->setHidesWhenStopped(true);
    spinner->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin);
    related->addSubview(spinner);
    // This view has a zero frame, is hidden and takes no space. It is still added to the scroll
    // view and wired as the relativeView outlet.
    auto unused = std::make_shared<ui::View>(ui::Rect{});
    unused->setHidden(true);

    // Comments.
    auto comments = std::make_shared<ui::View>(ui::Rect{0, 656, 768, 280});
    // The empty note and the comment bar share the frame at (46, 40). Their tags let the page
    // reach them by tag rather than through outlets.
    auto none = label({46, 40, 360, 40}, graphics::Font::systemFont(16), grey);
    none->setText("暂时还没有评论，快来写第一条吧。");
    none->setTag(ZTBookDetailViewController::kNoCommentTag);
    auto bar = std::make_shared<ui::View>(ui::Rect{46, 40, 676, 40});
    bar->setTag(ZTBookDetailViewController::kCommentBarTag);
    bar->setAutoresizingMask(ui::FlexibleWidth);
    // Both buttons sit inside the bar's 676-point width: "更多评论" spans 356 to 506 and "发表评论" spans
    // 526 to 676. Both are pinned to the bar's right edge.
    auto more = button({356, 0, 150, 40}, "更多评论", right);
    auto write = button({526, 0, 150, 40}, "发表评论", right);
    bar->addSubview(more);
    bar->addSubview(write);
    comments->addSubview(none);
    comments->addSubview(bar);

    // The four sections stack down the scroll view: the header from 0 to 248, the description from
    // 268 to 488, the related strip from 488 to 656 and the comments from 656 to 936. There is a
    // 20-point gap after the header.
    for (const ui::ViewPtr& v :
         std::initializer_list<ui::ViewPtr>{detail, content, related, comments, unused})
        scroll->addSubview(v);
    view->addSubview(scroll);
    view->addSubview(top);
    // With no page as owner, the tree is returned with no outlets or actions connected.
    if (!page) return view;

    // The page must already be held by a shared pointer before this runs, because every button
    // action below targets this pointer.
    auto self = std::static_pointer_cast<ZTBookDetailViewController>(page->shared_from_this());
    page->topBannerView = top;
    page->topBannerImageView = topImage;
    page->backButton = back;
    page->enterButton = enter;
    page->baseScrollView = scroll;
    page->detailView = detail;
    page->lDetailShadowBg = leftShadow;
    page->rDetailShadowBg = rightShadow;
    page->coverImageView = cover;
    page->titleLabel = title;
    page->tryReadFlag = flag;
    page->authorLabel = author;
    page->pressLabel = press;
    page->timeLabel = time;
    page->priceLabel = price;
    page->isbnLabel = isbn;
    page->vDivideLine = divider;
    page->starControl = stars;
    page->starLabel = score;
    page->favButton = fav;
    page->downloadedFlag = favMark;
    page->downloadButton = download;
    page->contentView = content;
    page->descriptionLabel = description;
    page->relativeBkView = related;
    page->relativeIndicator = spinner;
    page->relativeView = unused;
    page->commentView = comments;
    // The actions are connected only after all outlets are set, so each handler reached on
    // TouchUpInside finds its views in place.
    back->addTarget(self, &ZTBookDetailViewController::didBack, ui::TouchUpInside);
    enter->addTarget(self, &ZTBookDetailViewController::didLocalShelfPressed, ui::TouchUpInside);
    fav->addTarget(self, &ZTBookDetailViewController::didSave, ui::TouchUpInside);
    download->addTarget(self, &ZTBookDetailViewController::didDownload, ui::TouchUpInside);
    more->addTarget(self, &ZTBookDetailViewController::loadMoreBookComments, ui::TouchUpInside);
    write->addTarget(self, &ZTBookDetailViewController::didPublishCommentClicked,
                     ui::TouchUpInside);
    return view;
}
