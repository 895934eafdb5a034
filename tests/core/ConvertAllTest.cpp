/*
 * Runs ConvertAll end to end over a fake office and checks what lands in the output folder: the
 * movies and pages of whole and split conversions, player pages carrying the deck's text, and
 * cancellation at every progress step. It also covers failures that end one job without touching
 * the others, distinct names for same-named decks of one run, frame-size checks and the reuse of
 * warm offices. The fixture wires the hooks to the fake office, to a scripted progress display
 * that can cancel, and to a recorder of opened folders. Most tests also check that every office
 * the run started has quit.
 */
#include "core/ConvertAll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "ReportCapture.h"
#include "TestEnvironment.h"
#include "office/ObjectModelValues.h"
#include "office/fake/FakeOffice.h"

namespace lv {
namespace {
namespace fs = std::filesystem;

// A progress display that records every call and cancels at a chosen stage.
struct ScriptedProgress : ProgressCallback {
    // A Log outlives each ScriptedProgress, since every job gets its own display writing to the
    // fixture's one log. A test therefore reads all calls after the run and resets the log between
    // runs.
    struct Log {
        std::vector<std::string> calls;
        int cancelAtStage = 0;  // 1..3, 0: never
        int stages = 0;
    };
    explicit ScriptedProgress(Log& log) : log(log) {}
    // Each call is logged as kind:text:number. Only step reports count as stages, and returning 0
    // on the chosen stage is how the display asks to cancel; 1 means go on.
    int Report(int kind, const std::string& text, int number) override {
        log.calls.push_back(std::to_string(kind) + ":" + text + ":" + std::to_string(number));
        if (kind != kProgressStep)
            return 1;
        return ++log.stages == log.cancelAtStage ? 0 : 1;
    }
    Log& log;
};

// The frame count in a SWF file's header (after the variable-size stage rectangle).
int SwfFrameCount(const std::string& bytes) {
    // Only an uncompressed movie is read. Short data or any other signature gives -1.
    if (bytes.size() < 9 || bytes.compare(0, 3, "FWS") != 0)
        return -1;
    // Byte 8 starts the stage rectangle, whose top five bits give the bit width of its four
    // fields. With 15 bits the rectangle takes (5 + 60 + 7) / 8 = 9 bytes, so after the two
    // frame-rate bytes the little-endian count sits at bytes 19 and 20.
    int bits = static_cast<unsigned char>(bytes[8]) >> 3;
    size_t rect = (5 + 4 * bits + 7) / 8;
    size_t at = 8 + rect + 2;
    if (bytes.size() < at + 2)
        return -1;
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

std::set<std::string> Listing(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename());
    return names;
}

// The second field of each slide is a base value plus its index, so it differs from slide to
// slide. advance is shared by all slides.
office::FakeDeck Deck(int slides, float advance = 0) {
    office::FakeDeck deck;
    for (int i = 0; i < slides; ++i)
        deck.slides.push_back({advance, 0x3366CCu + i});
    return deck;
}

// A deck whose object model the animation-preserving engine can read: one master with a
// solid background, `slides` empty slides on it.
office::FakeDeck ModelDeck(int slides) {
    office::FakeDeck deck = Deck(slides);
    auto& model = deck.model;
    model.masters.resize(1);
    model.masters[0].name = "Master";
    office::snapshot::ShapeRecord background;
    background.fill.type = 1;
    // -1 is the object model's true value.
    background.fill.visible = -1;
    model.masters[0].background = {background};
    model.slideMaster = 0;
    model.titleMaster = -1;
    model.slides.resize(static_cast<size_t>(slides));
    for (int i = 0; i < slides; ++i) {
        model.slides[i].slideIndex = model.slides[i].slideNumber = i + 1;
        model.slides[i].slideID = 256 + i;
    }
    return deck;
}

// Warm offices over the fake: each one serves decks through the fake's factory, as a
// slot's kept office would, and records how many it served.
struct WarmOffices {
    explicit WarmOffices(office::FakeOffice& fake) : fake(fake) {}

    // Each Office counts its serves in its owner's served vector at its own index. Serving reads a
    // flag shared with the application it handed out, which is true from the moment Serve wraps
    // the fake's application until that application quits.
    class Office : public office::ReusableOffice {
    public:
        Office(WarmOffices& owner, size_t index) : owner_(owner), index_(index) {}
        std::unique_ptr<office::Application> Serve() override {
            ++owner_.served[index_];
            return std::make_unique<Served>(owner_.fake.Factory()(), serving_);
        }
        bool Serving() const override { return *serving_; }
        std::string Unfit(const office::OfficeSlotPolicy&) const override { return ""; }
        bool Answers(std::chrono::milliseconds) override { return true; }
        void End() override { owner_.ended[index_] = true; }

