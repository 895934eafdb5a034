#pragma once

#include <cstdint>
#include <string>

namespace lv::swf::as {

// Players read the strings of version 5 (and older) movies in the system code page, which
// Ruffle and western systems take to be Windows-1252; from version 6 they read UTF-8.
constexpr int kFirstUtf8Version = 6;

// The Windows-1252 byte of a Unicode character. Returns false for a character the code
// page cannot hold, including U+0080..U+009F: bytes 0x80..0x9F stand for typographic
// characters (0x81, 0x8D, 0x8F, 0x90 and 0x9D for none).
bool Windows1252Byte(uint32_t code, uint8_t& byte);

// The reason a character cannot be stored in a movie of the given version, naming it:
// "'Ж' (U+0416) cannot be stored in a version 5 movie; ...".
std::string NotInWindows1252(uint32_t code, int swfVersion);

}  // namespace lv::swf::as
