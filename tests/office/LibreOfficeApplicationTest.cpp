// The LibreOffice backend on real decks: loading, slide counts, per-slide export,
// advance times, bad input, and an office that crashes, hangs or cannot start.
#include "office/LibreOfficeApplication.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "OfficeLeftovers.h"
#include "PdfText.h"
#include "TestEnvironment.h"
#include "office/AutomationError.h"

namespace lv::office {
namespace {

namespace fs = std::filesystem;
using test::ExpectNoTraces;
using test::OfficeTraces;
using test::TracesOf;

// Empty when no shared samples folder is set. Tests that need samples check SamplesDir first and
// either skip or leave those cases out.
std::string Sample(const std::string& name) {
    std::string samples = test::SamplesDir();
    return samples.empty() ? "" : samples + "/" + name;
}

// Fixtures live in the source tree, so tests built only on them never skip.
std::string Fixture(const std::string& name) {
    return test::SourceDir() + "/tests/fixtures/decks/" + name;
}

int PdfPageCount(const std::string& path) {
    return test::SummarizePdf(path).pages;
}

// The names of the entries of `folder`, hidden ones included.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorting makes the list comparable with SlideFileNames whatever order the directory yields.
    std::sort(names.begin(), names.end());
    return names;
}

// Sorted as strings, so for 12 slides the order is Slide1.pdf, Slide10.pdf, Slide11.pdf,
// Slide12.pdf, Slide2.pdf and so on, matching FolderEntries.
std::vector<std::string> SlideFileNames(int count) {
    std::vector<std::string> names;
    for (int slide = 1; slide <= count; ++slide)
        names.push_back("Slide" + std::to_string(slide) + ".pdf");
    std::sort(names.begin(), names.end());
    return names;
}

// One office shared by the cases that only read decks.
class LibreOfficeTest : public testing::Test {
protected:
    // One office for the suite. The PDF export of the 48-slide sample takes about half a
    // minute on a quiet machine; a loaded one (tests running side by side) takes several
    // times that, so the watchdog gets more room here than a conversion gives it.
    static void SetUpTestSuite() {
        LibreOfficeOptions options;
        options.callTimeout = std::chrono::seconds(400);
        // release() moves the office into a raw static pointer so it outlives each test.
        // TearDownTestSuite deletes it.
        office_ = LibreOfficeApplication::Start(options).release();
    }
    static void TearDownTestSuite() {
        // The traces (pid, private folder, pipe file) are taken while the office still exists.
        // After the delete, ExpectNoTraces checks that none of them remain.
        OfficeTraces traces = TracesOf(*office_);
        delete office_;
        office_ = nullptr;
        ExpectNoTraces(traces);
    }
    static LibreOfficeApplication* office_;
};
LibreOfficeApplication* LibreOfficeTest::office_ = nullptr;

// A file the office must refuse: the error's code, and a text naming the file and
// containing `words`.
struct OpenFailure {
    std::string path;
    ErrorCode code;
    const char* words;
};

// A successful open counts as a failure. The error text must contain the exact path given and the
// expected words. An exception of any other type escapes and fails the test.
void ExpectOpenFails(Application& office, const OpenFailure& c) {
    SCOPED_TRACE(c.path);
    try {
        // Every open here passes the same three flags. The presentation returned is dropped at
        // once.
        office.Presentations()->Open(c.path, msoTrue, msoFalse, msoFalse);
        ADD_FAILURE() << "opened";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.code(), c.code) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
    }
}

