#pragma once

#include <cstdint>

#include "office/SoundEffect.h"

namespace lv::office {

// How a slide hands over to the next one in a slide show.
class SlideShowTransition {
public:
    virtual ~SlideShowTransition() = default;

    // The automatic advance time in seconds when the slide advances on its own, else 0.
    // An old .ppt's semi-automatic default (advance on click or after 1 s) is no
    // advance time and reads 0.
    virtual float AdvanceTime() = 0;

    // The members below come from the deck's object model; backends without one (wrappers
    // in tests) throw.
    // The transition's PpEntryEffect code, from LibreOffice's transition type, subtype
    // and direction (0 for none; a .ppt's cut reads 0 too, as LibreOffice keeps none).
    virtual int32_t EntryEffect();
    // PpTransitionSpeed: 1 slow, 2 medium, 3 fast.
    virtual int32_t Speed();
    virtual int32_t AdvanceOnClick();
    virtual int32_t AdvanceOnTime();
    virtual int32_t Hidden();
    virtual int32_t LoopSoundUntilNext();
    virtual office::SoundEffect SoundEffect();
};

// A transition read once into a record, as the snapshot and the fake hold it.
class RecordedTransition : public SlideShowTransition {
public:
    explicit RecordedTransition(const snapshot::TransitionRecord& record) : r_(record) {}
    float AdvanceTime() override { return r_.advanceOnTime == -1 ? r_.advanceTime : 0.0f; }
    int32_t EntryEffect() override { return r_.entryEffect; }
    int32_t Speed() override { return r_.speed; }
    int32_t AdvanceOnClick() override { return r_.advanceOnClick; }
    int32_t AdvanceOnTime() override { return r_.advanceOnTime; }
    int32_t Hidden() override { return r_.hidden; }
    int32_t LoopSoundUntilNext() override { return r_.loopSoundUntilNext; }
    office::SoundEffect SoundEffect() override { return {r_.soundType, r_.soundName}; }

private:
    snapshot::TransitionRecord r_;
};

}  // namespace lv::office
