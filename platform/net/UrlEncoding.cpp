/*
 * Percent-encodes text and parameter dictionaries for queries and form bodies, appends queries to
 * addresses, and checks and shortens addresses for sending and logging. encodeParameters builds on
 * percentEncode, and appendQuery builds on encodeParameters.
 */
#include "platform/net/UrlEncoding.h"

#include <cctype>

namespace net {

namespace {

bool isUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Only the text is folded to lower case, so the prefix must be given in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::string percentEncode(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    // Three bytes per input byte is the most any byte can take.
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High and low nibble as upper-case hex: a space becomes "%20", and the UTF-8 bytes C3
            // A9 become "%C3%A9".
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

std::string encodeParameters(const foundation::Dictionary& parameters) {
    std::string out;
    for (const auto& [key, value] : parameters) {
        if (!out.empty()) out += '&';
        out += percentEncode(key);
        out += '=';
        out += percentEncode(value.textForm());
    }
    return out;
}

std::string appendQuery(std::string url, const foundation::Dictionary& parameters) {
    if (parameters.empty()) return url;
    // A "?" already in the address means a query is there, so the new fields follow an "&".
    url += url.find('?') == std::string::npos ? '?' : '&';
    url += encodeParameters(parameters);
    return url;
}

bool isHttpUrl(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (startsWithIgnoringCase(url, scheme) && url.size() > scheme.size()) return true;
    }
    return false;
}

std::string redactUrl(std::string_view url) {
    auto schemeEnd = url.find("://");
    std::size_t authorityStart = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3;
    std::string_view rest = url.substr(authorityStart);
    rest = rest.substr(0, rest.find_first_of("?#"));
    auto pathStart = rest.find('/');
    std::string_view authority = rest.substr(0, pathStart);
    auto at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string out(url.substr(0, authorityStart));
    out += authority;
    if (pathStart != std::string_view::npos) out += rest.substr(pathStart);
    return out;
}

}  // namespace net
