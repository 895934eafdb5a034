/*
 * Read-only view of a shape's line record in the deck snapshot: weight, dash, style, pattern,
 * transparency and both arrowheads. Each accessor returns one field of the record it points at.
 * The two colours are wrapped as ColorFormat objects over the nested records.
 */
#pragma once

#include "office/ColorFormat.h"

namespace lv::office {

class LineFormat : public ModelObject<snapshot::LineRecord> {
public:
    using ModelObject::ModelObject;
    int32_t Visible() const { return R().visible; }
    float Weight() const { return R().weight; }
    // The ColorFormat shares this object's model, so the snapshot stays alive while the
    // ColorFormat is used.
    ColorFormat ForeColor() const { return {model_, &R().foreColor}; }
    ColorFormat BackColor() const { return {model_, &R().backColor}; }
    int32_t DashStyle() const { return R().dashStyle; }
    int32_t Style() const { return R().style; }
    float Transparency() const { return R().transparency; }
    int32_t Pattern() const { return R().pattern; }
    int32_t BeginArrowheadStyle() const { return R().beginArrowheadStyle; }
    int32_t BeginArrowheadLength() const { return R().beginArrowheadLength; }
    int32_t BeginArrowheadWidth() const { return R().beginArrowheadWidth; }
    int32_t EndArrowheadStyle() const { return R().endArrowheadStyle; }
    int32_t EndArrowheadLength() const { return R().endArrowheadLength; }
    int32_t EndArrowheadWidth() const { return R().endArrowheadWidth; }
};

}  // namespace lv::office