    private:
        // The fake's application, whose Quit hands the office back.
        struct Served : office::Application {
            Served(std::unique_ptr<office::Application> inner, std::shared_ptr<bool> serving)
                : inner(std::move(inner)), serving(std::move(serving)) {
                *this->serving = true;
            }
            // Destroying a served application quits it too, so an office whose application is
            // dropped without an explicit Quit still reads as not serving.
            ~Served() override { Quit(); }
            std::unique_ptr<office::Presentations> Presentations() override {
                return inner->Presentations();
            }
            void Quit() override {
                inner->Quit();
                *serving = false;
            }
            std::unique_ptr<office::Application> inner;
            std::shared_ptr<bool> serving;
        };
        WarmOffices& owner_;
        size_t index_;
        std::shared_ptr<bool> serving_ = std::make_shared<bool>(false);
    };

    // Each office started appends a zero serve count and an unended flag, then takes the new last
    // index. served and ended therefore list offices in the order they started.
    office::ReusableOfficeFactory Factory() {
        return [this]() -> std::unique_ptr<office::ReusableOffice> {
            served.push_back(0);
            ended.push_back(false);
            return std::make_unique<Office>(*this, served.size() - 1);
        };
    }

    office::FakeOffice& fake;
    std::vector<int> served;  // decks served, per office started
    std::vector<bool> ended;
};

class ConvertAllTest : public testing::Test {
protected:
    // OpenDest 0 keeps the output folder closed unless a test sets it.
    void SetUp() override {
        out = test::MakeTempDir("out");
        settings.OutputDir = out;
        settings.OpenDest = 0;
        hooks.startOffice = office.Factory();
        hooks.makeProgress = [this](const ConversionJob&) {
            return std::make_unique<ScriptedProgress>(progress);
        };
        hooks.openFolder = [this](const std::string& folder) { opened.push_back(folder); };
    }

    ConversionSummary Convert(const std::vector<std::string>& paths) {
        return ConvertAll(paths, settings, hooks);
    }

