#pragma once

#include <memory>
#include <set>
#include <string>

#include "analysis/ShapeInfo.h"
#include "compose/ShapeEntryValues.h"
#include "compose/records/CompositionLayer.h"
#include "compose/records/MovieComposer.h"
#include "swf/Character.h"

namespace lv {

// Stacking orders of the characters of a text, as offsets or bases.
namespace TextOrder {
constexpr int Bullet = 3000;  // added to the shape's order
}  // namespace TextOrder

// What the paragraphs of one text frame share while they are composed.
struct TextFrameComposition {
    MovieComposer& composer;
    const ShapeInfo& shape;
    CompositionLayer& layer;
    ShapeEntryValues values;
    std::set<std::string> reported;  // warnings already given for this frame

    // Appends an entry with the shape's values, the paragraph's substep (ParagraphSubsteps),
    // and the given character, place, order and rotation.
    void add(std::shared_ptr<const swf::Character> character, float x, float y, int order,
             int substep, float rotation);
    // Gives a warning naming the slide (or the master) once per frame.
    void warn(const std::string& text);
};

// Composes the runs of `paragraph`, which enters on `substep` of its shape's build:
// for every run, in order, the click area of its link, then its text, each glyph where
// the layout put it, in its colour and transparency, with its underline and strike-out as
// the office draws them (a link's text too: the office gives it no look of its own). Tabs
// and line breaks are drawn as spaces. Returns true.
bool ComposeParagraphRuns(TextFrameComposition& frame, const ParagraphInfo& paragraph, int substep);

}  // namespace lv
