#pragma once

#include <cstdint>
#include <memory>

#include "office/Slide.h"
#include "office/SlideRange.h"

namespace lv::office {

// The slides of a presentation, hidden ones included, counted from 1.
class Slides {
public:
    virtual ~Slides() = default;

    virtual int32_t Count() = 0;
    // The slide at `index` (1 .. Count) as a range; other indexes throw BadIndex.
    virtual std::unique_ptr<SlideRange> Range(int32_t index) = 0;
    // The slide at `index` with everything on it, read from the deck's snapshot (taken
    // on the first call); other indexes throw BadIndex. Backends without an object model
    // throw.
    virtual Slide Item(int32_t index);
};

}  // namespace lv::office
