#pragma once
// Text utilities: UUIDs, URI components, base64 and HTML entities.

#include <optional>
#include <string>
#include <string_view>

namespace NSStringNSStringUtils {

// A new UUID: 36 upper-case hexadecimal digits in groups 8-4-4-4-12.
std::string stringWithNewUUID();

// UTF-8 bytes; ASCII letters, digits and the kept punctuation stay, every
// other byte becomes "%XX".
std::string percentEscaped(std::string_view text, std::string_view keptPunctuation);
// Letters, digits, "-" and "_" stay.
std::string encodeAsURIComponent(std::string_view text);

// Base64 of the UTF-8 bytes, and back; nothing when the text is not base64
// or does not decode to UTF-8.
std::string base64encode(std::string_view text);
std::optional<std::string> decodeBase64(std::string_view text);

// "&", "<", ">" and the double quote as entities, and back (each entity is
// replaced once: "&amp;lt;" gives "&lt;").
std::string escapeHTML(std::string_view text);
std::string unescapeHTML(std::string_view text);

// A text value of the bundle's information dictionary (Info.plist; the
// application has no translations of it); nothing when absent.
std::optional<std::string> localizedString(std::string_view key);
// A text value of a strings table kept as a property list (XML or binary);
// nothing when the table or the key is missing.
std::optional<std::string> stringFromTable(const std::string& tablePath, std::string_view key);

}  // namespace NSStringNSStringUtils
