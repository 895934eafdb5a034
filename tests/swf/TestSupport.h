#pragma once

// Helpers shared by the SWF library's tests: in-memory JPEG and PNG pictures, and
// decoders for the records the tests look into.

#include <cstdint>
#include <string>
#include <vector>

#include "SwfReader.h"
#include "TestEnvironment.h"

namespace lv::swf::test {

using ::lv::test::MakeTempDir;
using ::lv::test::ReadFile;
using ::lv::test::WriteFile;

// A baseline JPEG (libjpeg) of width × height, a colour gradient.
std::vector<uint8_t> MakeJpeg(int width, int height, int quality = 75, uint8_t seed = 0);

// Writes a PNG with libpng. `pixels` holds rows of samples as the colour type and bit
// depth give them (16-bit samples big-endian); palette and trns as libpng takes them.
struct PngSpec {
    int width = 1, height = 1;
    int bitDepth = 8;
    int colorType = 6;  // PNG_COLOR_TYPE_RGBA
    bool interlaced = false;
    std::vector<uint8_t> pixels;   // packed rows
    std::vector<uint8_t> palette;  // r, g, b triples
    std::vector<uint8_t> trns;     // palette alphas, or one grey / RGB value (16-bit each)
};
void WritePng(const std::string& path, const PngSpec& spec);

// Inflates zlib data.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& data);

// Decoded SHAPERECORDs, in twips.
struct DecodedRecord {
    enum Kind { Style, Straight, Curved, End } kind = End;
    bool general = false, vertical = false;  // straight edges
    int numBits = 0;                         // edges: NumBits + 2
    bool hasMove = false, hasFill0 = false, hasFill1 = false, hasLine = false;
    int32_t moveX = 0, moveY = 0;
    uint32_t fill0 = 0, fill1 = 0, line = 0;
    int32_t dx = 0, dy = 0, ax = 0, ay = 0;
};
// Reads NumFillBits/NumLineBits and the records up to the end record.
std::vector<DecodedRecord> DecodeShapeRecords(BitReader& r);

// A DefineShape/2/3 body, decoded.
struct DecodedShape {
    uint16_t id = 0;
    Rect bounds{};
    struct Fill {
        uint8_t type = 0;
        uint8_t r = 0, g = 0, b = 0, a = 255;
        uint16_t bitmapId = 0;
        MatrixFields matrix;
    };
    std::vector<Fill> fills;
    struct Line {
        uint16_t width = 0;
        uint8_t r = 0, g = 0, b = 0, a = 255;
    };
    std::vector<Line> lines;
    std::vector<DecodedRecord> records;
};
DecodedShape DecodeShape(const TagInfo& tag);

// A PlaceObject2 body, decoded.
struct DecodedPlace {
    bool move = false, hasCharacter = false, hasMatrix = false, hasName = false,
         hasClipDepth = false, hasClipActions = false;
    uint16_t depth = 0, characterId = 0, clipDepth = 0;
    MatrixFields matrix;
    std::string name;
    uint32_t allEvents = 0;
    struct ClipAction {
        uint32_t events = 0;
        std::vector<uint8_t> actions;  // with the ActionEndFlag
    };
    std::vector<ClipAction> clipActions;
};
DecodedPlace DecodePlace(const TagInfo& tag, int version);

// The tags of the frames: frames[i] holds the tags of frame i (before its ShowFrame);
// the last element holds the tags after the last ShowFrame (End excluded).
std::vector<std::vector<const TagInfo*>> SplitFrames(const std::vector<TagInfo>& tags);

}  // namespace lv::swf::test
