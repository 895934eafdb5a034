#pragma once

#include <cstdint>
#include <memory>

#include "office/SlideShowTransition.h"

namespace lv::office {

// A selection of slides; here always the one slide Slides.Range(index) names.
class SlideRange {
public:
    virtual ~SlideRange() = default;

    virtual int32_t Count() = 0;
    virtual std::unique_ptr<office::SlideShowTransition> SlideShowTransition() = 0;
};

}  // namespace lv::office