    office::FakeOffice office;
    ConversionSettings settings;
    ConversionHooks hooks;
    ScriptedProgress::Log progress;
    std::vector<std::string> opened;
    std::string out;
};

TEST_F(ConvertAllTest, WholeDeckGivesMoviePageAndNoTemporaryFolder) {
    office.AddDeck("/decks/q3.final.pptx", Deck(3));
    test::ReportCapture reports;
    ConversionSummary summary = Convert({"/decks/q3.final.pptx"});
    EXPECT_EQ(summary.converted, 1);
    EXPECT_TRUE(reports.texts().empty()) << reports.texts()[0];
    // Only the movie and the page remain; the temporary folder q3_final_zzz_, into which the
    // slides were drawn, is removed after the movie is built.
    EXPECT_EQ(Listing(out), (std::set<std::string>{"q3.final.swf", "q3.final.htm"}));
    // The movie has one frame per slide.
    EXPECT_EQ(SwfFrameCount(test::ReadFile(out + "/q3.final.swf")), 3);
    EXPECT_NE(test::ReadFile(out + "/q3.final.htm").find("VALUE=\"q3.final.swf\""),
              std::string::npos);
    // The office drew the slides at the frame size plus the overlap, into the job's own
    // temporary folder.
    int drawnThere = 0;
    for (const std::string& call : office.Calls()) {
        drawnThere += call.rfind("SlideRange.Export(" + out + "/q3_final_zzz_/Slide", 0) == 0 &&
                      call.find(".png,PNG,642,482)") != std::string::npos;
    }
    EXPECT_EQ(drawnThere, 3);
    // The Converting step carries the count of the slides exported.
    EXPECT_EQ(progress.calls,
              (std::vector<std::string>{"3::0", "0::3", "1:Analyzing\n/decks/q3.final.pptx:0",
                                        "1:Converting\n/decks/q3.final.pptx:3",
                                        "1:Outputting\n" + out + "/q3.final.swf:0"}));
    // Running() of 0 means every office the job started has quit.
    EXPECT_EQ(office.Running(), 0);
}

TEST_F(ConvertAllTest, ThePlayerPageCarriesTheDecksTextReadOnlyForIt) {
    office::FakeDeck deck = Deck(2);
    deck.model.title = "Quarterly <results>";
    deck.model.slides.resize(2);
    for (int i = 0; i < 2; ++i) {
        auto& slide = deck.model.slides[static_cast<size_t>(i)];
        slide.slideID = slide.slideIndex = slide.slideNumber = i + 1;
        office::snapshot::ShapeRecord title;
        title.type = office::msoPlaceholder;
        title.placeholderType = office::ppPlaceholderTitle;
        title.hasTextFrame = -1;
        title.textFrame.hasText = -1;
        office::snapshot::ParagraphRecord paragraph;
        office::snapshot::RunRecord run;
        run.text = "Part " + std::to_string(i + 1);
        // length counts the run's characters, and "Part 1" has 6.
        run.length = 6;
        paragraph.runs.push_back(run);
        paragraph.text = run.text;
        paragraph.length = 6;
        title.textFrame.paragraphs.push_back(paragraph);
        slide.shapes.push_back(title);
    }
    office.AddDeck("/decks/q3.pptx", deck);
    // GenHTML 0 writes no movie page, so without a player page nothing asks for the model.
    settings.GenHTML = 0;
    test::ReportCapture reports;

    // Without a player page the slide-image engine reads nothing of the deck's model.
    ASSERT_EQ(Convert({"/decks/q3.pptx"}).converted, 1);
    for (const std::string& call : office.Calls())
        EXPECT_NE(call, "Presentation.Model");

    // Settings carry over between the runs of one test, so each later run adds its changes to the
    // ones before.
    settings.PlayerPage = 1;
    settings.Transcript = 1;
    ASSERT_EQ(Convert({"/decks/q3.pptx"}).converted, 1);
    EXPECT_TRUE(reports.texts().empty()) << reports.texts()[0];
    std::string page = test::ReadFile(out + "/q3.html");
    // The deck title is escaped for HTML, and each slide's heading comes from its title
    // placeholder's text.
    EXPECT_NE(page.find("<title>Quarterly &lt;results&gt;</title>"), std::string::npos) << page;
    EXPECT_NE(page.find("<h2>Slide 1: Part 1</h2>"), std::string::npos) << page;
    EXPECT_NE(page.find("<h2>Slide 2: Part 2</h2>"), std::string::npos) << page;

    // Split: each slide's page holds its own slide's text.
    settings.SplitPPT = 1;
    ASSERT_EQ(Convert({"/decks/q3.pptx"}).converted, 1);
    // With SplitPPT on as well as PlayerPage, slide 2's player page is q3_0002.html, and its title
    // adds the slide's place in the deck.
    page = test::ReadFile(out + "/q3_0002.html");
    EXPECT_NE(page.find("<title>Quarterly &lt;results&gt;, slide 2 of 2</title>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("Slide 2: Part 2"), std::string::npos) << page;
    EXPECT_EQ(page.find("Part 1"), std::string::npos) << page;
}

// A failed model read costs only the text. There is one report, the page is titled with the base
// name and has no headings, and the movie is still written.
TEST_F(ConvertAllTest, ADeckWhoseTextCannotBeReadStillGivesItsMovieAndPage) {
    office.AddDeck("/decks/q3.pptx", Deck(2));
    office.FailOn("Presentation.Model",
                  office::AutomationError(office::ErrorCode::Failed, "the walk broke"));
    settings.PlayerPage = 1;
    test::ReportCapture reports;
    ASSERT_EQ(Convert({"/decks/q3.pptx"}).converted, 1) << testing::PrintToString(reports.texts());
    ASSERT_EQ(reports.texts().size(), 1u);
    EXPECT_EQ(reports.texts()[0],
              "The text of /decks/q3.pptx could not be read, so its player page carries none: "
              "the walk broke");
    const std::string page = test::ReadFile(out + "/q3.html");
    EXPECT_NE(page.find("<title>q3</title>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<h2>"), std::string::npos) << page;
    EXPECT_TRUE(fs::is_regular_file(out + "/q3.swf"));
}

TEST_F(ConvertAllTest, SplitModeWritesOneMovieAndLinkedPagePerSlide) {
    office.AddDeck("/decks/base.ppt", Deck(3));
    settings.SplitPPT = 1;
    Convert({"/decks/base.ppt"});
    // Page 1 is base.htm without a number, while every movie is numbered. Each movie holds its one
    // slide as a single frame.
    EXPECT_EQ(Listing(out),
              (std::set<std::string>{"base_0001.swf", "base_0002.swf", "base_0003.swf", "base.htm",
                                     "base_0002.htm", "base_0003.htm"}));
    for (int n = 1; n <= 3; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/base_%04d.swf", n);
        EXPECT_EQ(SwfFrameCount(test::ReadFile(out + name)), 1);
    }
    std::string first = test::ReadFile(out + "/base.htm");
    std::string middle = test::ReadFile(out + "/base_0002.htm");
    std::string last = test::ReadFile(out + "/base_0003.htm");
    // Pages link to their neighbours: the first has no Prev link and the last no Next link.
    EXPECT_NE(first.find("VALUE=\"base_0001.swf\""), std::string::npos);
    EXPECT_EQ(first.find("Prev"), std::string::npos);
    EXPECT_NE(first.find("<a href=\"base_0002.htm\">Next</a>"), std::string::npos);
    EXPECT_NE(middle.find("<a href=\"base.htm\">Prev</a> <a href=\"base_0003.htm\">Next</a>"),
              std::string::npos);
    EXPECT_NE(last.find("<a href=\"base_0002.htm\">Prev</a> <p>"), std::string::npos);
    EXPECT_EQ(last.find("Next"), std::string::npos);
}

TEST_F(ConvertAllTest, CancelAtEachStageLeavesNothing) {
    office.AddDeck("/decks/deck.pptx", Deck(2));
    for (int stage = 1; stage <= 3; ++stage) {
        // Resetting the log also clears the stage count, so each run cancels at the stage chosen
        // for it.
        progress = {};
        progress.cancelAtStage = stage;
        test::ReportCapture reports;
        ConversionSummary summary = Convert({"/decks/deck.pptx"});
        EXPECT_EQ(summary.cancelled, 1) << stage;
        // Whichever stage the cancel comes at, no movie, page or temporary folder is left, and
        // nothing is reported.
        EXPECT_TRUE(Listing(out).empty()) << stage << ": " << *Listing(out).begin();
        EXPECT_TRUE(reports.texts().empty()) << stage;
        EXPECT_EQ(office.Running(), 0);
    }
}

// An empty list shows the conversion list and reports it. The output folder stays closed even with
// OpenDest on.
TEST_F(ConvertAllTest, EmptyListIsReported) {
    bool shown = false;
    hooks.showConversionList = [&] { shown = true; };
    settings.OpenDest = 1;
    test::ReportCapture reports;
    ConversionSummary summary = Convert({});
    EXPECT_TRUE(shown);
    EXPECT_EQ(reports.texts(), std::vector<std::string>{"Conversion list is empty!"});
    EXPECT_EQ(summary.converted + summary.failed, 0);
    EXPECT_TRUE(opened.empty());
}

TEST_F(ConvertAllTest, OfficeErrorEndsOnlyItsJob) {
    // The first deck is unknown to the office: opening it throws, as a broken file does.
    office.AddDeck("/decks/two.pptx", Deck(2));
    office.AddDeck("/decks/three.pptx", Deck(1));
    settings.OpenDest = 1;
    test::ReportCapture reports;
    ConversionSummary summary =
        Convert({"/decks/one.pptx", "/decks/two.pptx", "/decks/three.pptx"});
    EXPECT_EQ(summary.failed, 1);
    EXPECT_EQ(summary.converted, 2);
    // The one report carries the failing deck's path as its context.
    ASSERT_EQ(reports.entries().size(), 1u);
    EXPECT_EQ(reports.entries()[0].context, "/decks/one.pptx");
    EXPECT_EQ(Listing(out),
              (std::set<std::string>{"two.swf", "two.htm", "three.swf", "three.htm"}));
    EXPECT_EQ(opened, std::vector<std::string>{out});  // once, after the last job
    EXPECT_EQ(office.Running(), 0);
}

// Opening the folder does not depend on any job succeeding.
TEST_F(ConvertAllTest, OutputFolderOpensOnceEvenWhenEveryJobFails) {
    settings.OpenDest = 1;
    test::ReportCapture reports;
    Convert({"/decks/missing1.ppt", "/decks/missing2.ppt"});
    EXPECT_EQ(reports.texts().size(), 2u);
    EXPECT_EQ(opened, std::vector<std::string>{out});
}

// The blocked movie fails the job before any page is written, and the folder standing in its way
// is left as it was.
TEST_F(ConvertAllTest, UnwritableMovieFailsTheJobWithoutPage) {
    office.AddDeck("/decks/deck.pptx", Deck(2));
    fs::create_directory(out + "/deck.swf");  // a folder where the movie should go
    test::ReportCapture reports;
    ConversionSummary summary = Convert({"/decks/deck.pptx"});
    EXPECT_EQ(summary.failed, 1);
    EXPECT_EQ(reports.texts().size(), 1u);
    EXPECT_EQ(Listing(out), std::set<std::string>{"deck.swf"});
    EXPECT_TRUE(fs::is_directory(out + "/deck.swf"));
}

// The movie of slide 1, written before slide 2's failed, is removed and no page is written, so
// only the blocking folder stays.
TEST_F(ConvertAllTest, UnwritableSplitMovieRemovesTheSlidesWritten) {
    office.AddDeck("/decks/deck.pptx", Deck(3));
    settings.SplitPPT = 1;
    fs::create_directory(out + "/deck_0002.swf");
    test::ReportCapture reports;
    ConversionSummary summary = Convert({"/decks/deck.pptx"});
    EXPECT_EQ(summary.failed, 1);
    EXPECT_EQ(Listing(out), std::set<std::string>{"deck_0002.swf"});
}

// A file left in the temporary folder from before the run is not drawn into the movie, which has
// two frames for two slides. It is not kept either, because the folder is gone afterwards.
TEST_F(ConvertAllTest, StaleSlideFilesNeverEnterTheMovie) {
    office.AddDeck("/decks/deck.pptx", Deck(2));
    fs::create_directories(out + "/deck_zzz_");
    test::WriteFile(out + "/deck_zzz_/Slide9.pdf", "stale");
    test::ReportCapture reports;
    ConversionSummary summary = Convert({"/decks/deck.pptx"});
    EXPECT_EQ(summary.converted, 1);
    EXPECT_EQ(SwfFrameCount(test::ReadFile(out + "/deck.swf")), 2);
    EXPECT_FALSE(fs::exists(out + "/deck_zzz_"));
}

// A temporary path that is a symlink fails the job with this report. Nothing is deleted through
// the link, the link itself is left, and no movie is written.
TEST_F(ConvertAllTest, TemporaryPathThatIsALinkIsRefused) {
    office.AddDeck("/decks/deck.pptx", Deck(2));
    std::string elsewhere = test::MakeTempDir("elsewhere");
    test::WriteFile(elsewhere + "/keep.txt", "keep");
    fs::create_directory_symlink(elsewhere, out + "/deck_zzz_");
    test::ReportCapture reports;
    ConversionSummary summary = Convert({"/decks/deck.pptx"});
    EXPECT_EQ(summary.failed, 1);
    EXPECT_EQ(reports.texts(), std::vector<std::string>{"Can't remove tempary files"});
    EXPECT_EQ(Listing(elsewhere), std::set<std::string>{"keep.txt"});
    EXPECT_TRUE(fs::is_symlink(out + "/deck_zzz_"));
    EXPECT_FALSE(fs::exists(out + "/deck.swf"));
}

// With KeepAnimations the whole deck is composed into one movie, and the page names that movie by
// its bare file name.
TEST_F(ConvertAllTest, KeepAnimationsWritesOneMovieAndAPageNamingItRelatively) {
    office.AddDeck("/decks/a.pptx", ModelDeck(3));
    settings.KeepAnimations = 1;
    settings.SplitPPT = 1;  // does not apply: one movie per deck
    test::ReportCapture reports;
    ConversionSummary summary = Convert({"/decks/a.pptx"});
    EXPECT_EQ(summary.converted, 1) << (reports.texts().empty() ? "" : reports.texts()[0]);
    EXPECT_EQ(Listing(out), (std::set<std::string>{"a.swf", "a.htm"}));
    // Three slides without transitions or builds: one frame each.
    EXPECT_EQ(SwfFrameCount(test::ReadFile(out + "/a.swf")), 3);
    EXPECT_NE(test::ReadFile(out + "/a.htm").find("VALUE=\"a.swf\""), std::string::npos);
    ASSERT_GE(progress.calls.size(), 3u);
    EXPECT_EQ(progress.calls[progress.calls.size() - 5], "0::4");
    // The last progress report is the composition of the last slide.
    EXPECT_EQ(progress.calls.back(), "1:Building Flash\n\nComposing Slide 3 of 3:0");
    EXPECT_EQ(office.Running(), 0);
}

TEST_F(ConvertAllTest, KeepAnimationsCancelledAtAnyStepLeavesNothing) {
    office.AddDeck("/decks/deck.pptx", ModelDeck(3));
    settings.KeepAnimations = 1;
    // Analysis steps (fonts, master, three slides), then composition steps.
    for (int stage = 1; stage <= 9; ++stage) {
        progress = {};
        progress.cancelAtStage = stage;
        test::ReportCapture reports;
        ConversionSummary summary = Convert({"/decks/deck.pptx"});
        EXPECT_EQ(summary.cancelled, 1) << stage;
        // As with slide images, each cancel leaves an empty folder and no report.
        EXPECT_TRUE(Listing(out).empty()) << stage << ": " << *Listing(out).begin();
        EXPECT_TRUE(reports.texts().empty()) << stage;
        EXPECT_EQ(office.Running(), 0);
    }
}

TEST_F(ConvertAllTest, KeepAnimationsMovieThatCannotBeSavedFailsWithoutPage) {
    office.AddDeck("/decks/deck.pptx", ModelDeck(2));
    settings.KeepAnimations = 1;
    fs::create_directory(out + "/deck.swf");  // a folder where the movie should go
    test::ReportCapture reports;
    ConversionSummary summary = Convert({"/decks/deck.pptx"});
    EXPECT_EQ(summary.failed, 1);
    ASSERT_EQ(reports.texts().size(), 1u);
    // The failure report names the movie path that could not be saved.
    EXPECT_NE(reports.texts()[0].find(out + "/deck.swf"), std::string::npos) << reports.texts()[0];
    EXPECT_EQ(Listing(out), std::set<std::string>{"deck.swf"});
    EXPECT_TRUE(fs::is_directory(out + "/deck.swf"));
}

// A missing folder and a path that is a file are both refused with the same report.
TEST_F(ConvertAllTest, KeepAnimationsIntoAMissingFolderOrAFileIsRefused) {
    office.AddDeck("/decks/deck.pptx", Deck(1));
    settings.KeepAnimations = 1;
    test::WriteFile(out + "/file", "x");
    for (const std::string& folder : {out + "/missing", out + "/file"}) {
        settings.OutputDir = folder;
        test::ReportCapture reports;
        ConversionSummary summary = Convert({"/decks/deck.pptx"});
        EXPECT_EQ(summary.failed, 1) << folder;
        EXPECT_EQ(reports.texts(),
                  std::vector<std::string>{
                      "Failed to convert!\nPlease make sure the output folder exists!"});
    }
    // Started() of 0 shows that the folder check comes before any office is launched.
    EXPECT_EQ(office.Started(), 0);
    EXPECT_EQ(Listing(out), std::set<std::string>{"file"});
}

TEST_F(ConvertAllTest, SameNamedDecksOfOneRunGetDistinctNames) {
    struct Case {
        std::vector<std::string> decks;
        int split;
        int jobs;
        std::set<std::string> files;
        std::vector<std::string> renamedTo;  // per deck, "" when it keeps its name
    };
    // A renamed deck takes the first free suffix after its base name, -2, then -3 and so on. A
    // later deck already named deck-2 therefore finds deck-2 taken and becomes deck-2-2.
    const Case cases[] = {
        {{"/one/deck.ppt", "/two/deck.ppt"},
         0,
         1,
         {"deck.swf", "deck.htm", "deck-2.swf", "deck-2.htm"},
         {"", "deck-2"}},
        {{"/one/talk.pptx", "/one/talk.ppt", "/two/other.pptx"},
         0,
         2,
         {"talk.swf", "talk.htm", "talk-2.swf", "talk-2.htm", "other.swf", "other.htm"},
         {"", "talk-2", ""}},
        {{"/one/deck.ppt", "/two/deck.pps", "/three/deck.pptx", "/four/deck-2.odp"},
         0,
         2,
         {"deck.swf", "deck.htm", "deck-2.swf", "deck-2.htm", "deck-3.swf", "deck-3.htm",
          "deck-2-2.swf", "deck-2-2.htm"},
         {"", "deck-2", "deck-3", "deck-2-2"}},
        // Split: the second page of "deck" is the first page of "deck_0002".
        {{"/one/deck.ppt", "/two/deck.ppt", "/two/deck_0002.ppt"},
         1,
         2,
         {"deck_0001.swf", "deck_0002.swf", "deck.htm", "deck_0002.htm",  // two slides
          "deck-2_0001.swf", "deck-2_0002.swf", "deck-2_0003.swf", "deck-2.htm", "deck-2_0002.htm",
          "deck-2_0003.htm",  // three
          "deck_0002-2_0001.swf", "deck_0002-2_0002.swf", "deck_0002-2_0003.swf",
          "deck_0002-2_0004.swf", "deck_0002-2.htm", "deck_0002-2_0002.htm", "deck_0002-2_0003.htm",
          "deck_0002-2_0004.htm"},  // four
         {"", "deck-2", "deck_0002-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decks[0] + " split " + std::to_string(c.split));
        fs::remove_all(out);
        fs::create_directories(out);
        // A fresh fake for each case holds only that case's decks.
        office::FakeOffice decks;
        // Deck i gets i + 2 slides, so the movies of different decks can be told apart by frame
        // count.
        for (size_t i = 0; i < c.decks.size(); ++i)
            decks.AddDeck(c.decks[i], Deck(static_cast<int>(i) + 2));
        hooks.startOffice = decks.Factory();
        hooks.makeProgress = nullptr;
        // Even with two parallel jobs, names are given in list order, as renamedTo expects for
        // each deck.
        hooks.parallelJobs = c.jobs;
        settings.SplitPPT = c.split;
        test::ReportCapture reports;
        ConversionSummary summary = Convert(c.decks);
        EXPECT_EQ(summary.converted, static_cast<int>(c.decks.size()));
        EXPECT_EQ(Listing(out), c.files);
        // One warning per renamed deck, naming it and the earlier deck whose name it had.
        std::vector<std::string> expectedContexts;
        for (size_t i = 0; i < c.decks.size(); ++i) {
            if (c.renamedTo[i].empty())
                continue;
            expectedContexts.push_back(c.decks[i]);
            if (!c.split) {
                // Each deck's own movie: deck i has i + 2 slides.
                EXPECT_EQ(SwfFrameCount(test::ReadFile(out + "/" + c.renamedTo[i] + ".swf")),
                          static_cast<int>(i) + 2);
            }
        }
        std::vector<std::string> contexts;
        for (const auto& entry : reports.entries()) {
            EXPECT_EQ(entry.kind, ReportKind::Warning) << entry.text;
            EXPECT_NE(entry.text.find(entry.context), std::string::npos) << entry.text;
            EXPECT_NE(entry.text.find(" converted earlier in this run"), std::string::npos);
            contexts.push_back(entry.context);
        }
        // Reports are compared as sorted lists because parallel jobs may report in any order.
        std::sort(contexts.begin(), contexts.end());
        std::sort(expectedContexts.begin(), expectedContexts.end());
        EXPECT_EQ(contexts, expectedContexts);
        if (!c.split) {
            // The first deck's movie is its own (two slides), not written over.
            std::string first = fs::path(c.decks[0]).stem().string();
            EXPECT_EQ(SwfFrameCount(test::ReadFile(out + "/" + first + ".swf")), 2);
        }
    }
}

TEST_F(ConvertAllTest, RenamedDeckWarningNamesBothDecks) {
    office.AddDeck("/one/deck.ppt", Deck(1));
    office.AddDeck("/two/deck.pps", Deck(1));
    test::ReportCapture reports;
    Convert({"/one/deck.ppt", "/two/deck.pps"});
    // The warning gives the new name, the name it replaces and the earlier deck that holds that
    // name.
    EXPECT_EQ(reports.texts(),
              std::vector<std::string>{"The output of /two/deck.pps is named \"deck-2\" instead "
                                       "of \"deck\": /one/deck.ppt, converted earlier in this "
                                       "run, writes under that name."});
}

// Stored sizes are used as they are; only a size that cannot be drawn is refused, before
// the office starts.
TEST_F(ConvertAllTest, StoredFrameSizesOutsideTheOptionsRange) {
    // {15, 2049} converts as stored. Only a width or height outside 1..32767 is refused, with a
    // message naming the value, and the refusal leaves no files.
    struct Case {
        int32_t width, height;
        const char* error;  // "" when the deck converts
    };
    const Case cases[] = {
        {2400, 1800, ""},
        {15, 2049, ""},
        {0, 480, "The frame width 0 pixels cannot be rendered: it must be between 1 and 32767."},
        {640, -5, "The frame height -5 pixels cannot be rendered: it must be between 1 and 32767."},
        {40000, 480,
         "The frame width 40000 pixels cannot be rendered: it must be between 1 and 32767."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        fs::remove_all(out);
        fs::create_directories(out);
        office::FakeOffice decks;
        decks.AddDeck("/decks/deck.pptx", Deck(2));
        hooks.startOffice = decks.Factory();
        settings.Width = c.width;
        settings.Height = c.height;
        test::ReportCapture reports;
        ConversionSummary summary = Convert({"/decks/deck.pptx"});
        if (*c.error) {
            EXPECT_EQ(summary.failed, 1);
            EXPECT_EQ(reports.texts(), std::vector<std::string>{c.error});
            EXPECT_EQ(decks.Started(), 0);
            EXPECT_TRUE(Listing(out).empty());
        } else {
            EXPECT_EQ(summary.converted, 1);
            EXPECT_TRUE(reports.texts().empty()) << reports.texts()[0];
            EXPECT_EQ(Listing(out), (std::set<std::string>{"deck.swf", "deck.htm"}));
            // The page carries the stored size unchanged.
            EXPECT_NE(test::ReadFile(out + "/deck.htm")
                          .find("WIDTH=\"" + std::to_string(c.width) + "\" HEIGHT=\"" +
                                std::to_string(c.height) + "\""),
                      std::string::npos);
        }
    }
}

// 80 CJK characters are 240 bytes: every final name fits in the 255 a name may have.
TEST_F(ConvertAllTest, LongDeckNamesConvert) {
    // The split names add _0001.swf, nine bytes, to the 240-byte base, which makes 249 bytes and
    // stays within 255.
    std::string base;
    for (int i = 0; i < 80; ++i)
        base += "\xE6\xBC\xA2";
    for (int split : {0, 1}) {
        fs::remove_all(out);
        fs::create_directories(out);
        office::FakeOffice decks;
        decks.AddDeck("/decks/" + base + ".pptx", Deck(2));
        hooks.startOffice = decks.Factory();
        settings.SplitPPT = split;
        test::ReportCapture reports;
        ConversionSummary summary = Convert({"/decks/" + base + ".pptx"});
        EXPECT_EQ(summary.converted, 1) << (reports.texts().empty() ? "" : reports.texts()[0]);
        std::set<std::string> expected = {base + ".swf", base + ".htm"};
        if (split)
            expected = {base + "_0001.swf", base + "_0002.swf", base + ".htm", base + "_0002.htm"};
        EXPECT_EQ(Listing(out), expected);
    }
}

TEST_F(ConvertAllTest, NoDeckStartsAfterAStopRequest) {
    office.AddDeck("/decks/a.pptx", Deck(1));
    office.AddDeck("/decks/b.pptx", Deck(1));
    int started = 0;
    // stopRequested turns true once one job has started. The first deck still converts and the
    // second is counted as not started, so a stop request keeps new jobs from starting without
    // ending one already running.
    hooks.stopRequested = [&] { return started >= 1; };
    hooks.makeProgress = [&](const ConversionJob&) {
        ++started;
        return std::make_unique<ScriptedProgress>(progress);
    };
    ConversionSummary summary = Convert({"/decks/a.pptx", "/decks/b.pptx"});
    EXPECT_EQ(summary.converted, 1);
    EXPECT_EQ(summary.notStarted, 1);
}

// The 50th deck of one office, the 51st of a fresh one; a failed deck takes its office
// with it. Every deck gives the same movie whichever office served it.
TEST_F(ConvertAllTest, WarmOfficesServeDeckAfterDeckUntilRestartAfterOrAFailure) {
    WarmOffices warm(office);
    // With startOffice cleared, every deck goes through the warm office factory.
    hooks.startOffice = nullptr;
    hooks.startWarmOffice = warm.Factory();
    // With RestartAfter at 50, the first office serves 50 decks and is ended, and a second office
    // serves the 51st. Both are ended by the end of the run.
    settings.RestartAfter = 50;
    settings.GenHTML = 0;
    std::vector<std::string> paths;
    for (int i = 1; i <= 51; ++i) {
        paths.push_back("/decks/d" + std::to_string(i) + ".pptx");
        office.AddDeck(paths.back(), Deck(2));
    }
    ConversionSummary summary = Convert(paths);
    EXPECT_EQ(summary.converted, 51);
    EXPECT_EQ(warm.served, (std::vector<int>{50, 1}));
    EXPECT_EQ(warm.ended, (std::vector<bool>{true, true}));
    EXPECT_EQ(test::ReadFile(out + "/d1.swf"), test::ReadFile(out + "/d50.swf"));
    EXPECT_EQ(test::ReadFile(out + "/d1.swf"), test::ReadFile(out + "/d51.swf"));
    EXPECT_EQ(office.Running(), 0);

    // A deck the office cannot open fails alone; the next deck gets a fresh office.
    warm.served.clear();
    // The factory appends to served and ended, so clearing them restarts the count of offices for
    // the second run.
    warm.ended.clear();
    test::ReportCapture reports;
    summary = Convert({"/decks/d1.pptx", "/decks/missing.pptx", "/decks/d2.pptx"});
    EXPECT_EQ(summary.converted, 2);
    EXPECT_EQ(summary.failed, 1);
    // The first office serves d1 and then missing.pptx, whose failure ends it, and a new office
    // serves d2. That gives the counts 2 and 1.
    EXPECT_EQ(warm.served, (std::vector<int>{2, 1}));
    EXPECT_EQ(test::ReadFile(out + "/d1.swf"), test::ReadFile(out + "/d2.swf"));
}

}  // namespace
}  // namespace lv
