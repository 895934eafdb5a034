#pragma once

namespace lv::office {

// How a slide hands over to the next one in a slide show.
class SlideShowTransition {
public:
    virtual ~SlideShowTransition() = default;

    // The automatic advance time in seconds when the slide advances on its own, else 0.
    // An old .ppt's semi-automatic default (advance on click or after 1 s) is no
    // advance time and reads 0.
    virtual float AdvanceTime() = 0;
};

}  // namespace lv::office
