#pragma once

// Test layers and movies for the build effects, and a replay of a movie's display list
// from what an independent SWF reader finds in the file.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "SwfReader.h"
#include "compose/records/CompositionLayer.h"
#include "compose/records/MovieComposer.h"

namespace lv::test {

// The step's box in points.
struct Box {
    double a = 0, b = 0, c = 0, d = 0;
};

// A step of three entries: a picture (a bitmap-filled 120 × 90 rectangle), a text run in
// a captured font, and a plain shape, all inside `box`.
CompositionLayer MakeStepLayer(const Box& box);
// One solid rectangle entry of w × h at (x, y), of colour 0x00BBGGRR.
LayerEntry MakeRectangleEntry(double x, double y, double w, double h, uint32_t color);

// What a step movie holds: the movie's frames before the effect (1: the static slide)
// and after it, the bytes, and the step's items as placed.
struct StepMovie {
    std::vector<uint8_t> bytes;
    int framesBeforeEffect = 0;
    int framesAfterEffect = 0;  // frames completed once the effect returned
    int errors = 0;             // the movie's error count
    std::vector<int> stepDepths;
};

// Builds the movie a slide with one build step gives: a static item, then the step's
// items placed as the slide placement does (slide-item depths, "stop();"), the effect,
// and the frame that shows the step ("stop();"). `hooks` may hold frames.
StepMovie RenderStepMovie(int effect, const CompositionLayer& layer, const Box& box, int W, int H,
                          const MovieComposer* hooks = nullptr);

// One item on a display list, with its matrix (x' = a·x + c·y + tx, y' = b·x + d·y + ty).
struct ShownItem {
    uint16_t character = 0;
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    int clipDepth = 0;
};
using DisplayList = std::map<int, ShownItem>;

// The display list at the end of every frame of a timeline.
std::vector<DisplayList> Replay(const SwfTimeline& timeline);

const SwfSprite* FindSprite(const SwfMovie& movie, uint16_t id);
SwfRect ShapeBounds(const SwfMovie& movie, uint16_t id);

}  // namespace lv::test

namespace lv::test {

// A deck as the slide placement will write it: `slides` slides, each with `masterEntries`
// master items and `entries` slide items, of which all but the first ten enter in build
// steps of five, the steps taking the build values in turn (starting at `firstEffect`
// in the table). Before each slide the previous slide's items leave the stage. Returns
// false when the depth plan refused a slide.
bool WriteTestDeck(swf::Movie& movie, MovieComposer& composer, int slides, int masterEntries,
                   int entries, int firstEffect = 0, int W = 720, int H = 540);

}  // namespace lv::test
