/*
 * Exposes a shape's text frame settings from the ShapeRecord's textFrame record. Ruler and
 * TextRange receive the same model pointer, alongside pointers into the shape's records.
 */
#pragma once

#include "office/Ruler.h"
#include "office/TextRange.h"

namespace lv::office {

class TextFrame {
public:
    TextFrame(ModelPtr model, const snapshot::ShapeRecord* shape)
        : model_(std::move(model)), shape_(shape) {}
    int32_t HasText() const { return F().hasText; }
    float MarginLeft() const { return F().marginLeft; }
    float MarginRight() const { return F().marginRight; }
    float MarginTop() const { return F().marginTop; }
    float MarginBottom() const { return F().marginBottom; }
    int32_t AutoSize() const { return F().autoSize; }
    int32_t WordWrap() const { return F().wordWrap; }
    int32_t HorizontalAnchor() const { return F().horizontalAnchor; }
    int32_t VerticalAnchor() const { return F().verticalAnchor; }
    int32_t Orientation() const { return F().orientation; }
    office::Ruler Ruler() const { return {model_, &F()}; }
    office::TextRange TextRange() const;

private:
    // Every getter reaches the frame through the shape pointer, so a TextFrame holds no copy of
    // the record; Ruler gets the address of that same record.
    const snapshot::TextFrameRecord& F() const { return shape_->textFrame; }
    ModelPtr model_;
    const snapshot::ShapeRecord* shape_;
};

}  // namespace lv::office