// Each fixture holds six slides. The times are read before the export and the deck is closed after
// it. The hidden slide still gets its own file.
TEST_F(LibreOfficeTest, FixtureDecksGiveOneSlideFilePerSlideAndTheirAdvanceTimes) {
    struct Case {
        const char* file;
        std::vector<float> advanceTimes;
    };
    // Slide 5 is hidden. LibreOffice reads OOXML advance times in whole seconds.
    const Case cases[] = {
        {"fixture.ppt", {0, 0, 2, 3.5f, 0, 0}}, {"fixture.pps", {0, 0, 2, 3.5f, 0, 0}},
        {"fixture.pptx", {0, 0, 2, 3, 0, 0}},   {"fixture.ppsx", {0, 0, 2, 3, 0, 0}},
        {"fixture.odp", {0, 0, 2, 3.5f, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto presentation =
            office_->Presentations()->Open(Fixture(c.file), msoTrue, msoFalse, msoFalse);
        auto slides = presentation->Slides();
        // ASSERT_EQ returns from the whole test, so a wrong count skips the remaining fixtures.
        ASSERT_EQ(slides->Count(), 6);
        std::vector<float> times;
        for (int32_t i = 1; i <= 6; ++i)
            times.push_back(slides->Range(i)->SlideShowTransition()->AdvanceTime());
        EXPECT_EQ(times, c.advanceTimes);
        // The export target is a new path inside a fresh temporary folder. FolderEntries includes
        // hidden names, so anything left beside the slide files, such as a staging folder, breaks
        // the comparison.
        std::string folder = test::MakeTempDir("fixture") + "/fixture_zzz_";
        presentation->SaveAs(folder, ppSaveAsEMF, msoFalse);
        presentation->Close();
        EXPECT_EQ(FolderEntries(folder), SlideFileNames(6));
        for (int slide = 1; slide <= 6; ++slide) {
            std::string path = folder + "/Slide" + std::to_string(slide) + ".pdf";
            EXPECT_EQ(PdfPageCount(path), 1) << path;
        }
    }
}

// Slide N of twelve.pptx carries the text "Slide N". Checking each file's text shows that file N
// holds slide N and not just some slide.
TEST_F(LibreOfficeTest, SlideFileNShowsSlideN) {
    auto presentation =
        office_->Presentations()->Open(Fixture("twelve.pptx"), msoTrue, msoFalse, msoFalse);
    std::string folder = test::MakeTempDir("twelve") + "/twelve_zzz_";
    presentation->SaveAs(folder, ppSaveAsEMF, msoFalse);
    EXPECT_EQ(FolderEntries(folder), SlideFileNames(12));
    for (int slide = 1; slide <= 12; ++slide) {
        test::PdfSummary pdf =
            test::SummarizePdf(folder + "/Slide" + std::to_string(slide) + ".pdf");
        EXPECT_EQ(pdf.pages, 1) << slide;
        std::string text = pdf.firstPageText;
        // Line breaks are dropped so the comparison does not depend on how the PDF text splits
        // into lines.
        text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
        EXPECT_EQ(text, "Slide " + std::to_string(slide));
    }
    // A second export into the same folder replaces the files.
    presentation->SaveAs(folder, ppSaveAsEMF, msoFalse);
    EXPECT_EQ(FolderEntries(folder), SlideFileNames(12));
}

TEST_F(LibreOfficeTest, FixtureBadInputFailsWithAClearError) {
    const OpenFailure cases[] = {
        {Fixture("not-a-presentation.ppt"), ErrorCode::NotAPresentation, "not a presentation"},
        {Fixture("truncated.pptx"), ErrorCode::Damaged, "damaged"},
    };
    for (const OpenFailure& c : cases)
        ExpectOpenFails(*office_, c);
}

// Needs the shared samples. Hidden slides still give a file each: the 48-slide deck has two hidden
// slides and must still give 48 files.
TEST_F(LibreOfficeTest, ExportsOneSinglePagePdfPerSlideHiddenSlidesIncluded) {
    struct Case {
        const char* file;
        int slides;
    };
    const Case cases[] = {
        {"poi-bullets.ppt", 2},
        {"poi-WithLinks.ppt", 2},
        {"oletools-embedded-simple-2007.pps", 1},
        {"poi-testPPT.ppsx", 3},
        {"aspose-SimpleAnimations.pptx", 4},
        {"pythonpptx-act-props.pptm", 5},
        {"poi-57272_corrupted_usereditatom.ppt", 6},  // loads with empty slides
        {"unstructured-eng_spa_mult.ppt", 6},         // OOXML under a .ppt name
        {"poi-2411-Performance_Up.pptx", 48},         // two hidden slides
    };
    if (test::SamplesDir().empty())
        GTEST_SKIP() << "no shared samples";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto presentation =
            office_->Presentations()->Open(Sample(c.file), msoTrue, msoFalse, msoFalse);
        EXPECT_EQ(presentation->Slides()->Count(), c.slides);
        std::string folder = test::MakeTempDir("slides") + "/deck_zzz_";
        presentation->SaveAs(folder, ppSaveAsEMF, msoFalse);
        presentation->Close();
        int files = 0;
        // Every entry must be a PDF and the count must equal the slide count, so no other file may
        // remain.
        for (const auto& entry : fs::directory_iterator(folder)) {
            ++files;
            EXPECT_EQ(entry.path().extension(), ".pdf") << entry.path();
        }
        EXPECT_EQ(files, c.slides);
        for (int slide = 1; slide <= c.slides; ++slide) {
            std::string path = folder + "/Slide" + std::to_string(slide) + ".pdf";
            EXPECT_EQ(PdfPageCount(path), 1) << path;
        }
    }
}

TEST_F(LibreOfficeTest, AdvanceTimeIsTheAutomaticAdvanceOnly) {
    struct Case {
        const char* file;
        std::vector<float> advanceTimes;  // per slide; empty: all 0
    };
    std::vector<float> transitionTest(23, 0.0f);
    const Case cases[] = {
        // Old .ppt decks read "semi-automatic, 1 s" by default: not an advance time.
        {"poi-42520.ppt", {}},
        {"poi-WithLinks.ppt", {}},
        {"poi-testPPT.ppsx", {}},
        {"aspose-TransitionTest.pptx", {}},  // filled below: one slide at 10 s
    };
    if (test::SamplesDir().empty())
        GTEST_SKIP() << "no shared samples";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto presentation =
            office_->Presentations()->Open(Sample(c.file), msoTrue, msoFalse, msoFalse);
        auto slides = presentation->Slides();
        std::vector<float> times;
        for (int32_t i = 1; i <= slides->Count(); ++i) {
            times.push_back(slides->Range(i)->SlideShowTransition()->AdvanceTime());
        }
        presentation->Close();
        // For the transition deck only the non-zero times are checked: exactly one slide, at 10 s.
        if (std::string(c.file) == "aspose-TransitionTest.pptx") {
            int automatic = 0;
            for (float t : times) {
                if (t != 0) {
                    ++automatic;
                    EXPECT_FLOAT_EQ(t, 10.0f);
                }
            }
            EXPECT_EQ(automatic, 1);
        } else {
            // Every other deck must report 0 for each slide.
            for (float t : times)
                EXPECT_EQ(t, 0.0f);
        }
    }
}

