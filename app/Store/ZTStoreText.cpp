/*
 * Implements the text rules for store records. shown maps a missing value, "<null>" or "(null)" to
 * an empty string, and the other helpers build on it.
 */
#include "app/Store/ZTStoreText.h"

#include <cstdio>

namespace storetext {

namespace {

// Each search resumes where the last removal happened. For example, "a<br>b<br>" becomes "ab".
void removeAll(std::string& text, const std::string& part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

}  // namespace

std::string shown(const std::optional<std::string>& text) {
    if (!text || *text == "<null>" || *text == "(null)") return {};
    return *text;
}

std::string authorLine(const std::optional<std::string>& author,
                       const std::optional<std::string>& press) {
    const std::string a = shown(author), p = shown(press);
    if (p.empty()) return a;
    if (a.empty()) return p;
    return a + " | " + p;
}

std::string plainDescription(const std::optional<std::string>& description) {
    std::string text = shown(description);
    removeAll(text, "<br>");
    removeAll(text, "&nbsp;");
    return text;
}

// One decimal place; for example, 4 gives "4.0".
std::string scoreText(float score) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(score));
    return buffer;
}

}  // namespace storetext
