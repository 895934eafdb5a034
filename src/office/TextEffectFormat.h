/*
 * Reads a WordArt shape's text, font and effect settings from its TextEffectRecord through R();
 * every getter returns a copy of one record field, and none of them reaches the live document.
 */
#pragma once

#include <string>

#include "office/ModelSource.h"

namespace lv::office {

// The text of a WordArt (Fontwork) shape.
class TextEffectFormat : public ModelObject<snapshot::TextEffectRecord> {
public:
    using ModelObject::ModelObject;
    std::string Text() const { return R().text; }
    std::string FontName() const { return R().fontName; }
    float FontSize() const { return R().fontSize; }
    // These flags stay int32_t rather than bool, so the record's value passes through unchanged.
    int32_t FontBold() const { return R().fontBold; }
    int32_t FontItalic() const { return R().fontItalic; }
    int32_t PresetTextEffect() const { return R().presetTextEffect; }
    int32_t PresetShape() const { return R().presetShape; }
    int32_t Alignment() const { return R().alignment; }
    int32_t KernedPairs() const { return R().kernedPairs; }
    int32_t NormalizedHeight() const { return R().normalizedHeight; }
    int32_t RotatedChars() const { return R().rotatedChars; }
    float Tracking() const { return R().tracking; }
};

}  // namespace lv::office
