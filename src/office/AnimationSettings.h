#pragma once

#include "office/ColorFormat.h"
#include "office/SoundEffect.h"

namespace lv::office {

// A shape's build, from the slide's animation tree: the shape's first entrance effect
// in the main sequence gives EntryEffect; each animated shape takes the next
// AnimationOrder at that effect.
class AnimationSettings : public ModelObject<snapshot::AnimationRecord> {
public:
    using ModelObject::ModelObject;
    int32_t Animate() const { return R().animate; }
    int32_t AnimationOrder() const { return R().animationOrder; }
    int32_t EntryEffect() const { return R().entryEffect; }
    int32_t AdvanceMode() const { return R().advanceMode; }
    float AdvanceTime() const { return R().advanceTime; }
    int32_t AfterEffect() const { return R().afterEffect; }
    int32_t AnimateBackground() const { return R().animateBackground; }
    int32_t AnimateTextInReverse() const { return R().animateTextInReverse; }
    int32_t ChartUnitEffect() const { return R().chartUnitEffect; }
    int32_t TextLevelEffect() const { return R().textLevelEffect; }
    int32_t TextUnitEffect() const { return R().textUnitEffect; }
    ColorFormat DimColor() const { return {model_, &R().dimColor}; }
    office::SoundEffect SoundEffect() const { return {R().soundType, R().soundName}; }
};

}  // namespace lv::office