// Builds bad inputs in a fresh folder: plain text under a .ppt name, an empty .pptx, a folder
// named like a deck and a path that does not exist. Each has its own code and words.
TEST_F(LibreOfficeTest, BadInputFailsWithAClearErrorNamingTheFile) {
    std::string dir = test::MakeTempDir("bad");
    test::WriteFile(dir + "/notes.ppt", "These are my notes, not a presentation.\n");
    test::WriteFile(dir + "/empty.pptx", "");
    fs::create_directories(dir + "/folder.ppt");
    std::vector<OpenFailure> cases = {
        {dir + "/missing.ppt", ErrorCode::FileNotFound, "does not exist"},
        {dir + "/notes.ppt", ErrorCode::NotAPresentation, "not a presentation"},
        {dir + "/empty.pptx", ErrorCode::NotAPresentation, "empty"},
        {dir + "/folder.ppt", ErrorCode::NotAPresentation, "folder"},
    };
    if (!test::SamplesDir().empty()) {
        std::string truncated = dir + "/truncated.pptx";
        std::string whole = test::ReadFile(Sample("poi-testPPT.ppsx"));
        // The first half of a valid deck's bytes serves as a file cut short.
        test::WriteFile(truncated, whole.substr(0, whole.size() / 2));
        cases.push_back({truncated, ErrorCode::Damaged, "damaged"});
        cases.push_back(
            {Sample("poi-Password_Protected-hello.ppt"), ErrorCode::PasswordProtected, "password"});
        cases.push_back({Sample("tika-testPPT_protected_passtika.pptx"),
                         ErrorCode::PasswordProtected, "password"});
        cases.push_back({Sample("poi-Divino_Revelado.pptx"), ErrorCode::Damaged, "damaged"});
        cases.push_back(
            {Sample("poi-clusterfuzz-testcase-minimized-POIHSLFFuzzer-6614960949821440.ppt"),
             ErrorCode::Damaged, "damaged"});
    }
    for (const OpenFailure& c : cases)
        ExpectOpenFails(*office_, c);
    // The office is still fine after all of that.
    if (!test::SamplesDir().empty()) {
        auto presentation =
            office_->Presentations()->Open(Sample("poi-bullets.ppt"), msoTrue, msoFalse, msoFalse);
        EXPECT_EQ(presentation->Slides()->Count(), 2);
    }
}

TEST_F(LibreOfficeTest, OpeningReadOnlyLeavesTheFileAndItsFolderAlone) {
    if (test::SamplesDir().empty())
        GTEST_SKIP() << "no shared samples";
    std::string dir = test::MakeTempDir("ro");
    std::string deck = dir + "/my deck #1.pptx";  // characters that need escaping in a URL
    fs::copy_file(Sample("poi-testPPT.ppsx"), deck);
    // With read-only permissions, any write to the deck would fail or change the time checked at
    // the end.
    chmod(deck.c_str(), 0444);
    auto before = fs::last_write_time(deck);
    auto presentation = office_->Presentations()->Open(deck, msoTrue, msoFalse, msoFalse);
    EXPECT_EQ(presentation->Slides()->Count(), 3);
    // A lock file beside the deck would make this count 2.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1) << "a lock file or other file appeared beside the deck";
    presentation->Close();
    // Closing must not write the deck either.
    EXPECT_EQ(fs::last_write_time(deck), before);
}

