/*
 * String helpers for the UVA kit: thin wrappers over NSStringHelper and NSStringNSStringUtils,
 * together with path splitting, white-space trimming, file hashing and "x,y" parsing. The path
 * functions share lastComponent and extensionDot, which return views into the caller's path, so
 * offsets can be mapped back to the whole path.
 */
#include "app/Supports/NSStringUVABase.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <fstream>

#include "app/Supports/NSStringHelper.h"
#include "app/Supports/NSStringNSStringUtils.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Utf16.h"
#include "platform/foundation/Uuid.h"

namespace NSStringUVABase {

namespace {

std::pair<double, double> twoNumbers(std::string_view text) {
    std::size_t comma = text.find(',');
    double first = foundation::Value(text.substr(0, comma)).doubleValue();
    double second = comma == std::string_view::npos
                        ? 0.0
                        : foundation::Value(text.substr(comma + 1)).doubleValue();
    return {first, second};
}

std::string_view lastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

// The position of the extension's dot in the path, or npos.
std::size_t extensionDot(std::string_view path) {
    std::string_view last = lastComponent(path);
    std::size_t dot = last.rfind('.');
    // A dot at position 0, as in ".profile", marks a hidden name, not an extension.
    if (dot == std::string_view::npos || dot == 0) return std::string_view::npos;
    // last points into path, so the pointer difference turns its dot into an offset within the
    // whole path.
    return static_cast<std::size_t>(last.data() - path.data()) + dot;
}

}  // namespace

std::string stringWithUUID() {
    return foundation::newUuidString();
}

std::string trimWhitespace(std::string_view text) {
    std::size_t start = 0, end = text.size();
    auto isSpaceAt = [&](std::size_t i, std::size_t& next) {
        UChar32 c;
        next = i;
        // end is captured by reference, so decoding never reads past the part still kept.
        U8_NEXT(text.data(), next, end, c);
        return c >= 0 && u_isUWhiteSpace(c);
    };
    std::size_t next = 0;
    while (start < end && isSpaceAt(start, next)) start = next;
    while (end > start) {
        // Steps back one character, but never before start.
        const std::size_t lead = std::max(start, foundation::previousCharacterStart(text, end));
        // Stops when the character found is not white space or does not end exactly at end.
        if (!isSpaceAt(lead, next) || next != end) break;
        end = lead;
    }
    return std::string(text.substr(start, end - start));
}

std::string MD5(std::string_view text) {
    return NSStringHelper::md5(text);
}

std::string MD5OfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "ERROR GETTING FILE MD5";
    foundation::Md5 md5;
    char chunk[3000];
    // A short final chunk fails the read but still reports its bytes through gcount, so they are
    // hashed before the loop ends.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        md5.update(std::string_view(chunk, static_cast<std::size_t>(in.gcount())));
    }
    // bad() marks a read error; reaching the end of the file only sets eof and fail.
    if (in.bad()) return "ERROR GETTING FILE MD5";
    return md5.hexDigest();
}

std::string URLEncodeString(std::string_view text) {
    // Keeps the RFC 3986 unreserved characters.
    return NSStringNSStringUtils::percentEscaped(text, "-._~");
}

std::string plainString(std::string_view text) {
    return std::string(text);
}

std::string base64(std::string_view text) {
    return NSStringNSStringUtils::base64encode(text);
}

std::string encodeToBase64(std::string_view text) {
    return base64(text);
}

std::optional<std::string> decodeFromBase64(std::string_view text) {
    return NSStringNSStringUtils::decodeBase64(text);
}

graphics::Point toCGPoint(std::string_view text) {
    auto [x, y] = twoNumbers(text);
    return {x, y};
}

graphics::Size toCGSize(std::string_view text) {
    auto [width, height] = twoNumbers(text);
    return {width, height};
}

std::optional<foundation::Date> toNSDate(std::string_view text) {
    return foundation::DateFormat::parse(text, "yyyy-MM-dd'T'HH:mm:ss'Z'",
                                         foundation::DateFormat::Options::inTimeZone("UTC"));
}

std::string fileName(std::string_view path) {
    std::string_view last = lastComponent(path);
    std::size_t dot = last.rfind('.');
    // "dir/archive.tar.gz" gives "archive.tar".
    if (dot == std::string_view::npos || dot == 0) return std::string(last);
    return std::string(last.substr(0, dot));
}

std::string fileType(std::string_view path) {
    std::size_t dot = extensionDot(path);
    if (dot == std::string_view::npos) return {};
    std::string_view last = lastComponent(path);
    // end stops at the last component, so trailing slashes after the extension are left out:
    // "a.txt/" gives "txt".
    std::size_t end = static_cast<std::size_t>(last.data() - path.data()) + last.size();
    return std::string(path.substr(dot + 1, end - dot - 1));
}

std::string fileParentFolder(std::string_view path) {
    std::size_t dot = extensionDot(path);
    // "dir/a.txt" gives "dir/a"; a path with no extension is returned unchanged.
    return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

}  // namespace NSStringUVABase
