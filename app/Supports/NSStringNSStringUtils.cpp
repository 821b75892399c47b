/*
 * Encoding helpers over UTF-8 strings: byte-wise percent escaping, base64 through the platform
 * codec with a UTF-8 check on decode, HTML entity escaping and unescaping, and lookups of text
 * values in property-list tables that are read from disk on each call.
 */
#include "app/Supports/NSStringNSStringUtils.h"

#include <cstdio>

#include "app/Supports/NSMutableStringHTMLEncoding.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Utf16.h"
#include "platform/foundation/Uuid.h"

namespace NSStringNSStringUtils {

std::string stringWithNewUUID() {
    return foundation::newUuidString();
}

std::string percentEscaped(std::string_view text, std::string_view keptPunctuation) {
    std::string encoded;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                    (byte >= '0' && byte <= '9') ||
                    keptPunctuation.find(c) != std::string_view::npos;
        if (kept) {
            encoded += c;
        } else {
            // Room for "%", two hex digits and the terminating zero.
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            encoded += escape;
        }
    }
    return encoded;
}

std::string encodeAsURIComponent(std::string_view text) {
    return percentEscaped(text, "-_");
}

std::string base64encode(std::string_view text) {
    return foundation::base64Encode(text);
}

std::optional<std::string> decodeBase64(std::string_view text) {
    auto bytes = foundation::base64Decode(text);
    if (!bytes) return std::nullopt;
    std::string decoded(bytes->begin(), bytes->end());
    // Decoded bytes that are not UTF-8 give nothing rather than a damaged string.
    if (!foundation::isWellFormedUtf8(decoded)) return std::nullopt;
    return decoded;
}

std::string escapeHTML(std::string_view text) {
    std::string escaped(text);
    NSMutableStringHTMLEncoding::escapeHTML(escaped);
    return escaped;
}

std::string unescapeHTML(std::string_view text) {
    static const std::pair<std::string_view, char> kEntities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}};
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            // Only these four entities are known; any other "&" sequence, such as "&nbsp;", is
            // copied as it stands.
            for (const auto& [entity, character] : kEntities) {
                if (text.substr(i, entity.size()) == entity) {
                    plain += character;
                    // Skipping the whole entity keeps its letters out of the output, and the
                    // replacement is never scanned again.
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) plain += text[i++];
    }
    return plain;
}

std::optional<std::string> localizedString(std::string_view key) {
    return stringFromTable(foundation::Sandbox::bundleResources() + "/Info.plist", key);
}

std::optional<std::string> stringFromTable(const std::string& tablePath, std::string_view key) {
    // The file is read and parsed on every call; nothing is cached.
    auto table = foundation::propertylist::readFile(tablePath);
    if (!table) return std::nullopt;
    const auto& value = (*table)[key];
    // A key that holds a non-text value also gives nothing.
    if (!value.isString()) return std::nullopt;
    return *value.string();
}

}  // namespace NSStringNSStringUtils
