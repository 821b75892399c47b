/*
 * Sizes both labels to one line of their text, with the title at (10, 8) and the detail 2 points
 * after it: a 50-wide title puts the detail at x 62.
 */
#include "app/Store/ZTSecondaryTagCell.h"

#include "app/Store/ZTTextMeasure.h"

void ZTSecondaryTagCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Size title = zttextmeasure::oneLine(*textLabel());
    textLabel()->setFrame({10, 8, title.width, title.height});
    const ui::Size detail = zttextmeasure::oneLine(*detailTextLabel());
    detailTextLabel()->setFrame({title.width + 12, 8, detail.width, detail.height});
}
