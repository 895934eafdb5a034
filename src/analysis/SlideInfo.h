#pragma once

#include <string>
#include <vector>

#include "analysis/ShapeInfo.h"

namespace lv {

struct HeaderFooterInfo {
    std::string Text;   // when visible; of DateAndTime: its fixed text, or the
                        // current one as the office writes it
    int UseFormat = 0;  // DateAndTime only, when visible
    int Format = 0;     // DateAndTime only, when visible: the office's DateTimeFormat
    int Visible = 0;
};

struct HeadersFootersInfo {
    HeaderFooterInfo DateAndTime, Footer, Header, SlideNumber;
    int DisplayOnTitleSlide = 0;
};

// How a slide hands over to the next.
struct TransitionInfo {
    int SoundEffect = 0;  // the Type of its sound effect
    int AdvanceOnClick = 0, AdvanceOnTime = 0;
    float AdvanceTime = 0;  // seconds
    int EntryEffect = 0, LoopSoundUntilNext = 0, Speed = 0;
    // Beyond the object model: the sound movie of the sound the transition plays, empty
    // when it plays none (or its sound could not be used).
    std::string soundMovie;
};

struct HyperlinkInfo {
    std::string Address, EmailSubject, ScreenTip, SubAddress, TextToDisplay;
    int Type = 0;
    int color = 0;  // the hyperlink colour (scheme entry 7) current when the slide was read
};

// A slide, or a slide's notes page (then its notes pages, links, transition, layout and
// print steps stay empty).
struct SlideInfo {
    std::vector<SlideInfo> notesPages;
    std::vector<ShapeInfo> Shapes;
    std::vector<HyperlinkInfo> Hyperlinks;
    TransitionInfo SlideShowTransition;
    int DisplayMasterShapes = 0, FollowMasterBackground = 0;
    int Layout = 0, PrintSteps = 0;
    int SlideID = 0, SlideIndex = 0, SlideNumber = 0;
    std::string Name;
    std::string masterName;
    // Beyond the object model: the slide's own background when it does not follow its
    // master's (read like a master's background), and the footer, date and number as
    // this slide shows them.
    ShapeInfo Background;
    HeadersFootersInfo HeadersFooters;
};

}  // namespace lv
