/*
 * Decodes URL-encoded text. percentDecode turns "+" into a space and each valid %XX into its byte.
 * parseFields splits on "&" and the first "=", then decodes key and value apart, so an encoded "&"
 * or "=" inside a value survives.
 */
#include "tools/service/FormDecoding.h"

namespace service {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            // A "%" without two hex digits after it, as in "%zz" or a lone "%4" at the end, is
            // kept as it is. "%41" becomes "A" and skips its two digits.
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

Fields parseFields(std::string_view text) {
    Fields fields;
    while (!text.empty()) {
        auto end = text.find('&');
        std::string_view pair = text.substr(0, end);
        // Empty pairs, as in "a=1&&b=2" or after a trailing "&", are dropped.
        if (!pair.empty()) {
            auto eq = pair.find('=');
            std::string key = percentDecode(pair.substr(0, eq));
            std::string value =
                eq == std::string_view::npos ? std::string() : percentDecode(pair.substr(eq + 1));
            fields.emplace_back(std::move(key), std::move(value));
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return fields;
}

}  // namespace service
