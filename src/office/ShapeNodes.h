#pragma once

#include <array>
#include <vector>

#include "office/ModelSource.h"

namespace lv::office {

// One node of a freeform's outline.
class ShapeNode : public ModelObject<snapshot::NodeRecord> {
public:
    using ModelObject::ModelObject;
    int32_t EditingType() const { return R().editingType; }
    int32_t SegmentType() const { return R().segmentType; }
    // The node's x and y on the slide, in points.
    std::array<float, 2> Points() const { return {R().x, R().y}; }
    // Beyond the object model: msoTrue when the node begins another figure of the
    // outline, reached by moving the pen rather than by a segment.
    int32_t StartsFigure() const { return R().startsFigure; }
};

class ShapeNodes {
public:
    ShapeNodes(ModelPtr model, const std::vector<snapshot::NodeRecord>* nodes)
        : model_(std::move(model)), nodes_(nodes) {}
    int32_t Count() const { return static_cast<int32_t>(nodes_->size()); }
    ShapeNode Item(int32_t index) const {
        CheckIndex(index, nodes_->size(), "the nodes");
        return {model_, &(*nodes_)[index - 1]};
    }

private:
    ModelPtr model_;
    const std::vector<snapshot::NodeRecord>* nodes_;
};

}  // namespace lv::office
