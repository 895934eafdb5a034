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

// A rectangle in stage units, as a mechanism's table places its mask pieces.
struct Rect {
    double x, y, w, h;
};

// The share of a W × H stage that a union of rectangles covers, counted on the pixel
// grid (a pixel counts when its centre lies inside a rectangle).
double Covered(const std::vector<Rect>& rects, int W, int H) {
    std::vector<char> grid(static_cast<size_t>(W) * H, 0);
    for (const Rect& r : rects) {
        const int x0 = std::max(0, static_cast<int>(std::ceil(r.x - 0.5)));
        const int x1 = std::min(W, static_cast<int>(std::ceil(r.x + r.w - 0.5)));
        const int y0 = std::max(0, static_cast<int>(std::ceil(r.y - 0.5)));
        const int y1 = std::min(H, static_cast<int>(std::ceil(r.y + r.h - 0.5)));
        for (int y = y0; y < y1; ++y)
            std::fill(grid.begin() + static_cast<long>(y) * W + x0,
                      grid.begin() + static_cast<long>(y) * W + std::max(x0, x1), 1);
    }
    return static_cast<double>(std::count(grid.begin(), grid.end(), 1)) / (double(W) * H);
}

// Checkerboard across (1025) or down (1026) after `c` clip frames: each cell grows from
// its left (top) edge to c tenths of its width (height); odd rows (columns) are offset by
// half a cell.
double CheckerboardShare(int effect, int W, int H, int c) {
    std::vector<Rect> cells;
    const double grown = 0.1 * c;
    if (effect == 1025) {
        const int w = static_cast<int>(W * (1.0 / 7)), h = static_cast<int>(H * 0.1);
        for (int row = 0; row < 10; ++row) {
            const bool odd = row % 2 == 1;
            for (int j = 0; j < (odd ? 8 : 7); ++j)
                cells.push_back(
                    {(odd ? -(w / 2) : 0) + double(j) * w, double(row) * h, grown * w, double(h)});
        }
    } else {
        const int w = static_cast<int>(W * (1.0 / 14)), h = static_cast<int>(H * 0.2);
        for (int column = 0; column < 14; ++column) {
            const bool odd = column % 2 == 1;
            for (int j = 0; j < (odd ? 6 : 5); ++j)
                cells.push_back({double(column) * w, (odd ? -(h / 2) : 0) + double(j) * h,
                                 double(w), grown * h});
        }
    }
    return Covered(cells, W, H);
}

// Strips from the top-left corner (2568) after `c` clip frames: the 42-unit tiles of the
// diagonals 0 to 2(c − 1).
double StripsShare(int W, int H, int c) {
    const int nx = static_cast<int>(W * (1.0 / 42)), ny = static_cast<int>(H * (1.0 / 42));
    std::vector<Rect> tiles;
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j)
            if (i + j <= 2 * (c - 1))
                tiles.push_back({42.0 * i, 42.0 * j, 42, 42});
    return Covered(tiles, W, H);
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
        // A middle frame of every other mechanism: the share its table gives there. Those
        // whose pieces follow the stage's shape (blinds, checkerboard, strips) are shot
        // on both stages, the others on the first.
        const bool first = W == 720;
        // Box out: the green copy inside a centred box of (k + 1)/10 of the stage.
        for (int k : {0, 5})
            if (first)
                add("box-out-" + std::to_string(k), 3073, Hold::MovieFrame, k,
                    (k + 1) / 10.0 * (k + 1) / 10.0);
        // Wipes and split out: a band of (k + 1)/10 of the stage.
        for (int value : {2817, 2818, 2819, 2820, 3585, 3587})
            if (first)
                add("middle-" + std::to_string(value), value, Hold::MovieFrame, 4, 0.5);
        // Blinds: six slats of a tenth of a sixth of the stage, c − 1 tenths at clip frame
        // c (the first two frames show one tenth).
        const int c = 6;
        add("blinds-769", 769, Hold::ClipFrame, c,
            6.0 * (static_cast<int>(H * (1.0 / 6)) / 10) * (c - 1) / H);
        add("blinds-770", 770, Hold::ClipFrame, c,
            6.0 * (static_cast<int>(W * (1.0 / 6)) / 10) * (c - 1) / W);
        for (int value : {1025, 1026})
            add("checkerboard-" + std::to_string(value), value, Hold::ClipFrame, 5,
                CheckerboardShare(value, W, H, 5));
        add("strips-2568", 2568, Hold::ClipFrame, 4, StripsShare(W, H, 4));
        if (first) {
            // Random bars: one bar of a unit per row (column) of the stage, 1 + (c − 1)·k
            // of them at clip frame c, k a tenth of the count; which ones is the shuffle's
            // choice, how many is not.
            add("random-bars-2305", 2305, Hold::ClipFrame, 5, double(1 + 4 * (H / 10)) / H);
            add("random-bars-2306", 2306, Hold::ClipFrame, 5, double(1 + 4 * (W / 10)) / W);
            // Dissolve: 12-unit cells on a grid one cell wider and taller than the stage;
            // the few off the stage are the shuffle's choice, so the share is that of the
            // cells shown among all.
            const int n =
                static_cast<int>(W * (1.0 / 12) + 1) * static_cast<int>(H * (1.0 / 12) + 1);
            add("dissolve", 1537, Hold::ClipFrame, 5, double(1 + 4 * (n / 10)) / n);
        }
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
