// Writes the movies of build-effects.test.mjs: one white picture entering a black stage
// by each build mechanism, held at a chosen frame by a "stop();" and a trace added by this
// writer, with the area the picture must cover at that frame (computed here from the
// effects' formulas) in cases.json; a deck with one step of every build value; and a deck
// of 300 slides of 50 entries whose last slide's wipe is held half-way.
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
#include "compose/records/EffectRandom.h"
#include "compose/records/MovieComposer.h"
#include "effects/BuildEffectTable.h"
#include "effects/RenderBuildEffect.h"
#include "swf/Bitmap.h"
#include "swf/Movie.h"
#include "swf/MovieClip.h"
#include "swf/Shape.h"

namespace {

using lv::player::MovieFolder;
using namespace lv::swf;

constexpr int kW = 320, kH = 240;
constexpr double A = 100, B = 60, C = 120, D = 90;  // the step's box

struct Rect {
    double l, t, r, b;
};

// Where the shot is taken: a frame of the movie counted from the effect's start frame
// (0), a frame of the mask clip (1-based), or the caller's end frame.
enum class Hold { MovieFrame, ClipFrame, End };

struct Case {
    std::string name;
    int effect;
    Hold hold;
    int frame;
    // The picture's drawn area, or, for the random mechanisms, bounds on its pixel count.
    std::vector<Rect> area;
    bool counted = false;
    int minPixels = 0, maxPixels = 0;
};

std::shared_ptr<Shape> WhitePicture() {
    std::vector<uint8_t> rgba(size_t(C) * size_t(D) * 4, 255);
    std::string error;
    auto bitmap = Bitmap::FromRgba(int(C), int(D), rgba.data(), size_t(C) * 4, &error);
    if (!bitmap)
        throw std::runtime_error(error);
    auto shape = std::make_shared<Shape>();
    shape->setRightFill(shape->addBitmapFill(bitmap, BitmapFillType::Clipped));
    shape->movePenTo(0, 0);
    shape->drawLine(C, 0);
    shape->drawLine(0, D);
    shape->drawLine(-C, 0);
    shape->drawLine(0, -D);
    shape->end();
    return shape;
}

Rect Box() {
    return {A, B, A + C, B + D};
}

Rect Scaled(double s) {  // centred on the box
    return {A + C * (1 - s) / 2, B + D * (1 - s) / 2, A + C * (1 + s) / 2, B + D * (1 + s) / 2};
}

// Writes one movie: the picture placed as the slide placement places a step, the effect,
// and the caller's end frame; the case's frame holds with "stop();" and a trace.
void WriteCase(const MovieFolder& out, const Case& c, const std::shared_ptr<Shape>& picture) {
    Movie movie = out.newMovie(kW, kH, {0, 0, 0, 255});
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
    lv::LayerEntry entry;
    entry.character = picture;
    entry.x = entry.left = A;
    entry.y = entry.top = B;
    entry.width = C;
    entry.height = D;
    lv::CompositionLayer layer;
    layer.entries.push_back(entry);
    DisplayItem* item = movie.add(picture);
    item->setDepth(*composer.depths.nextSlideItem());
    item->moveTo(A, B);
    std::vector<DisplayItem*> items{item};
    start = movie.frameCount();
    lv::RenderBuildEffect(composer, items, layer, A, B, C, D, kW, kH, c.effect);
    movie.addAction(hold);
    movie.nextFrame();
    out.save(movie, c.name + ".swf");
}

std::string Json(const Case& c) {
    std::string s = "{\"name\": \"" + c.name +
                    "\", \"counted\": " + (c.counted ? "true" : "false") +
                    ", \"minPixels\": " + std::to_string(c.minPixels) +
                    ", \"maxPixels\": " + std::to_string(c.maxPixels) + ", \"area\": [";
    for (size_t i = 0; i < c.area.size(); ++i) {
        char rect[160];
        std::snprintf(rect, sizeof rect, "%s[%.4f, %.4f, %.4f, %.4f]", i ? ", " : "", c.area[i].l,
                      c.area[i].t, c.area[i].r, c.area[i].b);
        s += rect;
    }
    return s + "]}";
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    auto add = [&](std::string name, int effect, Hold hold, int frame, std::vector<Rect> area) {
        cases.push_back(Case{std::move(name), effect, hold, frame, std::move(area)});
    };
    // Appear and flash once.
    add("appear-start", 257, Hold::MovieFrame, 0, {});
    add("appear-end", 257, Hold::End, 0, {Box()});
    add("flash-start", 3841, Hold::MovieFrame, 0, {});
    add("flash-middle", 3841, Hold::MovieFrame, 8, {Box()});
    add("flash-end", 3841, Hold::End, 0, {});
    // Fly: frame i at (1 − 0.05 i) of a slide width or height.
    for (int i : {0, 10, 19}) {
        const double f = 1 - 0.05 * i;
        add("fly-left-" + std::to_string(i), 3329, Hold::MovieFrame, i,
            {{A - f * kW, B, A + C - f * kW, B + D}});
        add("fly-bottom-" + std::to_string(i), 3332, Hold::MovieFrame, i,
            {{A, B + f * kH, A + C, B + D + f * kH}});
    }
    add("fly-end", 3329, Hold::End, 0, {Box()});
    // Wipe: clip frame k reveals (k − 1)/20 of the box from the named edge.
    for (int k : {1, 11, 20}) {
        const double f = (k - 1) / 20.0;
        add("wipe-right-" + std::to_string(k), 2819, Hold::ClipFrame, k,
            {{A, B, A + f * C, B + D}});
        add("wipe-up-" + std::to_string(k), 2818, Hold::ClipFrame, k,
            {{A, B + D - f * D, A + C, B + D}});
    }
    add("wipe-end", 2817, Hold::End, 0, {Box()});
    // Box out: scale 0.05 k centred on the box.
    for (int k : {1, 10, 18})
        add("box-out-" + std::to_string(k), 3073, Hold::ClipFrame, k, {Scaled(0.05 * k)});
    add("box-out-end", 3073, Hold::End, 0, {Box()});
    // Box in: four bands of (k − 1)/20 each, the whole box from the 11th clip frame.
    for (int k : {1, 6, 11}) {
        const double f = std::min(0.5, (k - 1) / 20.0);
        add("box-in-" + std::to_string(k), 3074, Hold::ClipFrame, k,
            {{A, B, A + C, B + f * D},
             {A, B + D - f * D, A + C, B + D},
             {A, B, A + f * C, B + D},
             {A + C - f * C, B, A + C, B + D}});
    }
    add("box-in-end", 3074, Hold::End, 0, {Box()});
    // Peek from the left: the copy at (1 − 0.1 (i − 1)) of a box width, inside the box.
    for (int i : {1, 6, 11}) {
        const double off = C * std::max(0.0, 1 - 0.1 * (i - 1));
        add("peek-left-" + std::to_string(i), 3337, Hold::MovieFrame, i,
            {{A, B, A + C - off, B + D}});
    }
    add("peek-end", 3337, Hold::End, 0, {Box()});
    // Split in (top and bottom close in): (k − 1)/20 of the box from each.
    for (int k : {1, 6, 10}) {
        const double f = (k - 1) / 20.0;
        add("split-in-" + std::to_string(k), 3586, Hold::ClipFrame, k,
            {{A, B, A + C, B + f * D}, {A, B + D - f * D, A + C, B + D}});
    }
    add("split-in-end", 3586, Hold::End, 0, {Box()});
    // Split out (the band grows vertically): frame i a band of 0.1 i from the middle up.
    for (int i : {1, 5, 10}) {
        const double top = B + 0.5 * D - (i - 1) * 0.05 * D;
        add("split-out-" + std::to_string(i), 3585, Hold::MovieFrame, i,
            {{A, top, A + C, std::min(B + D, top + 0.1 * i * D)}});
    }
    add("split-out-end", 3585, Hold::End, 0, {Box()});
    // Strips from the top-left corner: clip frame k holds the diagonals up to 2 (k − 1).
    for (int k : {1, 3, 5}) {
        std::vector<Rect> tiles;
        const int nx = int(0.05 * C), ny = int(0.05 * D);
        for (int i = 0; i <= nx; ++i)
            for (int j = 0; j <= ny; ++j)
                if (i + j <= 2 * (k - 1))
                    tiles.push_back({A + 20.0 * i, B + 20.0 * j, std::min(A + C, A + 20.0 * i + 20),
                                     std::min(B + D, B + 20.0 * j + 20)});
        add("strips-" + std::to_string(k), 2568, Hold::ClipFrame, k, tiles);
    }
    add("strips-end", 2565, Hold::End, 0, {Box()});
    // Stretch across: frame i at 0.1 i of the width about the box's centre.
    for (int i : {1, 5, 9}) {
        const double s = 0.1 * i;
        add("stretch-across-" + std::to_string(i), 3351, Hold::MovieFrame, i,
            {{A + C * (1 - s) / 2, B, A + C * (1 + s) / 2, B + D}});
    }
    add("stretch-end", 3351, Hold::End, 0, {Box()});
    // Zoom in: frame i at 0.1 + 0.09 (i − 1) centred on the box.
    for (int i : {1, 5, 10})
        add("zoom-in-" + std::to_string(i), 3345, Hold::MovieFrame, i,
            {Scaled(0.1 + 0.09 * (i - 1))});
    add("zoom-end", 3345, Hold::End, 0, {Box()});
    // Blinds and checkerboard: slats and cells whose black line scales with them; their
    // first clip frame and the end are checked here, every frame's placements by the
    // unit tests.
    add("blinds-end", 769, Hold::End, 0, {Box()});
    add("checkerboard-end", 1026, Hold::End, 0, {Box()});
    add("random-bars-end", 2306, Hold::End, 0, {Box()});
    add("dissolve-end", 1537, Hold::End, 0, {Box()});
    // Random bars and dissolve: the pieces' order drawn as the effects draw it, from the
    // movie's generator (rand · n div 32767, 2n moves; a bar draw of n moves nothing, a
    // cell draw r takes index r − 1, or 0).
    for (int k : {1, 6}) {
        const int n = int(D), batch = std::max(1, n / 10);
        std::vector<int> order;
        for (int i = 0; i < n; ++i)
            order.push_back(i);
        lv::EffectRandom random;
        for (int move = 0; move < 2 * n; ++move) {
            const int r = int(static_cast<long long>(random.next()) * n / 32767);
            if (r == n)
                continue;
            const int v = order[r];
            order.erase(order.begin() + r);
            order.push_back(v);
        }
        std::vector<Rect> bars;
        for (int i = 0; i < std::min(n, 1 + (k - 1) * batch); ++i)
            bars.push_back({A, B + order[i], A + C, B + order[i] + 1});
        add("random-bars-" + std::to_string(k), 2305, Hold::ClipFrame, k, bars);
    }
    for (int k : {1, 6}) {
        const int cell = 6, columns = int(1 + C / cell), rows = int(D / cell + 1);
        std::vector<std::pair<int, int>> cells;
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y)
                cells.emplace_back(x, y);
        const int n = int(cells.size()), batch = std::max(1, n / 10);
        lv::EffectRandom random;
        for (int move = 0; move < 2 * n; ++move) {
            const int r = int(static_cast<long long>(random.next()) * n / 32767);
            const int index = r > 0 ? r - 1 : 0;
            const auto taken = cells[index];
            cells.erase(cells.begin() + index);
            cells.push_back(taken);
        }
        std::vector<Rect> shown;
        for (int i = 0; i < std::min(n, 1 + (k - 1) * batch); ++i)
            shown.push_back({A + cell * cells[i].first, B + cell * cells[i].second,
                             std::min(A + C, A + cell * cells[i].first + cell),
                             std::min(B + D, B + cell * cells[i].second + cell)});
        add("dissolve-" + std::to_string(k), 1537, Hold::ClipFrame, k, shown);
    }
    // Blinds and checkerboard pieces carry a black line that scales with them: their
    // first clip frame is bounded by a pixel count.
    auto counted = [&](std::string name, int effect, int minPixels, int maxPixels) {
        Case c{std::move(name), effect, Hold::ClipFrame, 1, {}};
        c.counted = true;
        c.minPixels = minPixels;
        c.maxPixels = maxPixels;
        cases.push_back(c);
    };
    counted("blinds-1", 769, 6 * int(C) * 1, 6 * int(C + 6) * 8);  // six thin slats
    counted("checkerboard-1", 1025, 40, int(C * D) / 2);
    return cases;
}

