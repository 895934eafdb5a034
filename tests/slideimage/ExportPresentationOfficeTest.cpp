// ExportPresentation with a real LibreOffice: slide files and timings of real decks,
// and bad input, each a clear error with no office process, profile or pipe left.
#include <signal.h>

#include <chrono>

#include <atomic>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "../office/OfficeLeftovers.h"
#include "ReportCapture.h"
#include "TestEnvironment.h"
#include "office/AutomationError.h"
#include "slideimage/ExportPresentation.h"

namespace lv {
namespace {

namespace fs = std::filesystem;
using office::AutomationError;
using office::ErrorCode;

// Runs ExportPresentation against a real LibreOffice and checks the slide PDF paths and advance
// delays of sample and fixture decks. It also checks the error code and message for missing,
// non-presentation, damaged and password-protected input, and the error when the office is killed
// during SaveAs. SetUp installs a report capture. TearDown detaches it, checks the recorded traces
// of every office started and demands that no office child process is still running.
// KillingApplication, KillingPresentations and KillingPresentation wrap the real office objects in
// layers so that only SaveAs is intercepted, and the office process id is handed down from the
// application to each opened presentation.
class ExportPresentationOfficeTest : public testing::Test {
protected:
    void SetUp() override { reports_ = test::ReportCapture::Install(); }
    void TearDown() override {
        // Detaches the capture installed in SetUp, so reports after this test do not land in it.
        SetReportSink(nullptr);
        // Each office started through the recording factory or the killing factory pushes one
        // entry, so every office of the test is checked, including those of cases that failed.
        for (const auto& t : traces_)
            test::ExpectNoTraces(t);
        // Checked in TearDown so that a leftover office process fails the test even when its
        // assertions already stopped it early.
        EXPECT_TRUE(test::RunningOfficeChildren().empty());
    }
    // Only the temp directory is created; the returned path inside it is not. A test can therefore
    // tell whether the export created the folder, left it empty or removed it.
    std::string Folder() { return test::MakeTempDir("export") + "/deck_zzz_"; }

