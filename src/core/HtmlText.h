#pragma once

#include <string>

namespace lv {

// Turns a file name or path into a relative URL path: every byte outside the
// unreserved set (A-Z a-z 0-9 - . _ ~) and "/" becomes %XX, so spaces, "#", "%",
// "?", quotes and non-ASCII letters in a deck's name still load. "deck.swf" stays.
std::string PercentEncodeUrlPath(const std::string& path);

// Decodes every %XX of `text` into `out`; false when an escape is malformed (not two
// hexadecimal digits). Any byte may come out, NUL included: the caller checks what it
// allows.
bool PercentDecode(const std::string& text, std::string& out);

// Escapes &, <, >, " and ' for use in HTML text and double-quoted attributes.
std::string EscapeHtml(const std::string& text);

}  // namespace lv
