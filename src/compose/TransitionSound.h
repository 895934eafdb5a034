#pragma once

#include <string>

#include "analysis/SlideInfo.h"

namespace lv {

// The level a transition's sound movie plays at: its own, beside the slide sounds of
// level 10, so that each replaces or stops only its own kind.
constexpr int kTransitionSoundLevel = 11;

// What plays at the transition sound's level while the movie is composed slide by slide.
struct TransitionSoundState {
    bool playing = false;
    bool looping = false;  // until the next transition sound
};

// The script of the first frame of a slide's transition for its sound: its sound movie
// loaded at the level (replacing whatever played there); without a sound, the level
// emptied when a sound that does not loop until the next one still plays there (a
// transition that stops the previous sound empties it in any case); else nothing.
std::string TransitionSoundScript(const TransitionInfo& transition, TransitionSoundState& state);

}  // namespace lv
