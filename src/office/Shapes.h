#pragma once

#include <vector>

#include "office/Shape.h"

namespace lv::office {

// The shapes of a slide, master or notes page (Shapes), or the members of a group or
// a master's background (ShapeRange), in z-order from the back, counted from 1.
class ShapeRange {
public:
    ShapeRange(ModelPtr model, const std::vector<snapshot::ShapeRecord>* shapes)
        : model_(std::move(model)), shapes_(shapes) {}
    int32_t Count() const { return static_cast<int32_t>(shapes_->size()); }
    Shape Item(int32_t index) const {
        CheckIndex(index, shapes_->size(), "the shapes");
        return {model_, &(*shapes_)[index - 1]};
    }

private:
    ModelPtr model_;
    const std::vector<snapshot::ShapeRecord>* shapes_;
};

using Shapes = ShapeRange;

}  // namespace lv::office
