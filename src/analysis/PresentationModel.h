#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/ColorInfo.h"
#include "analysis/MasterInfo.h"
#include "analysis/SlideInfo.h"

namespace lv::swf {
class Font;
}

namespace lv {

// One entry of the font registry: a face in one style, with every character drawn in it.
// Filled by the text analysis; font capture sets fontHandle.
struct FontUsage {
    std::string face;  // face name (UTF-8)
    int bold = 0;      // non-zero: bold (0 or -1 in `fonts`, 0 or 1 in the fallback slots)
    int italic = 0;    // non-zero: italic
    std::string text;  // UTF-8 text of all runs in this face and style, duplicates included
    std::vector<uint32_t> codes;                  // bullet codes (low 16 bits: a UTF-16 code unit)
    std::shared_ptr<const swf::Font> fontHandle;  // the movie font, once captured
};

// The Chinese name of SimSun (宋体), the face of the fallback slots.
inline const char* const kFallbackFace = "\xE5\xAE\x8B\xE4\xBD\x93";

struct PageSetupInfo {
    int FirstSlideNumber = 0, NotesOrientation = 0, SlideOrientation = 0;
    float SlideHeight = 0, SlideWidth = 0;  // points
    int SlideSize = 0;
};

struct ShowSettingsInfo {
    ColorInfo PointerColor;
    int StartingSlide = 0, EndingSlide = 0, AdvanceMode = 0, LoopUntilStopped = 0;
    int RangeType = 0, ShowType = 0, ShowWithAnimation = 0, ShowWithNarration = 0;
    std::string SlideShowName;
};

// The in-memory copy of one presentation that the animation-preserving engine works from:
// values as the deck reports them (points, tri-states -1/0/-2, the object model's codes).
// Records are values: copying one copies its nested lists.
struct PresentationModel {
    std::string title;  // the deck's title property, empty when it has none
    // Faces whose names the analysis could not represent: regular, bold, italic, bold
    // italic.
    std::array<FontUsage, 4> fallbackFonts;
    // All other faces, one per face and style, in order of first use.
    std::vector<FontUsage> fonts;
    PageSetupInfo PageSetup;
    ShowSettingsInfo SlideShowSettings;
    MasterInfo TitleMaster;  // Name empty when the deck has no title master
    MasterInfo SlideMaster;
    // Beyond the object model: every other master the slides use, in order of first use
    // (a slide finds its master by masterName).
    std::vector<MasterInfo> masters;
    std::vector<SlideInfo> slides;  // in slide order
};

// Gives the fallback slots their face and styles, with no text and no codes.
inline void InitFallbackFonts(PresentationModel& model) {
    for (int i = 0; i < 4; ++i) {
        model.fallbackFonts[i] = FontUsage{};
        model.fallbackFonts[i].face = kFallbackFace;
        model.fallbackFonts[i].bold = (i == 1 || i == 3) ? 1 : 0;
        model.fallbackFonts[i].italic = (i >= 2) ? 1 : 0;
    }
}

// The master named `name` (the title master, the slide master or another master the
// slides use); nullptr for an empty or unknown name.
inline const MasterInfo* FindMaster(const PresentationModel& model, const std::string& name) {
    if (name.empty())
        return nullptr;
    if (model.TitleMaster.Name == name)
        return &model.TitleMaster;
    if (model.SlideMaster.Name == name)
        return &model.SlideMaster;
    for (const MasterInfo& master : model.masters) {
        if (master.Name == name)
            return &master;
    }
    return nullptr;
}

}  // namespace lv