// Needs the shared samples. Indexes 1 and 2 are valid for this two-slide deck. 0, 3 and -1 must
// each throw BadIndex.
TEST_F(LibreOfficeTest, SlideIndexesCountFromOne) {
    if (test::SamplesDir().empty())
        GTEST_SKIP() << "no shared samples";
    auto presentation =
        office_->Presentations()->Open(Sample("poi-bullets.ppt"), msoTrue, msoFalse, msoFalse);
    auto slides = presentation->Slides();
    EXPECT_EQ(slides->Range(1)->Count(), 1);
    EXPECT_EQ(slides->Range(2)->Count(), 1);
    for (int32_t bad : {0, 3, -1}) {
        try {
            slides->Range(bad);
            ADD_FAILURE() << bad;
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.code(), ErrorCode::BadIndex) << e.what();
        }
    }
}

// Each of these runs its own office, as it ends it.
TEST(LibreOfficeLifeTest, QuitEndsTheOfficeAndRemovesItsProfileAndPipe) {
    auto office = LibreOfficeApplication::Start();
    OfficeTraces traces = TracesOf(*office);
    // All three traces exist while the office runs.
    EXPECT_GT(traces.pid, 0);
    EXPECT_TRUE(fs::exists(traces.privateFolder));
    EXPECT_TRUE(fs::exists(traces.pipeFile)) << traces.pipeFile;
    EXPECT_LT(office->StartDuration().count(), 10.0);
    // Quit must remove the process, the private folder and the pipe file. Afterwards Presentations
    // throws OfficeClosed.
    office->Quit();
    ExpectNoTraces(traces);
    try {
        office->Presentations();
        ADD_FAILURE() << "used after Quit";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.code(), ErrorCode::OfficeClosed);
    }
}

TEST(LibreOfficeLifeTest, AnOfficeKilledDuringAnExportBecomesAnErrorWithinSeconds) {
    auto office = LibreOfficeApplication::Start();
    OfficeTraces traces = TracesOf(*office);
    const std::string deck = Fixture("twelve.pptx");
    auto presentation = office->Presentations()->Open(deck, msoTrue, msoFalse, msoFalse);
    std::string folder = test::MakeTempDir("killed") + "/deck_zzz_";
    // The office is stopped first, so the export cannot finish before the kill: it is
    // killed once the export has begun (its staging folder exists).
    test::StopProcess(traces.pid);
    // done ends the polling if SaveAs finishes before the staging folder appears, so join cannot
    // hang. The kill then still follows.
    std::atomic<bool> done{false};
    std::thread killer([&] {
        // Polls every 5 ms for the staging folder inside the target. Once it appears, the killer
        // waits 100 ms, then sends SIGKILL.
        while (!done && !fs::exists(folder + "/.lumivane-export"))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(traces.pid, SIGKILL);
    });
    auto start = std::chrono::steady_clock::now();
    try {
        presentation->SaveAs(folder, ppSaveAsEMF, msoFalse);
        ADD_FAILURE() << "the export survived the kill";
    } catch (const AutomationError& e) {
        // The error must be OfficeCrashed and name the deck being exported. The whole wait must
        // stay under 20 s, and the target folder must end up empty.
        EXPECT_EQ(e.code(), ErrorCode::OfficeCrashed) << e.what();
        EXPECT_NE(std::string(e.what()).find("exporting the slides of " + deck), std::string::npos)
            << e.what();
    }
    done = true;
    killer.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_TRUE(FolderEntries(folder).empty()) << "files left in " << folder;
    // The presentation is released before Quit. ExpectNoTraces then checks that nothing of the
    // killed office remains.
    presentation.reset();
    office->Quit();
    ExpectNoTraces(traces);
}

