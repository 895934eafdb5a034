/*
 * Read-only view of a shape's fill record in the deck snapshot. Each accessor returns one field of
 * the record it points at. ForeColor and BackColor wrap the nested colour records and share the
 * same model pointer, which keeps the snapshot alive.
 */
#pragma once

#include "office/ColorFormat.h"

namespace lv::office {

class FillFormat : public ModelObject<snapshot::FillRecord> {
public:
    using ModelObject::ModelObject;
    int32_t Type() const { return R().type; }
    int32_t Visible() const { return R().visible; }
    float Transparency() const { return R().transparency; }
    // The ColorFormat points into this record, so it stays valid as long as the model does.
    ColorFormat ForeColor() const { return {model_, &R().foreColor}; }
    ColorFormat BackColor() const { return {model_, &R().backColor}; }
    int32_t GradientColorType() const { return R().gradientColorType; }
    float GradientDegree() const { return R().gradientDegree; }
    int32_t GradientStyle() const { return R().gradientStyle; }
    int32_t GradientVariant() const { return R().gradientVariant; }
    int32_t PresetGradientType() const { return R().presetGradientType; }
    int32_t Pattern() const { return R().pattern; }
    int32_t TextureType() const { return R().textureType; }
    int32_t PresetTexture() const { return R().presetTexture; }
};

}  // namespace lv::office
