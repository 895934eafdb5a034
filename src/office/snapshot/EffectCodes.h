#pragma once

#include <cstdint>
#include <string>

namespace lv::office::snapshot {

// LibreOffice's animation and transition states mapped to the object model's
// PpEntryEffect codes. Each state maps to the code that LibreOffice's own PowerPoint 97
// importer turns into that state, so a .ppt gives back the code it stores.

// An entrance effect of the animation tree: its preset and sub-type, the duration of
// its effect (for flash-once's speed), and, for effects without a preset, the
// transition filter it runs (type, subtype, direction; type 0 when none).
struct EntranceEffect {
    std::string presetId, presetSubType;
    double duration = -1;
    int32_t filterType = 0, filterSubtype = 0;
    bool filterForward = true;
};
int32_t EntranceCode(const EntranceEffect& effect);

// A page's transition (TransitionType, TransitionSubtype, TransitionDirection). `ooxml`:
// the deck was read by the OOXML filter, which swaps left and right for cover,
// uncover and push.
int32_t TransitionCode(int32_t type, int32_t subtype, bool forward, bool ooxml);

}  // namespace lv::office::snapshot
