/*
 * A read-only view of a shape's recorded shadow: each member returns one field of the shadow
 * record, and ForeColor wraps the nested colour record with the same model.
 */
#pragma once

#include "office/ColorFormat.h"

namespace lv::office {

class ShadowFormat : public ModelObject<snapshot::ShadowRecord> {
public:
    using ModelObject::ModelObject;
    int32_t Visible() const { return R().visible; }
    int32_t Type() const { return R().type; }
    float OffsetX() const { return R().offsetX; }
    float OffsetY() const { return R().offsetY; }
    ColorFormat ForeColor() const { return {model_, &R().foreColor}; }
    float Transparency() const { return R().transparency; }
    int32_t Obscured() const { return R().obscured; }
};

}  // namespace lv::office
