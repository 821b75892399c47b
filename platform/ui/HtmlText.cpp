/*
 * Turns HTML into readable text without a parser. plainText scans tags, drops the bodies of
 * script, style and title, turns block tags into newlines, then decodes entities and folds
 * whitespace; title takes the text between the first title tags. Tags are matched in a lower-cased
 * copy of the same length, so its indices apply to the original.
 */
#include "platform/ui/HtmlText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace ui {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Zero, values past 0x10FFFF and surrogates become U+FFFD; 0xE9 encodes as the two bytes C3 A9.
void appendUtf8(std::string& out, unsigned long cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isBlockTag(const std::string& name) {
    static const char* blocks[] = {"br", "p",  "div", "li", "tr", "h1",    "h2",   "h3",
                                   "h4", "h5", "h6",  "ul", "ol", "table", "form", "title"};
    return std::any_of(std::begin(blocks), std::end(blocks),
                       [&](const char* b) { return name == b; });
}

}  // namespace

std::string HtmlText::decodeEntities(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const std::size_t end = text.find(';', i);
        // Without a ';' within 10 characters the '&' is kept and the rest is copied as plain text.
        if (end == std::string_view::npos || end - i > 10) {
            out += '&';
            continue;
        }
        const std::string name(text.substr(i + 1, end - i - 1));
        if (name == "amp")
            out += '&';
        else if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (name == "nbsp")
            out += ' ';
        else if (name.size() > 1 && name[0] == '#') {
            // Both "&#65;" and "&#x41;" give 'A'; digits that do not parse give 0, which becomes
            // U+FFFD.
            const bool hex = name[1] == 'x' || name[1] == 'X';
            appendUtf8(out, std::strtoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10));
        } else {
            // An unknown name keeps the '&', and the name and ';' are copied by the following
            // passes.
            out += '&';
            continue;
        }
        // Resumes after the ';'.
        i = end;
    }
    return out;
}

std::string HtmlText::title(std::string_view html) {
    const std::string low = lower(html);
    const std::size_t open = low.find("<title");
    if (open == std::string::npos) return {};
    const std::size_t start = low.find('>', open);
    // A missing '>' makes this search fail as well, so one check covers both.
    const std::size_t end = low.find("</title", start);
    if (start == std::string::npos || end == std::string::npos) return {};
    return decodeEntities(html.substr(start + 1, end - start - 1));
}

std::string HtmlText::plainText(std::string_view html) {
    const std::string low = lower(html);
    std::string raw;
    std::size_t i = 0;
    while (i < html.size()) {
        if (html[i] != '<') {
            raw += html[i++];
            continue;
        }
        const std::size_t close = html.find('>', i);
        // An unclosed '<' ends the scan, and the rest of the page is dropped.
        if (close == std::string_view::npos) break;
        std::size_t n = i + 1;
        if (n < html.size() && html[n] == '/') ++n;
        std::size_t e = n;
        while (e < close && std::isalnum(static_cast<unsigned char>(html[e]))) ++e;
        const std::string name = low.substr(n, e - n);
        std::size_t next = close + 1;
        // Scripts, styles and the title's own text are not page text.
        if (html[i + 1] != '/' && (name == "script" || name == "style" || name == "title")) {
            const std::size_t end = low.find("</" + name, close);
            next = end == std::string::npos ? html.size() : low.find('>', end) + 1;
            // A closing tag with no '>' makes find return npos, and npos + 1 wraps to 0.
            if (next == 0) next = html.size();
        }
        // Opening and closing block tags both break the line.
        if (isBlockTag(name)) raw += '\n';
        i = next;
    }
    const std::string decoded = decodeEntities(raw);
    std::string out;
    bool blank = false;
    // Folding: blanks before a newline are trimmed, at most one empty line is kept, blank runs
    // become one space, and lines start without blanks, so "a \n\n\n b" becomes "a\n\nb".
    for (char c : decoded) {
        if (c == '\n') {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            if (!out.empty() && (out.size() < 2 || out.substr(out.size() - 2) != "\n\n"))
                out += '\n';
            blank = false;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !out.empty() && out.back() != '\n';
        } else {
            if (blank) out += ' ';
            blank = false;
            out += c;
        }
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

}  // namespace ui