// One step of every build value, each its own slide-sized step, played through: the
// movie waits only while mask clips play. A trace marks the end.
void WriteEveryValue(const MovieFolder& out, const std::shared_ptr<Shape>& picture) {
    Movie movie = out.newMovie(kW, kH, {0, 0, 0, 255});
    movie.setRate(60);
    lv::MovieComposer composer;
    composer.movie = &movie;
    for (const lv::BuildEffectRow& row : lv::BuildEffectTable()) {
        for (DisplayItem* item : composer.stageItems)
            item->remove();
        composer.stageItems.clear();
        composer.depths = lv::SlideDepthCounter{};
        lv::LayerEntry entry;
        entry.character = picture;
        entry.x = entry.left = A;
        entry.y = entry.top = B;
        entry.width = C;
        entry.height = D;
        lv::CompositionLayer layer;
        layer.entries.push_back(entry);
        DisplayItem* item = movie.add(picture);
        item->setDepth(*composer.depths.nextSlideItem());
        item->moveTo(A, B);
        composer.stageItems.push_back(item);
        std::vector<DisplayItem*> items{item};
        lv::RenderBuildEffect(composer, items, layer, A, B, C, D, kW, kH, row.value);
        movie.nextFrame();
    }
    movie.addAction(out.compile(movie, "stop(); trace(\"end\");"));
    movie.nextFrame();
    out.save(movie, "every-value.swf");
}

