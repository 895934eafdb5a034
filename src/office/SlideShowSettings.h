#pragma once

#include "office/ModelSource.h"

namespace lv::office {

// How the deck is shown. LibreOffice has no pointer colour: PointerColor is black.
class SlideShowSettings : public ModelObject<snapshot::SlideShowSettingsRecord> {
public:
    using ModelObject::ModelObject;
    int32_t StartingSlide() const { return R().startingSlide; }
    int32_t EndingSlide() const { return R().endingSlide; }
    int32_t LoopUntilStopped() const { return R().loopUntilStopped; }
    int32_t AdvanceMode() const { return R().advanceMode; }
    int32_t RangeType() const { return R().rangeType; }
    int32_t ShowType() const { return R().showType; }
    uint32_t PointerColor() const { return 0; }
};

}  // namespace lv::office
