// Slide placement and the composition driver on hand-made layers and models: frames per
// build step (empty ones included), the clicks a slide takes, depths, the end frame's
// sound action, masters and backgrounds per slide, progress, cancel and saving.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "ReportCapture.h"
#include "SwfReader.h"
#include "TestEnvironment.h"
#include "compose/ComposeMovie.h"
#include "compose/PlaceSlide.h"
#include "compose/records/DepthPlan.h"
#include "effects/RenderBuildEffect.h"
#include "swf/Movie.h"
#include "swf/Shape.h"

namespace lv {
namespace {

namespace fs = std::filesystem;
using test::ParseSwf;
using test::SwfMovie;

constexpr int kFly = 3329;     // ppEffectFlyFromLeft
constexpr int kAppear = 3844;  // ppEffectAppear

std::shared_ptr<swf::Shape> Rectangle(double w, double h) {
    auto shape = std::make_shared<swf::Shape>();
    shape->setRightFill(shape->addSolidFill(swf::Rgba{200, 100, 50, 255}));
    shape->movePenTo(0, 0);
    shape->drawLine(w, 0);
    shape->drawLine(0, h);
    shape->drawLine(-w, 0);
    shape->drawLine(0, -h);
    shape->end();
    return shape;
}

LayerEntry Entry(int step = 0, int substep = 0, int effect = 0) {
    LayerEntry e;
    e.character = Rectangle(40, 30);
    e.x = e.left = 100;
    e.y = e.top = 80;
    e.width = 40;
    e.height = 30;
    e.step = step;
    e.substep = substep;
    e.effect = effect;
    return e;
}

// The frames RenderBuildEffect emits for one step of one entry.
int EffectFrames(int effect) {
    swf::Movie movie;
    MovieComposer composer;
    composer.movie = &movie;
    CompositionLayer layer;
    layer.entries.push_back(Entry(1, 0, effect));
    std::vector<swf::DisplayItem*> items{movie.add(layer.entries[0].character)};
    RenderBuildEffect(composer, items, layer, 100, 80, 40, 30, 720, 540, effect);
    return movie.frameCount();
}

// What the frame actions of a movie do, frame by frame.
struct FrameScript {
    bool stops = false;
    std::vector<std::pair<std::string, std::string>> getUrls;  // (address, target)
};

std::map<int, FrameScript> Scripts(const SwfMovie& movie) {
    std::map<int, FrameScript> scripts;
    const test::SwfTimeline& t = movie.timeline;
    for (size_t i = 0; i < t.frameActions.size(); ++i) {
        FrameScript& s = scripts[t.frameActionFrames[i]];
        const std::vector<uint8_t>& b = t.frameActions[i];
        size_t p = 0;
        while (p < b.size() && b[p] != 0) {
            const uint8_t code = b[p++];
            if (code == 0x07)
                s.stops = true;
            if (code < 0x80)
                continue;
            const size_t length = b[p] | b[p + 1] << 8;
            p += 2;
            if (code == 0x83) {
                std::string address(reinterpret_cast<const char*>(&b[p]));
                std::string target(reinterpret_cast<const char*>(&b[p + address.size() + 1]));
                s.getUrls.push_back({address, target});
            }
            p += length;
        }
    }
    return scripts;
}

int StoppingFrames(const SwfMovie& movie, int first, int end) {
    int stops = 0;
    for (const auto& [frame, script] : Scripts(movie)) {
        if (frame >= first && frame < end && script.stops)
            ++stops;
    }
    return stops;
}

PresentationModel Model(int slides, float width = 720, float height = 540) {
    PresentationModel model;
    model.PageSetup.SlideWidth = width;
    model.PageSetup.SlideHeight = height;
    model.SlideMaster.Name = "Master";
    model.SlideMaster.Width = width;
    model.SlideMaster.Height = height;
    model.SlideMaster.Background.Fill.Type = 1;
    for (int i = 0; i < slides; ++i) {
        SlideInfo slide;
        slide.masterName = "Master";
        slide.DisplayMasterShapes = -1;
        slide.FollowMasterBackground = -1;
        model.slides.push_back(slide);
    }
    return model;
}

// Places slide 0 of `model` with `slide` as its layer and a master layer of `master`
// entries (the first one its background) into a fresh movie.
struct Placed {
    SwfMovie movie;
    int frames = 0;
    bool ok = false;
};

Placed PlaceOne(const CompositionLayer& slide, const PresentationModel& model, int master = 2) {
    swf::Movie movie;
    MovieComposer composer;
    composer.movie = &movie;
    LayerSet layers;
    layers.masterLayers.push_back({"Master", {}});
    for (int i = 0; i < master; ++i)
        layers.masterLayers[0].layer.entries.push_back(Entry());
    layers.masterLayers[0].layer.backgroundEntries = 1;
    layers.slideLayers.push_back(slide);
    Placed placed;
    placed.ok = PlaceSlide(composer, model, layers, 0);
    placed.frames = movie.frameCount();
    placed.movie = ParseSwf(movie.toBytes());
    return placed;
}

TEST(PlaceSlide, SlideWithoutBuildsIsOneFrameThatLoadsItsSoundAndStops) {
    CompositionLayer slide;
    slide.entries = {Entry(), Entry()};
    slide.soundMovie = "talk_snd0001.swf";
    Placed p = PlaceOne(slide, Model(1));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.frames, 1);
    FrameScript end = Scripts(p.movie)[0];
    EXPECT_TRUE(end.stops);
    ASSERT_EQ(end.getUrls.size(), 1u);
    EXPECT_EQ(end.getUrls[0].first, "talk_snd0001.swf");
    EXPECT_EQ(end.getUrls[0].second, "_level10");
}

TEST(PlaceSlide, SlideWithoutSoundEmptiesLevel10AndNamesAreEncoded) {
    struct Case {
        std::string sound, address;
    };
    const Case cases[] = {
        {"", ""},
        {"my talk_snd0002.swf", "my%20talk_snd0002.swf"},
        {"\"q\");getURL(\"x_snd0003.swf", "%22q%22%29%3BgetURL%28%22x_snd0003.swf"},
        {"доклад_snd0004.swf", "%D0%B4%D0%BE%D0%BA%D0%BB%D0%B0%D0%B4_snd0004.swf"},
    };
    for (const Case& c : cases) {
        CompositionLayer slide;
        slide.soundMovie = c.sound;
        Placed p = PlaceOne(slide, Model(1));
        FrameScript end = Scripts(p.movie)[0];
        ASSERT_EQ(end.getUrls.size(), 1u) << c.sound;
        EXPECT_EQ(end.getUrls[0].first, c.address);
        EXPECT_EQ(end.getUrls[0].second, "_level10");
    }
}

TEST(PlaceSlide, EveryStepAndSubstepTakesItsFramesAndEachBuildOneClick) {
    const int fly = EffectFrames(kFly);
    const int appear = EffectFrames(kAppear);
    ASSERT_GT(fly, 1);
    struct Case {
        const char* what;
        std::vector<LayerEntry> entries;
        int frames;
        int stops;  // clicks the slide takes: the slide before its builds, then one a build
    };
    const Case cases[] = {
        {"no builds", {Entry()}, 1, 1},
        {"one step", {Entry(), Entry(1, 0, kFly)}, (fly + 1) + 1, 2},
        {"steps 1 and 3: step 2 runs empty",
         {Entry(1, 0, kFly), Entry(3, 0, kFly)},
         (fly + 1) + (0 + 1) + (fly + 1) + 1,
         3},
        {"substeps 0 and 2: substep 1 runs empty",
         {Entry(1, 0, kFly), Entry(1, 2, kAppear)},
         (fly + 1) + (0 + 1) + (appear + 1) + 1,
         3},
        // The steps show at once: the first frame already shows step 1.
        {"an effect without frames", {Entry(1, 0, 0), Entry(2, 0, 0)}, 1 + 1 + 1, 2},
        {"the first step empty", {Entry(), Entry(2, 0, kFly)}, 1 + (fly + 1) + 1, 2},
    };
    for (const Case& c : cases) {
        CompositionLayer slide;
        slide.entries = c.entries;
        Placed p = PlaceOne(slide, Model(1));
        ASSERT_TRUE(p.ok) << c.what;
        EXPECT_EQ(p.frames, c.frames) << c.what;
        EXPECT_EQ(StoppingFrames(p.movie, 0, p.frames), c.stops) << c.what;
        // The first frame always waits: it is the first picture of the slide.
        EXPECT_TRUE(Scripts(p.movie)[0].stops) << c.what;
        // The sound loads once, where the slide is complete: in the frame of its last
        // step, which waits for the click leaving the slide (not on that click), or in
        // the end frame of a slide without builds.
        bool builds = false;
        for (const LayerEntry& entry : c.entries)
            builds = builds || entry.step > 0;
        const int loads = builds ? p.frames - 2 : p.frames - 1;
        std::map<int, FrameScript> scripts = Scripts(p.movie);
        for (int f = 0; f < p.frames; ++f)
            EXPECT_EQ(scripts[f].getUrls.size(), f == loads ? 1u : 0u) << c.what << " frame " << f;
        EXPECT_TRUE(scripts[loads].stops) << c.what;
    }
}

TEST(PlaceSlide, MasterItemsLieBelowSlideItemsWhichKeepTheirLayerOrder) {
    CompositionLayer slide;
    slide.entries = {Entry(1, 0, kAppear), Entry(), Entry(2, 0, kAppear), Entry()};
    Placed p = PlaceOne(slide, Model(1), 3);
    std::vector<int> depths;
    for (const test::SwfPlacement& place : p.movie.timeline.placements) {
        if (place.hasCharacter && !place.move)
            depths.push_back(place.depth);
    }
    // Master entries first, then the static slide entries, then the steps as they enter.
    const std::vector<int> expected = {depth::kMasterFirst,     depth::kMasterFirst + 1,
                                       depth::kMasterFirst + 2, depth::kSlideFirst + 1,
                                       depth::kSlideFirst + 3,  depth::kSlideFirst + 0,
                                       depth::kSlideFirst + 2};
    EXPECT_EQ(depths, expected);

    // A slide that hides its master's shapes shows the master's background only.
    PresentationModel model = Model(1);
    model.slides[0].DisplayMasterShapes = 0;
    p = PlaceOne(slide, model, 3);
    depths.clear();
    for (const test::SwfPlacement& place : p.movie.timeline.placements) {
        if (place.hasCharacter && !place.move && place.depth < depth::kSlideFirst)
            depths.push_back(place.depth);
    }
    EXPECT_EQ(depths, std::vector<int>{depth::kMasterFirst});
}

TEST(PlaceSlide, SlideBeyondTheDepthPlanIsRefused) {
    auto reports = test::ReportCapture::Install();
    CompositionLayer slide;
    slide.entries.assign(depth::kRangeSize + 1, Entry());
    Placed p = PlaceOne(slide, Model(1));
    SetReportSink(nullptr);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.frames, 0);
    EXPECT_NE(reports->texts(ReportKind::Error).find("Slide 1 has 8001 items"), std::string::npos);
}

