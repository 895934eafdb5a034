#pragma once

#include "analysis/ShapeInfo.h"

namespace lv {

// What every layer entry made from one shape carries: the shape's box, its stacking
// order and its build (step and effect when the shape animates, else 0 and 0).
struct ShapeEntryValues {
    float left = 0, top = 0, width = 0, height = 0;
    int order = 0;
    int step = 0;
    int effect = 0;
};

inline ShapeEntryValues EntryValuesOf(const ShapeInfo& shape) {
    ShapeEntryValues values;
    values.left = shape.Left;
    values.top = shape.Top;
    values.width = shape.Width;
    values.height = shape.Height;
    values.order = shape.ZOrderPosition;
    if (shape.AnimationSettings.Animate == -1) {
        values.step = shape.AnimationSettings.AnimationOrder;
        values.effect = shape.AnimationSettings.EntryEffect;
    }
    return values;
}

}  // namespace lv
