#pragma once

#include <memory>

#include "analysis/ShapeInfo.h"
#include "compose/ShapeEntryValues.h"
#include "compose/records/LayerEntry.h"
#include "swf/Character.h"

namespace lv {

// The entry of a character drawn for `shape`, its origin placed at (x, y): the shape's
// box, order and build, substep 0.
inline LayerEntry MakeShapeEntry(const ShapeInfo& shape,
                                 std::shared_ptr<const swf::Character> character, float x,
                                 float y) {
    const ShapeEntryValues values = EntryValuesOf(shape);
    LayerEntry entry;
    entry.character = std::move(character);
    entry.x = x;
    entry.y = y;
    entry.left = values.left;
    entry.top = values.top;
    entry.width = values.width;
    entry.height = values.height;
    entry.order = values.order;
    entry.step = values.step;
    entry.effect = values.effect;
    return entry;
}

}  // namespace lv