// The composition driver, without an office: the model is made by hand.

ShapeInfo Square(float left, float top, uint32_t colour, int step = 0, int effect = 0) {
    ShapeInfo s;
    s.Type = 5;
    s.Fill.Type = 1;
    s.Fill.ForeColor.RGB = static_cast<int>(colour);
    s.Left = left;
    s.Top = top;
    s.Width = s.Height = 50;
    const float corners[][2] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}, {0, 0}};
    for (const auto& corner : corners) {
        PathNode n;
        n.x = left + corner[0];
        n.y = top + corner[1];
        s.Nodes.push_back(n);
    }
    if (step) {
        s.AnimationSettings.Animate = -1;
        s.AnimationSettings.AnimationOrder = step;
        s.AnimationSettings.EntryEffect = effect;
    }
    return s;
}

struct Composed {
    bool ok = false;
    std::vector<std::string> progress;  // "kind:text:number"
    std::string path;
};

Composed Compose(PresentationModel& model, const std::string& cancelAt = "",
                 std::string path = "") {
    Composed c;
    c.path = path.empty() ? test::MakeTempDir("movie") + "/deck.swf" : path;
    MovieComposer composer;
    composer.progress = [&](int kind, const std::string& text, int number) {
        c.progress.push_back(std::to_string(kind) + ":" + text + ":" + std::to_string(number));
        return text == cancelAt ? 0 : 1;
    };
    c.ok = ComposeMovie(composer, model, c.path);
    return c;
}

