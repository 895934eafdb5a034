// Writes the movies of transitions.test.mjs: a red slide replaced by a green one on a
// blue stage by each transition mechanism, held at a chosen frame by a "stop();" and a
// trace added by this writer, with the share of the stage the green slide must cover at
// that frame (computed here from the transitions' formulas) in cases.json.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EffectTestSupport.h"
#include "MovieWriter.h"
#include "compose/records/DepthPlan.h"
#include "compose/records/MovieComposer.h"
#include "effects/RenderSlideTransition.h"
#include "swf/Movie.h"
#include "swf/MovieClip.h"

namespace {

using lv::player::MovieFolder;
using namespace lv::swf;

enum class Hold { MovieFrame, ClipFrame, End };

struct Case {
    std::string name;
    int effect;
    int W, H;
    Hold hold;
    int frame;
    double share;  // of the stage showing the green slide
};

void WriteCase(const MovieFolder& out, const Case& c) {
    lv::PresentationModel model;
    model.PageSetup.SlideWidth = c.W;
    model.PageSetup.SlideHeight = c.H;
    model.slides.resize(2);
    model.slides[1].SlideShowTransition.EntryEffect = c.effect;
    lv::LayerSet layers;
    layers.slideLayers.resize(2);
    layers.slideLayers[0].entries.push_back(lv::test::MakeRectangleEntry(0, 0, c.W, c.H, 0x0000FF));
    layers.slideLayers[1].entries.push_back(lv::test::MakeRectangleEntry(0, 0, c.W, c.H, 0x00FF00));

    Movie movie = out.newMovie(c.W, c.H, {0, 0, 255, 255});
    lv::MovieComposer composer;
    composer.movie = &movie;
    const Action hold = out.compile(movie, "stop(); trace(\"held\");");
    int start = 0;
    if (c.hold == Hold::MovieFrame)
        composer.beforeMovieFrame = [&](Movie& m, int done) {
            if (done == start + c.frame)
                m.addAction(hold);
        };
    if (c.hold == Hold::ClipFrame)
        composer.beforeClipFrame = [&](MovieClip& clip, int done) {
            if (done == c.frame - 1)
                clip.addAction(hold);
        };
    auto place = [&](int slide) {
        composer.stageItems.clear();
        composer.depths = lv::SlideDepthCounter{};
        const lv::LayerEntry& entry = layers.slideLayers[slide].entries[0];
        DisplayItem* item = movie.add(entry.character);
        item->setDepth(*composer.depths.nextSlideItem());
        composer.stageItems.push_back(item);
    };
    place(0);
    movie.nextFrame();
    start = movie.frameCount();
    lv::RenderSlideTransition(composer, model, layers, 0, 1);
    place(1);
    movie.addAction(hold);
    movie.nextFrame();
    out.save(movie, c.name + ".swf");
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (auto [W, H] : {std::pair<int, int>{720, 540}, std::pair<int, int>{960, 540}}) {
        const std::string size = "-" + std::to_string(W);
        const double area = double(W) * H;
        auto add = [&](std::string name, int effect, Hold hold, int frame, double share) {
            cases.push_back(Case{name + size, effect, W, H, hold, frame, share});
        };
        const int sx = W / 10, sy = H / 10;
        // Cover from the right (1281) and the default (from the left); left-up (1285).
        for (int k : {0, 4, 9}) {
            const double visibleX = W - (W - k * sx);
            add("cover-left-" + std::to_string(k), 1281, Hold::MovieFrame, k, visibleX / W);
            add("cover-default-" + std::to_string(k), 9999, Hold::MovieFrame, k, visibleX / W);
            add("cover-left-up-" + std::to_string(k), 1285, Hold::MovieFrame, k,
                (double(k) * sx) * (double(k) * sy) / area);
            // Uncover: the red copy moves away by k steps.
            add("uncover-left-" + std::to_string(k), 2049, Hold::MovieFrame, k, double(k) * sx / W);
            add("uncover-right-down-" + std::to_string(k), 2056, Hold::MovieFrame, k,
                1 - (W - double(k) * sx) * (H - double(k) * sy) / area);
        }
        add("through-black-4", 258, Hold::MovieFrame, 4, 0);
        // Box in: the red copy inside a centred box of (10 − k)/10 of the stage.
        for (int k : {0, 4, 8})
            add("box-in-" + std::to_string(k), 3074, Hold::MovieFrame, k,
                1 - (10.0 - k) / 10 * (10.0 - k) / 10);
        // Split in (3588): the red band of (10 − f)/10 of the width.
        for (int k : {0, 4, 8})
            add("split-in-" + std::to_string(k), 3588, Hold::MovieFrame, k, k / 10.0);
        // Every mechanism ends on the green slide alone (on the wide stage, those whose
        // geometry depends on the stage's shape).
        const std::vector<int> all = {0,    258,  1281, 2049, 769,  770,  3073, 3074, 1025,
                                      1026, 2817, 2818, 2819, 2820, 3585, 3587, 3586, 3588,
                                      2565, 2566, 2567, 2568, 1537, 2305, 2306, 4000};
        const std::vector<int> wide = {1285, 2056, 3074, 3588, 2566, 1537, 2306, 1026};
        for (int value : W == 720 ? all : wide)
            add("end-" + std::to_string(value), value, Hold::End, 0, 1);
    }
    return cases;
}

}  // namespace

int main(int argc, char** argv) {
    return lv::player::RunMovieWriter(argc, argv, [](MovieFolder& out) {
        std::string json = "[";
        bool first = true;
        for (const Case& c : Cases()) {
            WriteCase(out, c);
            char line[200];
            std::snprintf(line, sizeof line,
                          "%s{\"name\": \"%s\", \"W\": %d, \"H\": %d, \"share\": %.6f}",
                          first ? "" : ",\n ", c.name.c_str(), c.W, c.H, c.share);
            json += line;
            first = false;
        }
        json += "]\n";
        out.writeFile("cases.json", std::vector<uint8_t>(json.begin(), json.end()));
    });
}
