#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A small SWF reader written for these tests from the file format specification, apart
// from the library that writes the movies, so that the tests see what a player sees.
namespace lv::test {

struct SwfRect {
    int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;  // twips
};

// One decoded action record: its code, and for Push the pushed values as text
// ("s:text", "i:42", "d:2000", "b:1", "r:1", "null", "undefined", "c:3" for constants).
struct SwfAction {
    uint8_t code = 0;
    std::vector<std::string> pushed;
    std::vector<std::string> constants;  // ConstantPool entries
};

struct SwfClipAction {
    uint32_t events = 0;
    std::vector<uint8_t> actions;
};

// A PlaceObject2 record.
struct SwfPlacement {
    int frame = 0;  // 0-based frame of the timeline it is in
    int depth = 0;
    bool move = false;
    bool hasCharacter = false;
    uint16_t characterId = 0;
    bool hasMatrix = false;
    double tx = 0, ty = 0;  // pixels
    double scaleX = 1, scaleY = 1;
    double rotateSkew0 = 0, rotateSkew1 = 0;  // the matrix's b and c
    int clipDepth = 0;                        // 0: not a mask
    std::vector<SwfClipAction> clipActions;
};

struct SwfRemoval {
    int frame = 0;
    int depth = 0;
};

struct SwfButtonAction {
    uint16_t condition = 0;
    std::vector<uint8_t> actions;
};

struct SwfButtonRecord {
    uint8_t states = 0;
    uint16_t characterId = 0;
};

struct SwfButton {
    uint16_t id = 0;
    std::vector<SwfButtonRecord> records;
    std::vector<SwfButtonAction> actions;
};

struct SwfTag {
    uint16_t code = 0;
    std::vector<uint8_t> body;
};

// One timeline: the movie's, or a sprite's.
struct SwfTimeline {
    int frameCount = 0;  // ShowFrame tags seen
    std::vector<SwfTag> tags;
    std::vector<SwfPlacement> placements;
    std::vector<SwfRemoval> removals;
    std::vector<std::vector<uint8_t>> frameActions;  // DoAction bodies, by frame
    std::vector<int> frameActionFrames;
};

struct SwfSprite {
    uint16_t id = 0;
    int declaredFrames = 0;
    SwfTimeline timeline;
};

struct SwfMovie {
    std::string signature;
    int version = 0;
    uint32_t fileLength = 0;
    SwfRect stage;
    uint16_t rateRaw = 0;  // 8.8 fixed point
    int headerFrameCount = 0;
    bool hasBackground = false;
    uint8_t background[3] = {0, 0, 0};
    SwfTimeline timeline;
    std::vector<SwfSprite> sprites;
    std::vector<SwfButton> buttons;
    std::vector<uint16_t> jpegIds;  // DefineBitsJPEG2 ids
    // DefineShape, DefineShape2 and DefineShape3: id and bounds.
    std::vector<std::pair<uint16_t, SwfRect>> shapeBounds;
    bool endTagLast = false;
};

// Parses a whole uncompressed movie; throws std::runtime_error on malformed input.
SwfMovie ParseSwf(const std::vector<uint8_t>& bytes);

// Decodes action records up to ActionEnd or the end of the bytes.
std::vector<SwfAction> DecodeActions(const std::vector<uint8_t>& bytes);

// Every pushed value and constant of an action list, for "does the script mention X".
std::vector<std::string> ActionWords(const std::vector<uint8_t>& bytes);

}  // namespace lv::test
