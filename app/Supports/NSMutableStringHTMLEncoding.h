#pragma once
// Escapes text in place for HTML.

#include <string>

namespace NSMutableStringHTMLEncoding {

// "&", "<", ">" and the double quote become "&amp;", "&lt;", "&gt;", "&quot;".
void escapeHTML(std::string& text);

}  // namespace NSMutableStringHTMLEncoding
