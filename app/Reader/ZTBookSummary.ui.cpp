// The contents panel's interface: three tab buttons with their captions
// across the top and the list under them, following the panel's height.
// The list keeps a margin from the panel's sides, so titles and excerpts do
// not start at its very edge nor run into the page beside it.

#include "app/Reader/ZTBookSummary.h"

#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/Screen.h"

namespace {

constexpr ui::Float kPanelWidth = 510;
constexpr ui::Float kTabTop = 16;
constexpr ui::Float kTabWidth = 100;
constexpr ui::Float kTabHeight = 40;
constexpr ui::Float kListTop = 72;
constexpr ui::Float kListMargin = 30;
// The page slid aside lays its 53-point edge over the panel's right side.
constexpr ui::Float kPageEdgeOverPanel = 53;
constexpr ui::Float kListWidth = kPanelWidth - kPageEdgeOverPanel - kListMargin - 24;

std::shared_ptr<ui::Label> tabCaption(const ui::Rect& frame) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

}  // namespace

ZT_INTERFACE_BUILDER(ZTBookSummary) {
    auto* summary = dynamic_cast<ZTBookSummary*>(owner);
    const ui::Float height = ui::Screen::main().applicationFrame().height();
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, kPanelWidth, height});
    std::shared_ptr<ui::Button> tabs[3];
    std::shared_ptr<ui::Label> captions[3];
    const ui::Float left = (kPanelWidth - 3 * kTabWidth) / 2;
    for (int i = 0; i < 3; ++i) {
        const ui::Rect frame{left + i * kTabWidth, kTabTop, kTabWidth, kTabHeight};
        tabs[i] = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
        captions[i] = tabCaption(frame);
        view->addSubview(tabs[i]);
        view->addSubview(captions[i]);
    }
    auto table = std::make_shared<ui::TableView>(
        ui::Rect{kListMargin, kListTop, kListWidth, height - kListTop}, ui::TableViewStyle::Plain);
    table->setAutoresizingMask(ui::FlexibleHeight);
    view->addSubview(table);
    if (!summary) return view;
    auto self = std::static_pointer_cast<ZTBookSummary>(summary->shared_from_this());
    table->setDataSource(self);
    table->setDelegate(self);
    summary->setListTableView(table);
    summary->setTabs(tabs[0], tabs[1], tabs[2]);
    summary->setTabLabels(captions[0], captions[1], captions[2]);
    for (const auto& tab : tabs)
        tab->addTarget(self, &ZTBookSummary::segButtonPressed, ui::TouchUpInside);
    return view;
}
