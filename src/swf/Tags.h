#pragma once

#include <cstdint>
#include <vector>

namespace lv::swf {

// Tag codes (SWF file format specification, version 19).
namespace Tag {
constexpr uint16_t End = 0;
constexpr uint16_t ShowFrame = 1;
constexpr uint16_t DefineShape = 2;
constexpr uint16_t PlaceObject = 4;
constexpr uint16_t RemoveObject = 5;
constexpr uint16_t DefineBits = 6;
constexpr uint16_t DefineButton = 7;
constexpr uint16_t JPEGTables = 8;
constexpr uint16_t SetBackgroundColor = 9;
constexpr uint16_t DefineFont = 10;
constexpr uint16_t DefineText = 11;
constexpr uint16_t DoAction = 12;
constexpr uint16_t DefineFontInfo = 13;
constexpr uint16_t DefineSound = 14;
constexpr uint16_t StartSound = 15;
constexpr uint16_t SoundStreamHead = 18;
constexpr uint16_t SoundStreamBlock = 19;
constexpr uint16_t DefineBitsLossless = 20;
constexpr uint16_t DefineBitsJPEG2 = 21;
constexpr uint16_t DefineShape2 = 22;
constexpr uint16_t PlaceObject2 = 26;
constexpr uint16_t RemoveObject2 = 28;
constexpr uint16_t DefineShape3 = 32;
constexpr uint16_t DefineText2 = 33;
constexpr uint16_t DefineButton2 = 34;
constexpr uint16_t DefineBitsJPEG3 = 35;
constexpr uint16_t DefineBitsLossless2 = 36;
constexpr uint16_t DefineEditText = 37;
constexpr uint16_t DefineSprite = 39;
constexpr uint16_t FrameLabel = 43;
constexpr uint16_t SoundStreamHead2 = 45;
constexpr uint16_t DefineFont2 = 48;
constexpr uint16_t FileAttributes = 69;
}  // namespace Tag

// Appends a RECORDHEADER: the short form (code << 6 | length) for lengths up to 62,
// the long form (code << 6 | 0x3F, then UI32 length) for 63 and more, or always when
// `forceLong` (players expect it for the DefineBits* tags).
void WriteTagHeader(std::vector<uint8_t>& out, uint16_t code, uint32_t length,
                    bool forceLong = false);
// Header and body.
void WriteTag(std::vector<uint8_t>& out, uint16_t code, const std::vector<uint8_t>& body,
              bool forceLong = false);
// Whether a tag code must always use the long header form.
bool NeedsLongHeader(uint16_t code);

}  // namespace lv::swf