SwfMovie Read(const std::string& path) {
    const std::string bytes = test::ReadFile(path);
    return ParseSwf(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(ComposeMovie, ReportsEverySlideAndWritesOneMovieAtTheSlideSize) {
    PresentationModel model = Model(3, 960, 540);
    model.slides[1].Shapes.push_back(Square(10, 10, 0xFF));
    model.slides[2].Shapes.push_back(Square(10, 10, 0xFF00, 1, kFly));
    Composed c = Compose(model);
    ASSERT_TRUE(c.ok);
    const std::vector<std::string> expected = {"0::4",
                                               "1:Building Flash\n\nComposing Shared Objects:0",
                                               "1:Building Flash\n\nComposing Slide 1 of 3:0",
                                               "1:Building Flash\n\nComposing Slide 2 of 3:0",
                                               "1:Building Flash\n\nComposing Slide 3 of 3:0"};
    EXPECT_EQ(c.progress, expected);
    SwfMovie movie = Read(c.path);
    EXPECT_EQ(movie.version, 5);
    EXPECT_EQ(movie.stage.xMax, 960 * 20);
    EXPECT_EQ(movie.stage.yMax, 540 * 20);
    // No transitions: one frame for each slide, plus the build of the last one.
    EXPECT_EQ(movie.headerFrameCount, 1 + 1 + (EffectFrames(kFly) + 1) + 1);
    // The play button stays at depth 0 from the first frame.
    ASSERT_FALSE(movie.timeline.placements.empty());
    EXPECT_EQ(movie.timeline.placements[0].depth, depth::kStageButton);
    EXPECT_EQ(movie.buttons.size(), 1u);
    // Nothing beside the movie.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(c.path).parent_path()),
                            fs::directory_iterator{}),
              1);
}

