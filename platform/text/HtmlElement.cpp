/*
 * Promotes an inline element with a tall attachment to a block; a block element, or one without an
 * attachment, is left as it is.
 */
#include "platform/text/HtmlElement.h"

namespace text {

void promoteTallInlineAttachment(HtmlElement& element) {
    if (element.displayStyle() != DisplayStyle::Inline) return;
    const TextAttachment* attachment = element.textAttachment();
    double height = attachment ? attachment->displaySize.height : 0;
    // With a 12-point font, a height of 25 promotes and 24 stays inline.
    if (height > 2 * element.fontDescriptor().pointSize) {
        element.setDisplayStyle(DisplayStyle::Block);
    }
}

}  // namespace text
