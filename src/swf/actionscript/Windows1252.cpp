/*
 * Maps Unicode characters to Windows-1252 bytes and words the error for characters that have none.
 * Windows1252Byte keeps codes below 0x80 and from 0xA0 to 0xFF as their own byte and rejects
 * U+0080..U+009F. It looks up any other code in the 32-entry table of bytes 0x80..0x9F.
 */
#include "swf/actionscript/Windows1252.h"

#include "platform/Utf8.h"

namespace lv::swf::as {
namespace {

// The characters of bytes 0x80..0x9F; 0 where the byte stands for none.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88..8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98..9F
};

}  // namespace

bool Windows1252Byte(uint32_t code, uint8_t& byte) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        byte = static_cast<uint8_t>(code);
        return true;
    }
    if (code < 0xA0)
        return false;  // C1 controls: their bytes hold other characters
    // Linear search of the table; a match at index 11 gives byte 0x8B. The table's 0 entries never
    // match, because code is at least 0xA0 here.
    for (uint8_t i = 0; i < 32; ++i) {
        if (kHighControls[i] == code) {
            byte = static_cast<uint8_t>(0x80 + i);
            return true;
        }
    }
    return false;
}

std::string NotInWindows1252(uint32_t code, int swfVersion) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string number;
    // Builds hex digits from the least significant end, inserting each at the front, and pads to
    // at least four: 0x41 gives "0041", 0x1F600 gives "1F600", and 0 gives "0000".
    for (uint32_t rest = code; rest != 0 || number.size() < 4; rest >>= 4)
        number.insert(number.begin(), kHex[rest & 15]);
    // Control characters are named by number only.
    std::string name;
    if (code >= 0xA0) {
        name = "'";
        AppendUtf8(name, code);
        name += "' ";
    }
    return "the character " + name + "(U+" + number + ") cannot be stored in a version " +
           std::to_string(swfVersion) +
           " movie; its strings hold only Windows-1252 characters (version " +
           std::to_string(kFirstUtf8Version) + " and later hold any)";
}

}  // namespace lv::swf::as