TEST(ComposeMovie, DeckWithoutSlidesIsOneFrameWithThePlayButtonOnly) {
    PresentationModel model = Model(0);
    Composed c = Compose(model);
    ASSERT_TRUE(c.ok);
    SwfMovie movie = Read(c.path);
    EXPECT_EQ(movie.headerFrameCount, 1);
    ASSERT_EQ(movie.timeline.placements.size(), 1u);
    EXPECT_EQ(movie.timeline.placements[0].depth, 0);
    EXPECT_EQ(c.progress.front(), "0::1");
}

TEST(ComposeMovie, CancelAtSlide3Of5WritesNothing) {
    PresentationModel model = Model(5);
    for (SlideInfo& slide : model.slides)
        slide.Shapes.push_back(Square(10, 10, 0xFF));
    Composed c = Compose(model, "Building Flash\n\nComposing Slide 3 of 5");
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.progress.size(), 5u);
    EXPECT_TRUE(fs::is_empty(fs::path(c.path).parent_path()));
}

TEST(ComposeMovie, FailedSaveNamesTheFileAndItsCauseAndLeavesNothing) {
    const std::string dir = test::MakeTempDir("unwritable");
    test::WriteFile(dir + "/file", "x");
    const std::string path = dir + "/file/deck.swf";  // its folder is a regular file
    auto reports = test::ReportCapture::Install();
    PresentationModel model = Model(1);
    Composed c = Compose(model, "", path);
    SetReportSink(nullptr);
    EXPECT_FALSE(c.ok);
    const std::string errors = reports->texts(ReportKind::Error);
    EXPECT_NE(errors.find(path), std::string::npos) << errors;
    EXPECT_NE(errors.find("Not a directory"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("MING-ERROR"), std::string::npos) << errors;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
}

TEST(ComposeMovie, EachSlideShowsItsOwnMasterAndItsOwnBackground) {
    PresentationModel model = Model(3);
    model.SlideMaster.Shapes.push_back(Square(0, 0, 0x01));
    MasterInfo other;
    other.Name = "Other";
    other.Width = 720;
    other.Height = 540;
    other.Background.Fill.Type = 1;
    other.Shapes = {Square(0, 0, 0x02), Square(60, 0, 0x03)};
    model.masters.push_back(other);
    MasterInfo unused = other;
    unused.Name = "Unused";
    model.masters.push_back(unused);
    model.slides[1].masterName = "Other";
    // Slide 3 has a background of its own over its master's shapes.
    model.slides[2].FollowMasterBackground = 0;
    model.slides[2].Background.Fill.Type = 1;
    model.slides[2].Background.Fill.ForeColor.RGB = 0x00FF00;
    Composed c = Compose(model);
    ASSERT_TRUE(c.ok);
    SwfMovie movie = Read(c.path);
    // Placements below the slide range per frame: slide 1 shows background + 1 shape,
    // slide 2 its master's background + 2 shapes, slide 3 its own background + 1 shape.
    std::map<int, std::vector<uint16_t>> masterItems;
    for (const test::SwfPlacement& place : movie.timeline.placements) {
        if (place.hasCharacter && !place.move && place.depth >= depth::kMasterFirst &&
            place.depth < depth::kStageMask)
            masterItems[place.frame].push_back(place.characterId);
    }
    ASSERT_EQ(masterItems.size(), 3u);
    EXPECT_EQ(masterItems[0].size(), 2u);
    EXPECT_EQ(masterItems[1].size(), 3u);
    EXPECT_EQ(masterItems[2].size(), 2u);
    // The same master shape, not its background, on slides 1 and 3.
    EXPECT_NE(masterItems[0][0], masterItems[2][0]);
    EXPECT_EQ(masterItems[0][1], masterItems[2][1]);
    // The unused master was not composed: three backgrounds and three master shapes,
    // then the play button, in the movie's shapes.
    EXPECT_EQ(movie.shapeBounds.size(), 3u + 3u + 1u);
}

TEST(ComposeMovie, ThreeHundredSlidesStayWithinTheDepths) {
    auto reports = test::ReportCapture::Install();
    PresentationModel model = Model(300);
    for (int k = 0; k < 300; ++k) {
        SlideInfo& slide = model.slides[k];
        slide.SlideShowTransition.EntryEffect = k % 2 ? 1281 : 0;  // cover from the left
        slide.Shapes = {Square(10, 10, 0xFF), Square(100, 100, 0xFF00, 1, 2817)};
    }
    Composed c = Compose(model);
    SetReportSink(nullptr);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(reports->entries().size(), 0u) << reports->texts(ReportKind::Error);
    SwfMovie movie = Read(c.path);
    int highest = 0;
    for (const test::SwfPlacement& place : movie.timeline.placements)
        highest = std::max(highest, place.depth);
    EXPECT_LE(highest, depth::kOutgoingMaskClip);
    // The last slide's wipe still masks its step: the step's item lies within the mask's
    // range of depths.
    const test::SwfPlacement* mask = nullptr;
    for (const test::SwfPlacement& place : movie.timeline.placements) {
        if (place.clipDepth > 0 && place.depth == depth::kStageMask)
            mask = &place;
    }
    ASSERT_NE(mask, nullptr);
    const test::SwfPlacement* step = nullptr;
    for (const test::SwfPlacement& place : movie.timeline.placements) {
        if (place.hasCharacter && !place.move && place.frame <= mask->frame &&
            place.depth == depth::kSlideFirst + 1)
            step = &place;
    }
    ASSERT_NE(step, nullptr);
    EXPECT_GT(step->depth, mask->depth);
    EXPECT_LE(step->depth, mask->clipDepth);
}

}  // namespace
}  // namespace lv
