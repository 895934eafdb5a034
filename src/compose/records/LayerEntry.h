#pragma once

#include <memory>

#include "swf/Character.h"

namespace lv {

// One character ready to be placed on the stage: a shape, text or button of a master or
// a slide, with where it goes and how it builds. Units are points of the slide.
struct LayerEntry {
    std::shared_ptr<const swf::Character> character;
    float x = 0;  // where the character's origin is placed
    float y = 0;
    float left = 0;  // the source shape's box
    float top = 0;
    float width = 0;
    float height = 0;
    int order = 0;    // stacking value: the shape's ZOrderPosition (plus text offsets)
    int step = 0;     // build step: AnimationOrder when the shape animates, else 0
    int substep = 0;  // paragraph index inside the shape's text, 0 for other characters
    int effect = 0;   // the shape's EntryEffect when it animates, else 0
    // Degrees, counter-clockwise on the screen (the display item's rotateTo): rotated text
    // is placed at its shape's angle. 0 for characters drawn already turned.
    float rotation = 0;
};

}  // namespace lv
