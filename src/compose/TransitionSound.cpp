/*
 * Produces the script that starts or stops a transition sound at level 11. TransitionSoundState,
 * carried from slide to slide, records whether a sound plays there and whether it loops.
 */
#include "compose/TransitionSound.h"

#include "compose/SlideEndScript.h"
#include "office/SoundEffect.h"
#include "swf/actionscript/ActionScript.h"

namespace lv {

namespace {

std::string LoadAtLevel(const std::string& address) {
    return "loadMovieNum(" + swf::QuoteActionScriptString(address) + ", " +
           std::to_string(kTransitionSoundLevel) + ");";
}

}  // namespace

std::string TransitionSoundScript(const TransitionInfo& transition, TransitionSoundState& state) {
    if (!transition.soundMovie.empty()) {
        const size_t slash = transition.soundMovie.find_last_of('/');
        const std::string name = slash == std::string::npos
                                     ? transition.soundMovie
                                     : transition.soundMovie.substr(slash + 1);
        state.playing = true;
        state.looping = transition.LoopSoundUntilNext != 0;
        return LoadAtLevel(PercentEncodeFileName(name));
    }
    const bool stops = transition.SoundEffect == office::kSoundEffectStopPrevious;
    // A looping sound outlasts transitions without a sound until one of them stops the previous
    // sound. A non-looping sound is emptied at the next transition without a sound, and the state
    // is reset.
    if (state.playing && (stops || !state.looping)) {
        state = TransitionSoundState{};
        return LoadAtLevel("");  // a load of no address empties the level
    }
    return {};
}

}  // namespace lv
