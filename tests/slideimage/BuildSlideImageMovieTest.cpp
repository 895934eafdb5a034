/*
 * Builds slide movies from generated JPEG slides with BuildSlideImageMovie, then parses each
 * written file back with the SWF reader. The tests check the header fields, which depths each
 * frame places and removes, the frame and clip scripts, the buttons and sprites, and what a failed
 * build reports. Each fixture installs a report capture in SetUp and detaches the sink in
 * TearDown, so a test can assert on every error a build reports. Scripts are checked loosely, by
 * the words their actions push and the action codes they hold, so a property reached either by
 * name or by number passes.
 */
#include "slideimage/BuildSlideImageMovie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>

#include "ReportCapture.h"
#include "SwfReader.h"
#include "TestEnvironment.h"
#include "TestSlides.h"

namespace lv {
namespace {

namespace fs = std::filesystem;
using test::ActionWords;
using test::SwfMovie;

// A linear search, which is enough for the short word dumps of one action list.
bool Contains(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// A number may be pushed as an integer or as a double, and the word list marks these with an "i:"
// or a "d:" prefix, so both count: for 5 it looks for "i:5" or "d:5".
bool PushesNumber(const std::vector<std::string>& words, int n) {
    return Contains(words, "i:" + std::to_string(n)) || Contains(words, "d:" + std::to_string(n));
}

// Decodes the raw action bytes and reports whether any action has the given code; an empty list
// gives false.
bool HasCode(const std::vector<uint8_t>& actions, uint8_t code) {
    for (const auto& a : test::DecodeActions(actions)) {
        if (a.code == code) {
            return true;
        }
    }
    return false;
}

// A movie-clip property is read or set by name (GetMember, SetMember, variables) or by
// its number (GetProperty 0x22, SetProperty 0x23): _visible is 7, _ymouse 21.
bool SetsProperty(const std::vector<uint8_t>& actions, const char* name, int number) {
    // Either the name appears as a pushed string, or a SetProperty action and the property's
    // number both occur somewhere in the same list; they need not belong to the same action.
    const auto words = ActionWords(actions);
    return Contains(words, std::string("s:") + name) ||
           (HasCode(actions, 0x23) && PushesNumber(words, number));
}
// Mirrors SetsProperty, with GetProperty 0x22 in place of SetProperty.
bool ReadsProperty(const std::vector<uint8_t>& actions, const char* name, int number) {
    const auto words = ActionWords(actions);
    return Contains(words, std::string("s:") + name) ||
           (HasCode(actions, 0x22) && PushesNumber(words, number));
}

// Copies the whole file byte for byte, so the parser and the file-length check see exactly what
// was written.
std::vector<uint8_t> Bytes(const std::string& path) {
    const std::string s = test::ReadFile(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Fixture that builds each movie into its own temp file and keeps the last file's bytes for header
// checks.
class BuildSlideImageMovieTest : public testing::Test {
protected:
    void SetUp() override {
        // Installed before anything is built, so every report the test causes lands in reports_.
        reports_ = test::ReportCapture::Install();
        dir_ = test::MakeTempDir("movie");
    }
    // Clearing the sink keeps a later test from reporting into this test's capture.
    void TearDown() override { SetReportSink(nullptr); }

    // Builds into a fresh file and parses it; the build must succeed without errors.
    SwfMovie Build(const SlideMovieOptions& options, int w, int h, const SlideImageList& images,
                   const SlideTimingList& timings = {}) {
        // serial_ gives each build its own name (deck1.swf, deck2.swf, ...), so a loop over cases
        // never reads a file written by an earlier case.
        const std::string path = dir_ + "/deck" + std::to_string(++serial_) + ".swf";
        const bool built = BuildSlideImageMovie(path, options, w, h, images, timings);
        EXPECT_TRUE(built);
        EXPECT_EQ(reports_->texts(ReportKind::Error), "");
        // On failure an empty movie comes back, and the caller's expectations fail on its zero
        // fields instead of the parser reading a missing file.
        if (!built) {
            return SwfMovie{};
        }
        // The bytes are kept in bytes_ so the test can compare the header's stored file length
        // with the real file size.
        bytes_ = Bytes(path);
        return test::ParseSwf(bytes_);
    }

    std::shared_ptr<test::ReportCapture> reports_;
    std::string dir_;
    std::vector<uint8_t> bytes_;
    int serial_ = 0;
};

TEST_F(BuildSlideImageMovieTest, HeaderCarriesVersionRateStageAndBackground) {
    struct Case {
        int w, h;
        uint32_t bgColor;
        uint8_t rgb[3];
        int slides;
    };
    // The color value holds red in its lowest byte: 0x00123456 must give red 0x56, green 0x34 and
    // blue 0x12, and 0x00FF8000 gives 0, 128, 255.
    const Case cases[] = {
        {640, 480, 0x00FF8000, {0, 128, 255}, 3},
        {16, 16, 0, {0, 0, 0}, 1},
        {2048, 1536, 0x000000FF, {255, 0, 0}, 2},
        {800, 600, 0x00123456, {0x56, 0x34, 0x12}, 1},
        // Sizes stored outside the Options page's 16..2048 are drawn as they are.
        {2400, 1800, 0, {0, 0, 0}, 2},
        {15, 2049, 0, {0, 0, 0}, 2},
        {1, 1, 0, {0, 0, 0}, 1},
        {32767, 16, 0, {0, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SlideMovieOptions options;
        options.backgroundColor = c.bgColor;
        const SwfMovie m = Build(options, c.w, c.h, test::MakeSlides(c.slides, 32, 24));
        EXPECT_EQ(m.signature, "FWS");
        EXPECT_EQ(m.version, 5);
        EXPECT_EQ(m.fileLength, bytes_.size());
        // The frame rate is 15 in 8.8 fixed point, 15 << 8 = 3840.
        EXPECT_EQ(m.rateRaw, 15 << 8);
        EXPECT_EQ(m.stage.xMin, 0);
        EXPECT_EQ(m.stage.yMin, 0);
        // Stage edges are the pixel size times 20: a width of 640 gives xMax 12800, and 32767
        // gives 655340, so the whole allowed range is stored.
        EXPECT_EQ(m.stage.xMax, c.w * 20);
        EXPECT_EQ(m.stage.yMax, c.h * 20);
        ASSERT_TRUE(m.hasBackground);
        EXPECT_EQ(m.background[0], c.rgb[0]);
        EXPECT_EQ(m.background[1], c.rgb[1]);
        EXPECT_EQ(m.background[2], c.rgb[2]);
        // Without a blank end there is one frame and one JPEG per slide.
        EXPECT_EQ(m.headerFrameCount, c.slides);
        EXPECT_EQ(m.timeline.frameCount, c.slides);
        EXPECT_EQ(m.jpegIds.size(), static_cast<size_t>(c.slides));
        EXPECT_TRUE(m.endTagLast);
    }
}

// Which depths are placed, on which frame, for the navigation and autoplay settings.
TEST_F(BuildSlideImageMovieTest, DepthsFollowTheEffectiveNavigation) {
    struct Case {
        const char* name;
        int controlType;
        bool autoplay, loop;
        int slides;
        std::vector<int32_t> timings;
        std::set<int> firstFrameDepths;
    };
    // Depth 100 holds the slide, 10 the clip carrying the keyboard script, and 300 the bar, which
    // only styles 2 and 3 place. A single slide, or autoplay with timings, leaves the slide alone,
    // and the stored style 7 places what style 1 does.
    const Case cases[] = {
        {"no navigation", 0, false, false, 3, {}, {100}},
        {"invisible", 1, false, false, 3, {}, {10, 100, 200}},
        {"bar on demand", 2, false, false, 3, {}, {10, 100, 200, 300}},
        {"bar always", 3, false, false, 4, {}, {10, 100, 200, 300}},
        {"one slide", 2, true, true, 1, {500}, {100}},
        {"one slide, no autoplay", 3, false, false, 1, {}, {100}},
        {"timings switch navigation off", 2, true, true, 2, {500, 600}, {100}},
        {"autoplay without timings", 0, true, true, 3, {}, {100}},
        {"stored style out of range", 7, false, false, 2, {}, {10, 100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlideMovieOptions options;
        options.navigationStyle = c.controlType;
        options.autoplay = c.autoplay;
        options.loop = c.loop;
        const int w = 320, h = 240;
        const SwfMovie m =
            Build(options, w, h, test::MakeSlides(c.slides, w, h), SlideTimingList{c.timings});
        ASSERT_EQ(m.timeline.frameCount, c.slides);

        // First-frame depths go into a set, so the order of the placement tags does not matter.
        std::set<int> firstDepths;
        for (const auto& p : m.timeline.placements) {
            if (p.frame == 0) {
                EXPECT_TRUE(p.hasCharacter);
                firstDepths.insert(p.depth);
            } else {
                // Later frames only place a new slide.
                EXPECT_EQ(p.depth, 100);
                EXPECT_TRUE(p.hasCharacter);
            }
        }
        EXPECT_EQ(firstDepths, c.firstFrameDepths);
        // One slide per frame, each removed before the next frame shows.
        int slidePlacements = 0;
        for (const auto& p : m.timeline.placements) {
            slidePlacements += p.depth == 100;
        }
        EXPECT_EQ(slidePlacements, c.slides);
        // Frame i+1 removes the previous slide: three slides give removals on frames 1 and 2, and
        // a single slide gives none.
        ASSERT_EQ(m.timeline.removals.size(), static_cast<size_t>(c.slides - 1));
        for (size_t i = 0; i < m.timeline.removals.size(); ++i) {
            EXPECT_EQ(m.timeline.removals[i].depth, 100);
            EXPECT_EQ(m.timeline.removals[i].frame, static_cast<int>(i) + 1);
        }

        for (const auto& p : m.timeline.placements) {
            if (p.depth == 10) {
                // The keyboard clip has exactly one clip action, with event mask 64; it must name
                // getCode and push each of the seven key numbers.
                ASSERT_EQ(p.clipActions.size(), 1u);
                EXPECT_EQ(p.clipActions[0].events, 64u);
                const auto words = ActionWords(p.clipActions[0].actions);
                EXPECT_TRUE(Contains(words, "s:getCode")) << "keyboard script";
                for (int key : {37, 38, 33, 39, 40, 34, 32}) {
                    EXPECT_TRUE(PushesNumber(words, key)) << "key " << key;
                }
            }
            if (p.depth == 300) {
                ASSERT_TRUE(p.hasMatrix);
                // The bar is placed relative to the stage's far corner: on the 320x240 stage that
                // is 211 across and 209 down.
                EXPECT_DOUBLE_EQ(p.tx, w - 109);
                EXPECT_DOUBLE_EQ(p.ty, h - 31);
                // Only style 2 shows the bar on demand. Its first clip action sets _visible, and
                // its second reads _ymouse, sets _visible again and pushes a distance of 5 with
                // either sign. Style 3 has no clip actions.
                if (c.controlType == 2) {
                    ASSERT_EQ(p.clipActions.size(), 2u);
                    EXPECT_EQ(p.clipActions[0].events, 1u);
                    EXPECT_EQ(p.clipActions[1].events, 2u);
                    EXPECT_TRUE(SetsProperty(p.clipActions[0].actions, "_visible", 7));
                    const auto& follow = p.clipActions[1].actions;
                    EXPECT_TRUE(ReadsProperty(follow, "_ymouse", 21));
                    EXPECT_TRUE(SetsProperty(follow, "_visible", 7));
                    const auto words = ActionWords(follow);
                    EXPECT_TRUE(PushesNumber(words, -5) || PushesNumber(words, 5));
                } else {
                    EXPECT_TRUE(p.clipActions.empty());
                }
            }
        }
    }
}

// The frame scripts: plain stops, or a timer with the slide's delay.
TEST_F(BuildSlideImageMovieTest, FrameActionsStopOrStartTheSlideTimer) {
    struct Case {
        const char* name;
        bool loop;
        std::vector<int32_t> timings;
        std::vector<int> timedDelays;  // per frame; 0 = a plain stop
    };
    // When playing once, the last frame gets a plain stop, while looping keeps a timer on every
    // frame. Timings beyond the slide count are ignored: four timings for three slides give 100,
    // 200 and then a stop.
    const Case cases[] = {
        {"loop", true, {2000, 3500}, {2000, 3500}},
        {"once", false, {1500, 2500, 9999}, {1500, 2500, 0}},
        {"longer timing list", false, {100, 200, 300, 400}, {100, 200, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlideMovieOptions options;
        options.autoplay = true;
        options.loop = c.loop;
        // The slide count comes from timedDelays, so the number of frames follows the expected
        // list and not the timing list.
        const int frames = static_cast<int>(c.timedDelays.size());
        const SwfMovie m =
            Build(options, 64, 48, test::MakeSlides(frames, 64, 48), SlideTimingList{c.timings});
        ASSERT_EQ(m.timeline.frameActions.size(), static_cast<size_t>(frames));
        for (int f = 0; f < frames; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f + 1));
            // Each frame has exactly one action list, and it sits on that frame.
            EXPECT_EQ(m.timeline.frameActionFrames[f], f);
            const auto& actions = m.timeline.frameActions[f];
            const auto words = ActionWords(actions);
            const auto decoded = test::DecodeActions(actions);
            // Every script begins with stop. A timed frame then pushes setInterval, clearInterval
            // and its delay, while a plain frame has nothing after the stop.
            EXPECT_EQ(decoded.front().code, 0x07) << "starts with stop";
            if (c.timedDelays[f] != 0) {
                EXPECT_TRUE(Contains(words, "s:setInterval"));
                EXPECT_TRUE(Contains(words, "s:clearInterval"));
                EXPECT_TRUE(PushesNumber(words, c.timedDelays[f]));
            } else {
                EXPECT_EQ(decoded.size(), 1u) << "only stop";
            }
        }
    }
}

TEST_F(BuildSlideImageMovieTest, NavigationButtonsReactToPressWithTheirShapes) {
    SlideMovieOptions options;
    options.navigationStyle = 3;
    const SwfMovie m = Build(options, 320, 240, test::MakeSlides(2, 320, 240));

    // The stage button (hit area only) and the bar's four round buttons.
    ASSERT_EQ(m.buttons.size(), 5u);
    int stageButtons = 0, roundButtons = 0;
    // Every button has a single action with condition 4; the buttons are told apart by the state
    // flags of their records.
    for (const auto& b : m.buttons) {
        ASSERT_EQ(b.actions.size(), 1u);
        EXPECT_EQ(b.actions[0].condition, 4);
        std::vector<uint8_t> states;
        for (const auto& r : b.records) {
            states.push_back(r.states);
        }
        // A single record with states 8 marks the stage button, whose first action must be
        // nextFrame; any other button must have three records with states 8, 5 and 2.
        if (states == std::vector<uint8_t>{8}) {
            ++stageButtons;
            const auto decoded = test::DecodeActions(b.actions[0].actions);
            ASSERT_FALSE(decoded.empty());
            EXPECT_EQ(decoded[0].code, 0x04) << "nextFrame";
        } else {
            EXPECT_EQ(states, (std::vector<uint8_t>{8, 5, 2}));
            ++roundButtons;
        }
    }
    EXPECT_EQ(stageButtons, 1);
    EXPECT_EQ(roundButtons, 4);

    // The bar and the keyboard clip are one-frame sprites; the bar holds five items.
    ASSERT_EQ(m.sprites.size(), 2u);
    size_t barItems = 0;
    for (const auto& s : m.sprites) {
        // Both sprites declare and hold one frame; the larger placement count, which is the bar's,
        // must be five.
        EXPECT_EQ(s.declaredFrames, 1);
        EXPECT_EQ(s.timeline.frameCount, 1);
        barItems = std::max(barItems, s.timeline.placements.size());
    }
    EXPECT_EQ(barItems, 5u);
}

// Every failure is reported, returns false and leaves no file behind.
TEST_F(BuildSlideImageMovieTest, FailuresWriteNothing) {
    struct Case {
        const char* name;
        int w, h;
        int slides;
        bool autoplay;
        std::vector<int32_t> timings;
        bool badJpeg;
        const char* expected;  // part of the error text
    };
    // Width and height must lie in 1..32767, so 0, -1, 32768, 100000 and INT_MIN fail, each with
    // its value in the message. Autoplay with fewer timings than slides fails too, and a second
    // buffer that is not a JPEG is reported as slide 2.
    const Case cases[] = {
        {"zero width", 0, 480, 2, false, {}, false, "width 0 pixels"},
        {"negative height", 640, -1, 2, false, {}, false, "height -1 pixels"},
        {"height 32768", 640, 32768, 2, false, {}, false, "height 32768 pixels"},
        {"huge",
         100000,
         480,
         2,
         false,
         {},
         false,
         "width 100000 pixels cannot be rendered: it must be between 1 and 32767."},
        {"smallest", INT_MIN, 480, 2, false, {}, false, "width -2147483648 pixels"},
        {"no image", 640, 480, 0, false, {}, false, "gave no slide image"},
        {"too few timings",
         64,
         48,
         3,
         true,
         {100, 200},
         false,
         "has 3 slide images but only 2 slide timings"},
        {"not a JPEG", 64, 48, 2, false, {}, true, "Slide 2 of the presentation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so each error text is checked on its own.
        auto reports = test::ReportCapture::Install();
        SlideImageList images = test::MakeSlides(c.slides, 32, 24);
        if (c.badJpeg) {
            images.buffers[1] = {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'};
        }
        SlideMovieOptions options;
        options.autoplay = c.autoplay;
        options.navigationStyle = 1;
        // Every case writes to the same path, and the fs::exists check after each case confirms
        // that no partial file was left.
        const std::string path = dir_ + "/failed.swf";
        EXPECT_FALSE(
            BuildSlideImageMovie(path, options, c.w, c.h, images, SlideTimingList{c.timings}));
        const std::string errors = reports->texts(ReportKind::Error);
        EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(path));
    }
    // After all the cases, the temp folder must still be empty.
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(BuildSlideImageMovieTest, UnwritableOutputIsReportedWithPathAndCause) {
    // Below a regular file nothing can be created, not even by root.
    const std::string blocker = dir_ + "/not-a-folder";
    // The blocker's contents and the folder's single entry are checked afterwards, so a failed
    // write must touch neither.
    test::WriteFile(blocker, "x");
    const std::string path = blocker + "/deck.swf";
    EXPECT_FALSE(BuildSlideImageMovie(path, SlideMovieOptions{}, 64, 48,
                                      test::MakeSlides(2, 64, 48), SlideTimingList{}));
    const auto entries = reports_->entries();
    // Exactly one report is expected: an error that begins with "Could not write the movie <path>:
    // " and goes on with a non-empty cause.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, ReportKind::Error);
    EXPECT_EQ(entries[0].text.rfind("Could not write the movie " + path + ": ", 0), 0u)
        << entries[0].text;
    EXPECT_GT(entries[0].text.size(), ("Could not write the movie " + path + ": ").size());
    EXPECT_EQ(test::ReadFile(blocker), "x");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace lv

namespace lv {
namespace {

// Counts the tags with code 43 in a timeline and checks that each body is the label followed by a
// NUL. It stores in *frame the number of code-1 tags seen before the last such tag, which is 0 for
// a label on the first frame; *frame is left alone when no label is found.
int FrameLabels(const test::SwfTimeline& timeline, const std::string& label, int* frame) {
    int count = 0, shown = 0;
    for (const auto& tag : timeline.tags) {
        if (tag.code == 1)
            ++shown;
        if (tag.code == 43) {
            ++count;
            const std::string text(tag.body.begin(), tag.body.end());
            EXPECT_EQ(text, label + '\0');
            *frame = shown;
        }
    }
    return count;
}

// Fixture that builds 64x48 decks with a chosen slide count and parses each file at once, keeping
// no bytes.
class BuildSlideImageMovieEndsTest : public testing::Test {
protected:
    void SetUp() override {
        reports_ = test::ReportCapture::Install();
        dir_ = test::MakeTempDir("movie-ends");
    }
    void TearDown() override { SetReportSink(nullptr); }

    SwfMovie Build(const SlideMovieOptions& options, int slides, const SlideTimingList& timings) {
        const std::string path = dir_ + "/deck" + std::to_string(++serial_) + ".swf";
        EXPECT_TRUE(
            BuildSlideImageMovie(path, options, 64, 48, test::MakeSlides(slides, 64, 48), timings));
        EXPECT_EQ(reports_->texts(ReportKind::Error), "");
        return test::ParseSwf(Bytes(path));
    }

    std::shared_ptr<test::ReportCapture> reports_;
    std::string dir_;
    int serial_ = 0;
};

TEST_F(BuildSlideImageMovieEndsTest, NoPrintLabelsTheFirstFrameOnly) {
    for (bool noPrint : {false, true}) {
        SCOPED_TRACE(noPrint);
        SlideMovieOptions options;
        options.navigationStyle = 1;
        options.noPrint = noPrint;
        const SwfMovie m = Build(options, 3, {});
        int frame = -1;
        // With noPrint the label "!#p" appears once, on frame 0, and adds no frame: the header
        // still counts 3.
        EXPECT_EQ(FrameLabels(m.timeline, "!#p", &frame), noPrint ? 1 : 0);
        if (noPrint) {
            EXPECT_EQ(frame, 0);
        }
        EXPECT_EQ(m.headerFrameCount, 3);
    }
}

// The bar's button whose action reads _totalframes: the last button.
const test::SwfButton* LastButton(const SwfMovie& m) {
    // Returns the first button whose first action names _totalframes, or null if no button does.
    for (const auto& b : m.buttons) {
        if (!b.actions.empty() && Contains(ActionWords(b.actions[0].actions), "s:_totalframes"))
            return &b;
    }
    return nullptr;
}

TEST_F(BuildSlideImageMovieEndsTest, BlankEndAddsAnEmptyStoppingFrame) {
    struct Case {
        const char* name;
        int slides;
        int navigation;
        bool autoplay, loop;
        std::vector<int32_t> timings;
    };
    // The cases cover the bar, a click-through single slide, and autoplay both once and looping,
    // so the end frame is checked under each kind of navigation.
    const Case cases[] = {
        {"bar", 3, 3, false, false, {}},
        {"click, one slide", 1, 1, false, false, {}},
        {"autoplay once", 2, 0, true, false, {700, 900}},
        {"autoplay loop", 2, 0, true, true, {700, 900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlideMovieOptions options;
        options.navigationStyle = c.navigation;
        options.autoplay = c.autoplay;
        options.loop = c.loop;
        options.blankEnd = true;
        const SwfMovie m = Build(options, c.slides, SlideTimingList{c.timings});
        // blankEnd adds one frame after the slides: two slides give three frames.
        const int frames = c.slides + 1;
        EXPECT_EQ(m.headerFrameCount, frames);
        EXPECT_EQ(m.timeline.frameCount, frames);
        // Nothing is placed on the end frame, and the last slide is gone from it.
        for (const auto& p : m.timeline.placements)
            EXPECT_LT(p.frame, c.slides);
        // The end frame, whose index equals the slide count, must remove the slide at depth 100.
        bool lastSlideRemoved = false;
        for (const auto& r : m.timeline.removals)
            lastSlideRemoved |= r.frame == c.slides && r.depth == 100;
        EXPECT_TRUE(lastSlideRemoved);
        // The end frame stops; the last slide plays on into it only when autoplaying once.
        ASSERT_EQ(m.timeline.frameActionFrames.back(), c.slides);
        EXPECT_EQ(test::DecodeActions(m.timeline.frameActions.back()).size(), 1u);
        // The last slide's script holds a timer exactly when autoplay is on, whether looping or
        // not.
        const auto lastSlide = ActionWords(m.timeline.frameActions[c.slides - 1]);
        EXPECT_EQ(Contains(lastSlide, "s:setInterval"), c.autoplay);
        // Navigation stays in a one-slide movie that has somewhere to go.
        bool keyboard = false;
        for (const auto& p : m.timeline.placements)
            keyboard |= p.depth == 10;
        EXPECT_EQ(keyboard, c.navigation != 0);
        // With the bar, the last button works out its target with action 0x0B, which the test
        // takes as the minus one in _totalframes - 1.
        if (c.navigation == 3) {
            const test::SwfButton* last = LastButton(m);
            ASSERT_NE(last, nullptr);
            EXPECT_TRUE(HasCode(last->actions[0].actions, 0x0B)) << "_totalframes - 1";
        }
    }
}

TEST_F(BuildSlideImageMovieEndsTest, WithoutBlankEndTheLastButtonGoesToTheLastFrame) {
    SlideMovieOptions options;
    options.navigationStyle = 3;
    const SwfMovie m = Build(options, 3, {});
    EXPECT_EQ(m.headerFrameCount, 3);
    const test::SwfButton* last = LastButton(m);
    ASSERT_NE(last, nullptr);
    // Without a blank end, that code is absent from the last button.
    EXPECT_FALSE(HasCode(last->actions[0].actions, 0x0B));
}

}  // namespace
}  // namespace lv
