#pragma once

#include <memory>
#include <vector>

#include "swf/Action.h"
#include "swf/Character.h"
#include "swf/DisplayItem.h"

namespace lv::swf {

class Timeline;

// A movie clip (DefineSprite): a character with a timeline of its own. Clips nest.
// A movie defines a clip, with the characters it places, when the clip is first added
// to it; what the clip holds then is its frames emitted so far (nextFrame), so finish a
// clip before adding it. Changes after the last nextFrame are not part of the clip.
class MovieClip : public Character {
public:
    MovieClip();
    ~MovieClip() override;

    // Places `character` in the clip's open frame; the item's depth is the clip's next
    // running placement number (1, 2, ...).
    DisplayItem* add(std::shared_ptr<const Character> character);
    void remove(DisplayItem* item);
    // A frame action (DoAction) for the open frame.
    void addAction(const Action& action);
    // Completes the open frame.
    void nextFrame();
    // Frames emitted so far.
    int frameCount() const;

    void dependencies(std::vector<std::shared_ptr<const Character>>& out) const override;
    void define(DefinitionContext& context, uint16_t id) const override;

    struct Data;

private:
    std::unique_ptr<Timeline> timeline_;
    std::unique_ptr<Data> data_;
};

}  // namespace lv::swf
