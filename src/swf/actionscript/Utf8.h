#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lv::swf::as {

// Appends a Unicode character (not a surrogate, at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, uint32_t code);

// Reads the UTF-8 character at `pos` into `code` and moves `pos` past it. Returns false,
// leaving `pos` unchanged, at the end of the text and where the bytes are not UTF-8: a
// stray continuation byte, a sequence cut short, an overlong form, a surrogate, or a
// value beyond U+10FFFF.
bool NextUtf8(std::string_view text, size_t& pos, uint32_t& code);

}  // namespace lv::swf::as