// The owner of an office is killed: the office must not outlive it, and what it left
// (its pipe file and private folder) goes when the next office starts.
TEST(LibreOfficeLifeTest, AnOfficeDiesWithTheProcessThatStartedIt) {
    int output[2];
    // O_CLOEXEC keeps both pipe ends out of the owner program. The dup2 onto descriptor 1 gives it
    // a copy of the write end without that flag, as its standard output.
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    char program[] = LV_OFFICE_OWNER;
    char* argv[] = {program, nullptr};
    pid_t owner = 0;
    ASSERT_EQ(posix_spawn(&owner, program, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, read returns 0 once the owner's output closes, so the
    // loop cannot wait forever for lines that never come.
    close(output[1]);
    std::string text;
    char buffer[512];
    // Reads until three lines have arrived (pid, private folder, pipe file), or until the pipe
    // ends or fails.
    for (ssize_t n; std::count(text.begin(), text.end(), '\n') < 3 &&
                    (n = read(output[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
    }
    close(output[0]);
    std::istringstream lines(text);
    OfficeTraces traces;
    // The three fields are split on whitespace.
    lines >> traces.pid >> traces.privateFolder >> traces.pipeFile;
    ASSERT_GT(traces.pid, 0) << "the owner printed: " << text;
    // The office must be running before its owner is killed.
    EXPECT_TRUE(test::OfficeRuns(traces));

    // SIGKILL gives the owner no chance to end the office itself. waitpid reaps the owner, then
    // the office has 10 s to go, checked every 20 ms.
    kill(owner, SIGKILL);
    int status = 0;
    waitpid(owner, &status, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (test::OfficeRuns(traces) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(test::OfficeRuns(traces)) << "the office outlived its owner";

    // Starting another office must clear the dead office's pipe file and private folder.
    auto next = LibreOfficeApplication::Start();
    EXPECT_FALSE(fs::exists(traces.pipeFile)) << traces.pipeFile;
    EXPECT_FALSE(fs::exists(traces.privateFolder)) << traces.privateFolder;
    next->Quit();
}

// With a two-second call timeout and the office stopped, Count gets no answer. The watchdog must
// turn that into OfficeNotResponding well within 10 s, and Quit must still clean up.
TEST(LibreOfficeLifeTest, AHungOfficeIsEndedByTheWatchdog) {
    if (test::SamplesDir().empty())
        GTEST_SKIP() << "no shared samples";
    LibreOfficeOptions options;
    options.callTimeout = std::chrono::seconds(2);
    auto office = LibreOfficeApplication::Start(options);
    OfficeTraces traces = TracesOf(*office);
    auto presentation =
        office->Presentations()->Open(Sample("poi-bullets.ppt"), msoTrue, msoFalse, msoFalse);
    auto slides = presentation->Slides();
    test::StopProcess(traces.pid);
    auto start = std::chrono::steady_clock::now();
    try {
        slides->Count();
        ADD_FAILURE() << "a stopped office answered";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.code(), ErrorCode::OfficeNotResponding) << e.what();
        EXPECT_NE(std::string(e.what()).find("stopped answering"), std::string::npos) << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    office->Quit();
    ExpectNoTraces(traces);
}

TEST(LibreOfficeLifeTest, AMissingOfficeFailsToStartWithTheReason) {
    LibreOfficeOptions options;
    // A fresh empty folder holds no office. Start must fail with OfficeNotStarted, name
    // soffice.bin, and leave no office child running.
    options.programFolder = test::MakeTempDir("no-office");
    try {
        LibreOfficeApplication::Start(options);
        ADD_FAILURE() << "started";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.code(), ErrorCode::OfficeNotStarted);
        EXPECT_NE(std::string(e.what()).find("soffice.bin"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(test::RunningOfficeChildren().empty());
}

TEST(LibreOfficeLifeTest, SeveralOfficesRunAtOnce) {
    if (test::SamplesDir().empty())
        GTEST_SKIP() << "no shared samples";
    const char* decks[] = {"poi-bullets.ppt", "poi-testPPT.ppsx"};
    const int expected[] = {2, 3};
    // Each thread writes only its own element of counts and traces, and both are read only after
    // join.
    int counts[2] = {0, 0};
    std::vector<OfficeTraces> traces(2);
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back([&, i] {
            // The office ends when this lambda returns and office goes out of scope. That is why
            // its traces can be checked after join.
            auto office = LibreOfficeApplication::Start();
            traces[i] = TracesOf(*office);
            std::string folder = test::MakeTempDir("parallel") + "/deck_zzz_";
            auto presentation =
                office->Presentations()->Open(Sample(decks[i]), msoTrue, msoFalse, msoFalse);
            presentation->SaveAs(folder, ppSaveAsEMF, msoFalse);
            // Counts every entry of the target folder. It must equal the deck's slide count.
            counts[i] = static_cast<int>(std::distance(fs::directory_iterator(folder), {}));
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Separate offices must be separate processes.
    EXPECT_NE(traces[0].pid, traces[1].pid);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(counts[i], expected[i]);
        ExpectNoTraces(traces[i]);
    }
}

}  // namespace
}  // namespace lv::office