// 299 slides of 6 master and 50 slide entries with builds, then a last slide of as many
// whose last entry, the white picture, wipes in from the left, held at clip frame 11.
// The first frame jumps to the last slide.
void WriteLongDeck(const MovieFolder& out, const std::shared_ptr<Shape>& picture) {
    // A dry run finds where the last slide starts, so that frame 1 can jump there.
    int lastSlide = 0;
    {
        Movie dry = out.newMovie(kW, kH, {0, 0, 0, 255});
        lv::MovieComposer composer;
        composer.movie = &dry;
        if (!lv::test::WriteTestDeck(dry, composer, 299, 6, 50, 0, kW, kH))
            throw std::runtime_error("the long deck did not fit the depth plan");
        lastSlide = dry.frameCount();
    }
    // Frames 1 and 2 loop until the whole movie is loaded (a jump to a frame not loaded
    // yet is ignored), then jump to the last slide; the deck starts in frame 2.
    Movie movie = out.newMovie(kW, kH, {0, 0, 0, 255});
    movie.nextFrame();
    lastSlide += 1;
    movie.addAction(out.compile(movie,
                                "if (_framesloaded < _totalframes) { gotoAndPlay(1); } "
                                "else { gotoAndPlay(" +
                                    std::to_string(lastSlide + 1) + "); }"));
    lv::MovieComposer composer;
    composer.movie = &movie;
    if (!lv::test::WriteTestDeck(movie, composer, 299, 6, 50, 0, kW, kH) ||
        movie.frameCount() != lastSlide)
        throw std::runtime_error("the long deck did not fit the depth plan");
    for (DisplayItem* item : composer.stageItems)
        item->remove();
    composer.stageItems.clear();
    composer.depths = lv::SlideDepthCounter{};
    for (int m = 0; m < 6; ++m)
        movie.add(lv::test::MakeRectangleEntry(m * 4, 0, 3, 3, 0x303030).character)
            ->setDepth(*composer.depths.nextMasterItem());
    for (int e = 0; e < 49; ++e) {
        DisplayItem* still =
            movie.add(lv::test::MakeRectangleEntry(0, 0, 3, 3, 0x0000FF).character);
        still->setDepth(*composer.depths.nextSlideItem());
        still->moveTo(e * 6, kH - 4);
    }
    const Action hold = out.compile(movie, "stop(); trace(\"held\");");
    composer.beforeClipFrame = [&](MovieClip& clip, int done) {
        if (done == 10)
            clip.addAction(hold);
    };
    lv::LayerEntry entry;
    entry.character = picture;
    entry.x = entry.left = A;
    entry.y = entry.top = B;
    lv::CompositionLayer layer;
    layer.entries.push_back(entry);
    DisplayItem* item = movie.add(picture);
    item->setDepth(*composer.depths.nextSlideItem());
    if (item->depth() != lv::depth::kSlideFirst + 49)
        throw std::runtime_error("unexpected depth of the last entry");
    item->moveTo(A, B);
    std::vector<DisplayItem*> items{item};
    lv::RenderBuildEffect(composer, items, layer, A, B, C, D, kW, kH, 2819);
    movie.nextFrame();
    out.save(movie, "long-deck.swf");
}

}  // namespace

int main(int argc, char** argv) {
    return lv::player::RunMovieWriter(argc, argv, [](MovieFolder& out) {
        auto picture = WhitePicture();
        std::string json = "[";
        bool first = true;
        for (const Case& c : Cases()) {
            WriteCase(out, c, picture);
            json += (first ? "" : ",\n ") + Json(c);
            first = false;
        }
        json += "]\n";
        out.writeFile("cases.json", std::vector<uint8_t>(json.begin(), json.end()));
        WriteEveryValue(out, picture);
        WriteLongDeck(out, picture);
    });
}
