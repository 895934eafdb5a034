/*
 * Builds SWF tag headers and whole tags. WriteTagHeader picks the short or long RECORDHEADER form
 * from the body length, the caller's forceLong and the DefineBits-family rule in NeedsLongHeader.
 * WriteTag writes the header and then appends the body.
 */
#include "swf/Tags.h"

#include "swf/ByteWriter.h"

namespace lv::swf {

// For these codes the long form is used even when forceLong is false.
bool NeedsLongHeader(uint16_t code) {
    switch (code) {
        case Tag::DefineBits:
        case Tag::DefineBitsJPEG2:
        case Tag::DefineBitsJPEG3:
        case Tag::DefineBitsLossless:
        case Tag::DefineBitsLossless2:
            return true;
        default:
            return false;
    }
}

void WriteTagHeader(std::vector<uint8_t>& out, uint16_t code, uint32_t length, bool forceLong) {
    ByteWriter w(out);
    // A length of 0x3F in the six-bit field marks the long form, so the short form holds at most
    // 62. For example, code 12 with length 10 gives 12 << 6 | 10 = 778.
    if (length < 0x3F && !forceLong && !NeedsLongHeader(code)) {
        w.u16(static_cast<uint32_t>(code) << 6 | length);
    } else {
        w.u16(static_cast<uint32_t>(code) << 6 | 0x3F);
        w.u32(length);
    }
}

void WriteTag(std::vector<uint8_t>& out, uint16_t code, const std::vector<uint8_t>& body,
              bool forceLong) {
    // The body size is cast to 32 bits before it is written as the length.
    WriteTagHeader(out, code, static_cast<uint32_t>(body.size()), forceLong);
    out.insert(out.end(), body.begin(), body.end());
}

}  // namespace lv::swf
