// build_effects: how long each build mechanism takes to render on a 720 × 540 stage and
// how many bytes it adds to the movie; with --write DIR, also the dissolve and
// checkerboard movies whose play speed build_effects_ruffle.mjs measures in Ruffle.
//
// Per mechanism (one value each, a 600 × 400 box of a picture, a text-sized shape and a
// shape), the median of `runs` renders of one step into a fresh movie, and the size of
// that movie less the size of the same movie without the effect. Worst cases: dissolve
// on a 720 × 240 box (cells of 6 units: 4,961 of them), random bars over a 540-unit-high
// box (540 bars). See bench/README.md.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compose/records/DepthPlan.h"
#include "compose/records/MovieComposer.h"
#include "effects/BuildEffectTable.h"
#include "effects/RenderBuildEffect.h"
#include "swf/Movie.h"
#include "swf/MovieClip.h"
#include "swf/Shape.h"

namespace {

constexpr int kW = 720, kH = 540;

struct Box {
    double a, b, c, d;
};

std::shared_ptr<lv::swf::Shape> Rectangle(double w, double h, lv::swf::Rgba color) {
    auto shape = std::make_shared<lv::swf::Shape>();
    shape->setRightFill(shape->addSolidFill(color));
    shape->movePenTo(0, 0);
    shape->drawLine(w, 0);
    shape->drawLine(0, h);
    shape->drawLine(-w, 0);
    shape->drawLine(0, -h);
    shape->end();
    return shape;
}

lv::CompositionLayer Layer(const Box& box) {
    lv::CompositionLayer layer;
    const lv::swf::Rgba colors[] = {{255, 255, 255, 255}, {250, 200, 0, 255}, {40, 90, 220, 255}};
    const double sizes[][2] = {{box.c, box.d}, {box.c / 2, 30}, {60, 60}};
    for (int i = 0; i < 3; ++i) {
        lv::LayerEntry entry;
        entry.character = Rectangle(sizes[i][0], sizes[i][1], colors[i]);
        entry.x = entry.left = static_cast<float>(box.a + 10 * i);
        entry.y = entry.top = static_cast<float>(box.b + 10 * i);
        layer.entries.push_back(entry);
    }
    return layer;
}

// Builds a movie with one step; returns the effect's time in microseconds and the size.
std::pair<double, size_t> RenderOnce(int effect, const Box& box,
                                     const std::function<void(lv::MovieComposer&)>& hooks = {},
                                     std::vector<uint8_t>* bytes = nullptr, double rate = 15) {
    lv::swf::Movie movie(5);
    movie.setRate(rate);
    movie.setDimension(kW, kH);
    movie.setBackground(0, 0, 0);
    lv::MovieComposer composer;
    composer.movie = &movie;
    if (hooks)
        hooks(composer);
    const lv::CompositionLayer layer = Layer(box);
    std::vector<lv::swf::DisplayItem*> items;
    for (const lv::LayerEntry& entry : layer.entries) {
        lv::swf::DisplayItem* item = movie.add(entry.character);
        item->setDepth(*composer.depths.nextSlideItem());
        item->moveTo(entry.x, entry.y);
        items.push_back(item);
    }
    const auto start = std::chrono::steady_clock::now();
    lv::RenderBuildEffect(composer, items, layer, box.a, box.b, box.c, box.d, kW, kH, effect);
    const double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    if (auto action = movie.compile("stop(); trace(\"end\");"))
        movie.addAction(*action);
    movie.nextFrame();
    std::vector<uint8_t> out = movie.toBytes();
    if (bytes)
        *bytes = out;
    return {micros, out.size()};
}

void Measure(const char* what, int effect, const Box& box, int runs, size_t baseline) {
    std::vector<double> times;
    size_t size = 0;
    for (int i = 0; i < runs; ++i) {
        auto [micros, bytes] = RenderOnce(effect, box);
        times.push_back(micros);
        size = bytes;
    }
    std::sort(times.begin(), times.end());
    std::printf("%-34s %6d  %10.1f µs  %9zu bytes\n", what, effect, times[times.size() / 2],
                size - baseline);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(f);
}

// A movie whose mask clip traces every frame it shows, at `rate` frames per second.
void WritePlaySpeedMovie(const std::string& folder, const std::string& name, int effect,
                         const Box& box, double rate) {
    std::vector<uint8_t> bytes;
    RenderOnce(
        effect, box,
        [](lv::MovieComposer& composer) {
            composer.beforeClipFrame = [&composer](lv::swf::MovieClip& clip, int) {
                if (auto action = composer.movie->compile("trace(\"f\");"))
                    clip.addAction(*action);
            };
        },
        &bytes, rate);
    WriteFile(folder + "/" + name, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 9;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--write" && i + 1 < argc)
            folder = argv[++i];
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    const Box box{60, 70, 600, 400};
    const size_t baseline = RenderOnce(0, box).second;
    std::printf("mechanism                          value      render     movie bytes added\n");
    const int values[] = {257,  3841, 3329, 2817, 3073, 3074, 3337, 2305,
                          3586, 3585, 769,  1025, 1537, 2568, 3351, 3345};
    for (int value : values) {
        const lv::BuildEffectRow* row = lv::FindBuildEffect(value);
        Measure(lv::MechanismName(row->mechanism), value, box, runs, baseline);
    }
    const Box wide{0, 150, 720, 240};
    const Box tall{60, 0, 600, 540};
    Measure("dissolve, 720 × 240 box (worst)", 1537, wide, runs, RenderOnce(0, wide).second);
    Measure("random bars, 540 bars (worst)", 2305, tall, runs, RenderOnce(0, tall).second);
    Measure("dissolve, 720 × 540 box", 1537, Box{0, 0, 720, 540}, runs,
            RenderOnce(0, Box{0, 0, 720, 540}).second);
    if (!folder.empty()) {
        std::filesystem::create_directories(folder);
        for (double rate : {15.0, 60.0}) {
            const std::string r = std::to_string(static_cast<int>(rate));
            WritePlaySpeedMovie(folder, "dissolve-full-" + r + ".swf", 1537, Box{0, 0, 720, 540},
                                rate);
            WritePlaySpeedMovie(folder, "dissolve-wide-" + r + ".swf", 1537, wide, rate);
            WritePlaySpeedMovie(folder, "checkerboard-across-" + r + ".swf", 1025,
                                Box{0, 0, 720, 540}, rate);
            WritePlaySpeedMovie(folder, "checkerboard-down-" + r + ".swf", 1026,
                                Box{0, 0, 720, 540}, rate);
        }
        std::printf("play-speed movies written to %s\n", folder.c_str());
    }
    return 0;
}
