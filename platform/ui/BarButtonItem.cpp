/*
 * Keeps the item's enabled flag and passes it to its custom view when that view is a Control.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/Control.h"

namespace ui {

void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (auto* control = dynamic_cast<Control*>(customView_.get())) control->setEnabled(enabled);
}

}  // namespace ui
