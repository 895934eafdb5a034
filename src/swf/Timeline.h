#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "swf/Character.h"
#include "swf/DisplayItem.h"
#include "swf/Matrix.h"

namespace lv::swf {

// One control record of a completed frame, before character ids are known.
struct FrameOp {
    enum Kind { Remove, Place, Move, Action, RawTag } kind = Place;
    int depth = 0;
    std::shared_ptr<const Character> character;                          // Place
    Matrix matrix;                                                       // Place, Move
    int clipDepth = 0;                                                   // Place
    std::string name;                                                    // Place
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> clipActions;  // Place
    uint16_t tagCode = 0;                                                // RawTag
    std::vector<uint8_t> bytes;  // Action records, RawTag body
};

struct Frame {
    std::vector<FrameOp> ops;
};

// The display list and open frame of a movie or a movie clip (library side).
class Timeline {
public:
    // `report(isError, text)`: where problems with items go.
    explicit Timeline(std::function<void(bool, const std::string&)> report);
    ~Timeline();

    DisplayItem* add(std::shared_ptr<const Character> character);
    void addAction(std::vector<uint8_t> records);
    void addRawTag(uint16_t code, std::vector<uint8_t> body);
    // Whether the open frame holds anything (changes, actions, tags).
    bool openFrameHasContent() const;
    // Completes the open frame and returns its records in the order they are written:
    // removals, placements, moves, raw tags, actions.
    Frame closeFrame();
    // Items added so far, in order (the owner reports on them or marks them invalid).
    const std::vector<std::unique_ptr<DisplayItem>>& items() const { return items_; }
    void invalidate(DisplayItem* item) { item->valid_ = false; }

    // Called by DisplayItem.
    void report(bool isError, const std::string& text) { report_(isError, text); }

private:
    std::function<void(bool, const std::string&)> report_;
    std::vector<std::unique_ptr<DisplayItem>> items_;
    std::vector<DisplayItem*> live_;                  // items that may still need records
    std::unordered_map<int, DisplayItem*> occupied_;  // depth -> the item placed there
    int nextDepth_ = 1;
    std::vector<std::vector<uint8_t>> actions_;
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> rawTags_;
    friend class DisplayItem;
};

// Encodes a frame's records as tags (ending with ShowFrame). `idOf` gives the character
// ids; a placement whose character has no id is skipped.
void EncodeFrame(const Frame& frame, int version,
                 const std::function<uint16_t(const Character&)>& idOf,
                 const std::function<void(bool, const std::string&)>& report,
                 std::vector<uint8_t>& out);

}  // namespace lv::swf