    // One entry per office started during the test, filled by the factories the tests pass to
    // ExportPresentation.
    std::vector<test::OfficeTraces> traces_;
    std::shared_ptr<test::ReportCapture> reports_;
};

// A delay of 1 per slide, the value the export records for a slide that does not advance on its
// own.
std::vector<int32_t> Ones(size_t count) {
    return std::vector<int32_t>(count, 1);
}

TEST_F(ExportPresentationOfficeTest, ExportsTheSlidesAndTimingsOfSampleDecks) {
    // An empty result means the shared sample decks are not available, so the test is skipped
    // rather than failed.
    std::string samples = test::SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no shared samples";
    std::vector<int32_t> transitionTest = Ones(23);
    struct Case {
        std::string file;
        size_t slides;
        std::vector<int32_t> timings;
    };
    // An empty timings list means the exact delays are not listed. The else branch below then
    // accepts delays of 1 and demands exactly one slide at 10000 ms.
    std::vector<Case> cases = {
        {"poi-bullets.ppt", 2, Ones(2)},
        {"poi-42520.ppt", 19, Ones(19)},  // semi-automatic .ppt defaults are no timings
        {"oletools-embedded-simple-2007.pps", 1, Ones(1)},
        {"poi-testPPT.ppsx", 3, Ones(3)},
        {"poi-2411-Performance_Up.pptx", 48, Ones(48)},  // with two hidden slides
        {"aspose-TransitionTest.pptx", 23, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh session and folder per deck, so paths and delays of one deck cannot carry into
        // the next.
        ExportSession session;
        std::string folder = Folder();
        // Timings are read for every deck here, so each case also checks the delay count.
        ASSERT_TRUE(ExportPresentation(samples + "/" + c.file, true, folder, session,
                                       test::RecordingLibreOfficeFactory(traces_)));
        ASSERT_EQ(session.metafilePaths.size(), c.slides);
        for (size_t i = 0; i < c.slides; ++i) {
            // Paths follow slide order, numbered from 1 with hidden slides counted; the 48-slide
            // deck must end at Slide48.pdf.
            EXPECT_EQ(session.metafilePaths[i], folder + "/Slide" + std::to_string(i + 1) + ".pdf");
        }
        // There is one delay per slide, hidden slides included.
        ASSERT_EQ(session.timings.delays.size(), c.slides);
        if (!c.timings.empty()) {
            EXPECT_EQ(session.timings.delays, c.timings);
        } else {
            int automatic = 0;
            for (int32_t delay : session.timings.delays) {
                // For the transition deck, 22 delays of 1 and one of 10000 pass. A second 10000 or
                // any other value fails.
                if (delay != 1) {
                    EXPECT_EQ(delay, 10000);
                    ++automatic;
                }
            }
            EXPECT_EQ(automatic, 1);
        }
        // The save step of the export must have recorded a nonzero time.
        EXPECT_GT(session.stepTimes.save, 0);
    }
    EXPECT_TRUE(reports_->entries().empty());
}

TEST_F(ExportPresentationOfficeTest, ExportsTheFixtureDecksSlidesAndTimings) {
    // The fixture decks come from the source tree, so unlike the samples they are never skipped.
    const std::string decks = test::SourceDir() + "/tests/fixtures/decks/";
    struct Case {
        const char* file;
        bool readTimings;
        std::vector<int32_t> delays;
    };
    // Six slides, the fifth hidden; slide 3 advances after 2 s and slide 4 after 3.5 s.
    const Case cases[] = {
        {"fixture.ppt", true, {1, 1, 2000, 3500, 1, 1}},
        {"fixture.pptx", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ExportSession session;
        std::string folder = Folder();
        ASSERT_TRUE(ExportPresentation(decks + c.file, c.readTimings, folder, session,
                                       test::RecordingLibreOfficeFactory(traces_)));
        // Six paths even though the fifth slide is hidden.
        ASSERT_EQ(session.metafilePaths.size(), 6u);
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(session.metafilePaths[i], folder + "/Slide" + std::to_string(i + 1) + ".pdf");
        }
        // The folder holds the six slide files and nothing else, so no staging file may remain
        // after a successful export.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 6);
        // Advance times of 2 s and 3.5 s become 2000 and 3500 ms, and slides without an advance
        // time become 1.
        EXPECT_EQ(session.timings.delays, c.delays);
    }
    EXPECT_TRUE(reports_->entries().empty());
}

TEST_F(ExportPresentationOfficeTest, BadInputIsAClearErrorAndLeavesNothingBehind) {
    std::string dir = test::MakeTempDir("bad");
    // A plain text file with a presentation extension, which must be rejected by content, not by
    // name.
    test::WriteFile(dir + "/notes.ppt", "These are my notes, not a presentation.\n");
    struct Case {
        std::string path;
        ErrorCode code;
    };
    const std::string decks = test::SourceDir() + "/tests/fixtures/decks/";
    // Each case must throw an AutomationError carrying this code, and its message must name the
    // path.
    std::vector<Case> cases = {
        {dir + "/missing.ppt", ErrorCode::FileNotFound},
        {dir + "/notes.ppt", ErrorCode::NotAPresentation},
        {decks + "not-a-presentation.ppt", ErrorCode::NotAPresentation},
        {decks + "truncated.pptx", ErrorCode::Damaged},
    };
    std::string samples = test::SamplesDir();
    if (!samples.empty()) {
        std::string whole = test::ReadFile(samples + "/poi-2411-Performance_Up.pptx");
        // The first third of a real deck, e.g. 300 bytes of a 900-byte file, makes a damaged file
        // that still starts like a valid one.
        test::WriteFile(dir + "/truncated.pptx", whole.substr(0, whole.size() / 3));
        cases.push_back({dir + "/truncated.pptx", ErrorCode::Damaged});
        cases.push_back(
            {samples + "/poi-Password_Protected-hello.ppt", ErrorCode::PasswordProtected});
        cases.push_back(
            {samples + "/tika-testPPT_protected_passtika.pptx", ErrorCode::PasswordProtected});
        cases.push_back({samples + "/poi-Divino_Revelado.pptx", ErrorCode::Damaged});
        cases.push_back(
            {samples + "/poi-clusterfuzz-testcase-minimized-POIHSLFFuzzer-6614960949821440.ppt",
             ErrorCode::Damaged});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ExportSession session;
        std::string folder = Folder();
        // The export must throw here; returning either true or false reaches ADD_FAILURE.
        try {
            ExportPresentation(c.path, false, folder, session,
                               test::RecordingLibreOfficeFactory(traces_));
            ADD_FAILURE() << "exported";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.code(), c.code) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
        // Folder does not create the path, so after a failure the export must either not have made
        // it or have removed it.
        EXPECT_FALSE(fs::exists(folder));
        // Checked per case, so a leftover office is tied to the deck named by SCOPED_TRACE.
        EXPECT_TRUE(test::RunningOfficeChildren().empty());
    }
}

// Real offices whose presentations stop the office when SaveAs begins and kill it once
// the export is under way (its staging folder exists): the export cannot finish first.
class KillingPresentation : public office::Presentation {
public:
    KillingPresentation(std::unique_ptr<office::Presentation> inner, int pid)
        : inner_(std::move(inner)), pid_(pid) {}
    std::unique_ptr<office::Slides> Slides() override { return inner_->Slides(); }
    void Close() override { inner_->Close(); }
    void SaveAs(const std::string& fileName, office::PpSaveAsFileType format,
                office::MsoTriState embed) override {
        test::StopProcess(pid_);
        // Polls every 5 ms, for up to 30 s, for the staging marker file inside the target folder.
        // The marker shows the export has begun writing there.
        std::thread killer([this, fileName] {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!fs::exists(fileName + "/.lumivane-export") &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // A further 100 ms after the marker appears, so the kill lands while the export is
            // under way rather than just as the marker is written.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // When the 30 s deadline passes without a marker, the office is killed anyway, so it
            // is never left stopped.
            kill(pid_, SIGKILL);
        });
        // The killer thread is joined on both paths: destroying a joinable std::thread calls
        // std::terminate, which would end the whole test run.
        try {
            inner_->SaveAs(fileName, format, embed);
        } catch (...) {
            killer.join();
            throw;
        }
        killer.join();
    }

private:
    std::unique_ptr<office::Presentation> inner_;
    int pid_;
};

class KillingPresentations : public office::Presentations {
public:
    KillingPresentations(std::unique_ptr<office::Presentations> inner, int pid)
        : inner_(std::move(inner)), pid_(pid) {}
    std::unique_ptr<office::Presentation> Open(const std::string& fileName,
                                               office::MsoTriState readOnly,
                                               office::MsoTriState untitled,
                                               office::MsoTriState withWindow) override {
        // Every presentation opened through this wrapper is wrapped in turn, so its SaveAs stops
        // and kills the office.
        return std::make_unique<KillingPresentation>(
            inner_->Open(fileName, readOnly, untitled, withWindow), pid_);
    }

private:
    std::unique_ptr<office::Presentations> inner_;
    int pid_;
};

class KillingApplication : public office::Application {
public:
    // Holds a LibreOfficeApplication rather than a plain Application because the process id below
    // is only read from it.
    explicit KillingApplication(std::unique_ptr<office::LibreOfficeApplication> inner)
        : inner_(std::move(inner)) {}
    std::unique_ptr<office::Presentations> Presentations() override {
        // The process id of the real office is read here and passed down to each presentation.
        return std::make_unique<KillingPresentations>(inner_->Presentations(), inner_->ProcessId());
    }
    void Quit() override { inner_->Quit(); }

private:
    std::unique_ptr<office::LibreOfficeApplication> inner_;
};

TEST_F(ExportPresentationOfficeTest, AnOfficeKilledDuringTheExportIsAnErrorAndLeavesNothingBehind) {
    const std::string deck = test::SourceDir() + "/tests/fixtures/decks/twelve.pptx";
    std::string folder = Folder();
    // Starts a real office, records its traces for TearDown, then wraps it so SaveAs stops and
    // kills it.
    auto factory = [this]() -> std::unique_ptr<office::Application> {
        auto office = office::LibreOfficeApplication::Start();
        traces_.push_back(test::TracesOf(*office));
        return std::make_unique<KillingApplication>(std::move(office));
    };
    ExportSession session;
    try {
        ExportPresentation(deck, true, folder, session, factory);
        ADD_FAILURE() << "exported";
    } catch (const AutomationError& e) {
        // A killed office must surface as OfficeCrashed, with a message saying it ended
        // unexpectedly and naming the deck.
        EXPECT_EQ(e.code(), ErrorCode::OfficeCrashed) << e.what();
        EXPECT_NE(std::string(e.what()).find("ended unexpectedly"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(deck), std::string::npos) << e.what();
    }
    // No slide paths are kept from an export that failed.
    EXPECT_TRUE(session.metafilePaths.empty());
    // fs::is_empty throws on a missing path, so this demands that the folder still exists and
    // holds no files.
    EXPECT_TRUE(fs::is_empty(folder)) << "files left in " << folder;
    // Exactly one office was started: the crash does not start another one.
    EXPECT_EQ(traces_.size(), 1u);
}

TEST_F(ExportPresentationOfficeTest, AnOfficeThatCannotStartIsReported) {
    office::LibreOfficeOptions options;
    // An empty program folder means no office can be found there.
    options.programFolder = test::MakeTempDir("no-office");
    ExportSession session;
    // A failure to start is reported and returns false rather than throwing.
    EXPECT_FALSE(ExportPresentation("/any/deck.ppt", false, Folder(), session,
                                    office::LibreOfficeFactory(options)));
    std::string text = reports_->texts(ReportKind::Error);
    EXPECT_NE(text.find("LibreOffice could not be started"), std::string::npos) << text;
    // The report also tells how to install the office.
    EXPECT_NE(text.find("apt-get install libreoffice-impress"), std::string::npos) << text;
}

}  // namespace
}  // namespace lv
