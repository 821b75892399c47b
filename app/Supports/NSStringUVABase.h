#pragma once
// Text helpers of the UVA kit.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

namespace NSStringUVABase {

std::string stringWithUUID();
// Without leading and trailing white space (new lines included).
std::string trimWhitespace(std::string_view text);

// MD5 of the UTF-8 bytes up to the first zero byte, 32 lower-case hex digits.
std::string MD5(std::string_view text);
// MD5 of a file's bytes; "ERROR GETTING FILE MD5" when it cannot be read.
std::string MD5OfFile(const std::string& path);

// Percent-escapes of the UTF-8 bytes: only ASCII letters, digits and "-._~" stay.
std::string URLEncodeString(std::string_view text);
std::string plainString(std::string_view text);

// Base64 of the UTF-8 bytes, and back (nothing when the text is not base64
// of UTF-8 text). Empty text stays empty.
std::string base64(std::string_view text);
std::string encodeToBase64(std::string_view text);
std::optional<std::string> decodeFromBase64(std::string_view text);

// Two numbers from "x,y" text; a missing number reads 0.
graphics::Point toCGPoint(std::string_view text);
graphics::Size toCGSize(std::string_view text);

// A date in UTC by "yyyy-MM-dd'T'HH:mm:ss'Z'".
std::optional<foundation::Date> toNSDate(std::string_view text);

// Of a path: the last component without its extension; the extension; the
// path without its extension.
std::string fileName(std::string_view path);
std::string fileType(std::string_view path);
std::string fileParentFolder(std::string_view path);

}  // namespace NSStringUVABase
