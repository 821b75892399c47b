#include "app/Supports/NSMutableStringHTMLEncoding.h"

namespace NSMutableStringHTMLEncoding {

void escapeHTML(std::string& text) {
    // One pass, so the "&" of an entity just written is never escaped again.
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    text = std::move(escaped);
}

}  // namespace NSMutableStringHTMLEncoding
