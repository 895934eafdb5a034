// transitions: how long each slide transition takes to render between two slides of a
// 720 × 540 deck and how many bytes it adds to the movie; with --write DIR, also the
// dissolve (2,806 cells) and checkerboard movies whose play speed ruffle_play_speed.mjs
// measures in Ruffle. Each slide holds a full-slide background, a picture-sized and a
// text-sized shape, on a master of two entries. See bench/README.md.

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
#include "effects/RenderSlideTransition.h"
#include "effects/TransitionTable.h"
#include "swf/Movie.h"
#include "swf/MovieClip.h"
#include "swf/Shape.h"

namespace {

// The slide size used for the model's page setup, the movie's dimension and the full-slide
// background, so all three agree.
constexpr int kW = 720, kH = 540;

// Builds a solid rectangle traced from the origin and back again, then places it through the
// entry's x and y. `left` and `top` get the same values. For example, Entry(20, 500, 680, 20, …)
// gives a 680 × 20 strip whose bottom edge is at 520, inside the 540 height.
lv::LayerEntry Entry(double x, double y, double w, double h, lv::swf::Rgba color) {
    auto shape = std::make_shared<lv::swf::Shape>();
    shape->setRightFill(shape->addSolidFill(color));
    shape->movePenTo(0, 0);
    shape->drawLine(w, 0);
    shape->drawLine(0, h);
    shape->drawLine(-w, 0);
    shape->drawLine(0, -h);
    shape->end();
    lv::LayerEntry entry;
    entry.character = shape;
    entry.x = entry.left = static_cast<float>(x);
    entry.y = entry.top = static_cast<float>(y);
    return entry;
}

// The transition call needs both the model and the layers, so they are built and kept together.
struct Deck {
    lv::PresentationModel model;
    lv::LayerSet layers;
};

// Two slides share one master. The slides' second entries have different colours, so the outgoing
// and incoming pictures differ.
Deck MakeDeck(int effect) {
    Deck deck;
    deck.model.PageSetup.SlideWidth = kW;
    deck.model.PageSetup.SlideHeight = kH;
    deck.model.slides.resize(2);
    for (auto& slide : deck.model.slides) {
        slide.masterName = "Master";
        // -1 is the office's true, so both slides show the master's entries.
        slide.DisplayMasterShapes = -1;
    }
    // Only slide 1 carries the effect, because RenderOnce renders the transition from slide 0 into
    // slide 1.
    deck.model.slides[1].SlideShowTransition.EntryEffect = effect;
    lv::MasterLayer master{"Master", {}};
    master.layer.entries = {Entry(0, 0, kW, kH, {30, 30, 60, 255}),
                            Entry(20, 500, 680, 20, {90, 90, 90, 255})};
    // Of the two master entries, only the first (the full-slide rectangle) counts as background.
    master.layer.backgroundEntries = 1;
    deck.layers.masterLayers = {master};
    deck.layers.slideLayers.resize(2);
    deck.layers.slideLayers[0].entries = {Entry(60, 60, 600, 400, {200, 40, 40, 255}),
                                          Entry(80, 80, 300, 30, {255, 255, 255, 255})};
    deck.layers.slideLayers[1].entries = {Entry(60, 60, 600, 400, {40, 200, 40, 255}),
                                          Entry(80, 80, 300, 30, {0, 0, 0, 255})};
    return deck;
}

// Builds a movie whose first frame shows the master and then slide 0, times only the transition,
// and adds a final frame. It returns the microseconds spent and the serialized size, and copies
// the bytes out only when `bytes` is given.
std::pair<double, size_t> RenderOnce(int effect,
                                     const std::function<void(lv::MovieComposer&)>& hooks = {},
                                     std::vector<uint8_t>* bytes = nullptr, double rate = 15) {
    const Deck deck = MakeDeck(effect);
    lv::swf::Movie movie(5);
    movie.setRate(rate);
    movie.setDimension(kW, kH);
    movie.setBackground(0, 0, 0);
    lv::MovieComposer composer;
    composer.movie = &movie;
    // The hooks run before anything is placed, so callbacks such as beforeClipFrame are set before
    // the transition runs.
    if (hooks)
        hooks(composer);
    // Master entries take their depths from the composer before the slide's entries do. stageItems
    // ends up listing everything on stage in master-then-slide order.
    for (const lv::LayerEntry& entry : deck.layers.masterLayers[0].layer.entries) {
        lv::swf::DisplayItem* item = movie.add(entry.character);
        item->setDepth(*composer.depths.nextMasterItem());
        item->moveTo(entry.x, entry.y);
        composer.stageItems.push_back(item);
    }
    for (const lv::LayerEntry& entry : deck.layers.slideLayers[0].entries) {
        lv::swf::DisplayItem* item = movie.add(entry.character);
        item->setDepth(*composer.depths.nextSlideItem());
        item->moveTo(entry.x, entry.y);
        composer.stageItems.push_back(item);
    }
    // Closes the first frame so slide 0 is on stage before any frames the transition adds.
    movie.nextFrame();
    // The timing excludes building the deck, placing items and serializing.
    const auto start = std::chrono::steady_clock::now();
    lv::RenderSlideTransition(composer, deck.model, deck.layers, 0, 1);
    const double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    // When compile yields nothing, the final frame simply has no action.
    if (auto action = movie.compile("stop(); trace(\"end\");"))
        movie.addAction(*action);
    movie.nextFrame();
    std::vector<uint8_t> out = movie.toBytes();
    if (bytes)
        *bytes = out;
    return {micros, out.size()};
}

}  // namespace

