#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "office/SlideShowTransition.h"

namespace lv::office {

// A selection of slides; here always the one slide Slides.Range(index) names.
class SlideRange {
public:
    virtual ~SlideRange() = default;

    virtual int32_t Count() = 0;
    virtual std::unique_ptr<office::SlideShowTransition> SlideShowTransition() = 0;

    // Draws the slide as the office shows it into the picture file `fileName`, exactly
    // `scaleWidth` x `scaleHeight` pixels, the slide stretched to that size whatever its
    // aspect ratio. `filterName` names the format; "PNG" is the one supported (others
    // throw InvalidArgument). The file appears complete or not at all.
    virtual void Export(const std::string& fileName, const std::string& filterName,
                        int32_t scaleWidth, int32_t scaleHeight) = 0;
};

}  // namespace lv::office
