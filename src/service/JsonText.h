#pragma once

#include <string>

namespace lv {

// `text` as a JSON string literal, quotes included: quotation marks, backslashes and
// control characters escaped; bytes that are not UTF-8 become U+FFFD.
std::string JsonString(const std::string& text);

}  // namespace lv