// `--write DIR` sets the output folder, and any other argument is read as the run count, at least
// 1. For example, a non-number gives atoi 0 and so 1 run.
int main(int argc, char** argv) {
    int runs = 9;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--write" && i + 1 < argc)
            folder = argv[++i];
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    // Effect 0's movie size is the base; each row prints its size minus this base.
    const size_t baseline = RenderOnce(0).second;
    std::printf("mechanism          value      render     movie bytes added\n");
    // Each value is looked up through FindTransition to print its mechanism's name beside it.
    const int values[] = {258,  1281, 9999, 2049, 769,  3073, 3074, 1025,
                          1026, 2817, 3585, 3586, 2568, 1537, 2305, 2306};
    for (int value : values) {
        std::vector<double> times;
        size_t size = 0;
        for (int i = 0; i < runs; ++i) {
            auto [micros, bytes] = RenderOnce(value);
            times.push_back(micros);
            size = bytes;
        }
        // The middle of the sorted times is the median; with the default 9 runs, that is times[4].
        std::sort(times.begin(), times.end());
        std::printf("%-16s %6d  %10.1f µs  %9zu bytes\n",
                    lv::TransitionMechanismName(lv::FindTransition(value).mechanism), value,
                    times[times.size() / 2], size - baseline);
    }
    if (!folder.empty()) {
        std::filesystem::create_directories(folder);
        // Each movie is written at both rates, with the rate as an integer in the file name, for
        // example transition-dissolve-15.swf.
        for (double rate : {15.0, 60.0}) {
            const std::string r = std::to_string(static_cast<int>(rate));
            for (auto [name, value] : {std::pair<const char*, int>{"transition-dissolve", 1537},
                                       {"transition-checkerboard-across", 1025},
                                       {"transition-checkerboard-down", 1026}}) {
                std::vector<uint8_t> bytes;
                RenderOnce(
                    value,
                    [](lv::MovieComposer& composer) {
                        // Captures RenderOnce's own composer by reference. That composer outlives
                        // the callback, which only runs inside RenderSlideTransition. Each time
                        // the callback is called, it adds a trace("f") action to that clip frame.
                        composer.beforeClipFrame = [&composer](lv::swf::MovieClip& clip, int) {
                            if (auto action = composer.movie->compile("trace(\"f\");"))
                                clip.addAction(*action);
                        };
                    },
                    &bytes, rate);
                const std::string path = folder + "/" + name + "-" + r + ".swf";
                FILE* f = std::fopen(path.c_str(), "wb");
                // A failed open or a short write ends the program with status 1.
                if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
                    return 1;
                std::fclose(f);
            }
        }
        std::printf("play-speed movies written to %s\n", folder.c_str());
    }
    return 0;
}
