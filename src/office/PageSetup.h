#pragma once

#include "office/ModelSource.h"

namespace lv::office {

// The slide size in points, and the number of the first slide.
class PageSetup {
public:
    explicit PageSetup(ModelPtr model) : model_(std::move(model)) {}
    float SlideWidth() const { return model_->deck.slideWidth; }
    float SlideHeight() const { return model_->deck.slideHeight; }
    int32_t FirstSlideNumber() const { return model_->deck.firstSlideNumber; }
    // msoOrientationHorizontal (1) when the slide is wider than high, else vertical (2).
    int32_t SlideOrientation() const { return SlideWidth() >= SlideHeight() ? 1 : 2; }

private:
    ModelPtr model_;
};

}  // namespace lv::office
