// ExportPresentation with a real LibreOffice: slide files and timings of real decks,
// and bad input, each a clear error with no office process, profile or pipe left.
#include <signal.h>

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

class ExportPresentationOfficeTest : public testing::Test {
protected:
    void SetUp() override { reports_ = test::ReportCapture::Install(); }
    void TearDown() override {
        SetReportSink(nullptr);
        for (const auto& t : traces_)
            test::ExpectNoTraces(t);
        EXPECT_TRUE(test::RunningOfficeChildren().empty());
    }
    std::string Folder() { return test::MakeTempDir("export") + "/deck_zzz_"; }

    std::vector<test::OfficeTraces> traces_;
    std::shared_ptr<test::ReportCapture> reports_;
};

std::vector<int32_t> Ones(size_t count) {
    return std::vector<int32_t>(count, 1);
}

TEST_F(ExportPresentationOfficeTest, ExportsTheSlidesAndTimingsOfSampleDecks) {
    std::string samples = test::SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no shared samples";
    std::vector<int32_t> transitionTest = Ones(23);
    struct Case {
        std::string file;
        size_t slides;
        std::vector<int32_t> timings;
    };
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
        ExportSession session;
        std::string folder = Folder();
        ASSERT_TRUE(ExportPresentation(samples + "/" + c.file, true, folder, session,
                                       test::RecordingLibreOfficeFactory(traces_)));
        ASSERT_EQ(session.metafilePaths.size(), c.slides);
        for (size_t i = 0; i < c.slides; ++i) {
            EXPECT_EQ(session.metafilePaths[i], folder + "/Slide" + std::to_string(i + 1) + ".pdf");
        }
        ASSERT_EQ(session.timings.delays.size(), c.slides);
        if (!c.timings.empty()) {
            EXPECT_EQ(session.timings.delays, c.timings);
        } else {
            int automatic = 0;
            for (int32_t delay : session.timings.delays) {
                if (delay != 1) {
                    EXPECT_EQ(delay, 10000);
                    ++automatic;
                }
            }
            EXPECT_EQ(automatic, 1);
        }
        EXPECT_GT(session.stepTimes.save, 0);
    }
    EXPECT_TRUE(reports_->entries().empty());
}

TEST_F(ExportPresentationOfficeTest, ExportsTheProjectsFixtureDecks) {
    std::string decks = test::SourceDir() + "/tests/fixtures/decks";
    if (!fs::is_directory(decks))
        GTEST_SKIP() << "no fixture decks yet";
    int exported = 0;
    for (const auto& entry : fs::directory_iterator(decks)) {
        std::string ext = entry.path().extension().string();
        if (ext != ".pptx" && ext != ".ppt" && ext != ".pps" && ext != ".odp")
            continue;
        std::string stem = entry.path().stem().string();
        if (stem.find("truncated") != std::string::npos || stem.find("text") != std::string::npos ||
            stem.find("not-a") != std::string::npos) {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        ExportSession session;
        ASSERT_TRUE(ExportPresentation(entry.path().string(), true, Folder(), session,
                                       test::RecordingLibreOfficeFactory(traces_)));
        EXPECT_FALSE(session.metafilePaths.empty());
        EXPECT_EQ(session.timings.delays.size(), session.metafilePaths.size());
        ++exported;
    }
    EXPECT_GT(exported, 0);
}

TEST_F(ExportPresentationOfficeTest, BadInputIsAClearErrorAndLeavesNothingBehind) {
    std::string dir = test::MakeTempDir("bad");
    test::WriteFile(dir + "/notes.ppt", "These are my notes, not a presentation.\n");
    struct Case {
        std::string path;
        ErrorCode code;
    };
    std::vector<Case> cases = {
        {dir + "/missing.ppt", ErrorCode::FileNotFound},
        {dir + "/notes.ppt", ErrorCode::NotAPresentation},
    };
    std::string samples = test::SamplesDir();
    if (!samples.empty()) {
        std::string whole = test::ReadFile(samples + "/poi-2411-Performance_Up.pptx");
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
        try {
            ExportPresentation(c.path, false, folder, session,
                               test::RecordingLibreOfficeFactory(traces_));
            ADD_FAILURE() << "exported";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.code(), c.code) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
        EXPECT_FALSE(fs::exists(folder));
        EXPECT_TRUE(test::RunningOfficeChildren().empty());
    }
}

TEST_F(ExportPresentationOfficeTest, AnOfficeKilledDuringTheExportIsAnErrorAndLeavesNothingBehind) {
    std::string samples = test::SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no shared samples";
    std::string folder = Folder();
    std::atomic<bool> done{false};
    std::thread killer([&] {
        while (!done && !fs::exists(folder + "/Slide5.pdf")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!done && !traces_.empty())
            kill(traces_.back().pid, SIGKILL);
    });
    ExportSession session;
    try {
        ExportPresentation(samples + "/poi-bug56240.ppt", false, folder, session,
                           test::RecordingLibreOfficeFactory(traces_));
        ADD_FAILURE() << "exported";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.code(), ErrorCode::OfficeCrashed) << e.what();
        EXPECT_NE(std::string(e.what()).find("ended unexpectedly"), std::string::npos) << e.what();
    }
    done = true;
    killer.join();
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().extension(), ".pdf") << "half-written " << entry.path();
    }
}

TEST_F(ExportPresentationOfficeTest, AnOfficeThatCannotStartIsReported) {
    office::LibreOfficeOptions options;
    options.programFolder = test::MakeTempDir("no-office");
    ExportSession session;
    EXPECT_FALSE(ExportPresentation("/any/deck.ppt", false, Folder(), session,
                                    office::LibreOfficeFactory(options)));
    std::string text = reports_->texts(ReportKind::Error);
    EXPECT_NE(text.find("LibreOffice could not be started"), std::string::npos) << text;
    EXPECT_NE(text.find("apt-get install libreoffice-impress"), std::string::npos) << text;
}

}  // namespace
}  // namespace lv
