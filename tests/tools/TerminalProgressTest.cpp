/*
 * Checks TerminalProgress by running scripted deck reports against it and comparing either the
 * bytes it wrote or its StatusLine text. Capture gives each test a fresh instance writing into a
 * pipe, runs the body, calls Finish and returns everything written. The cases cover plain lines
 * when the output is not a terminal, an in-place bar on a terminal, the two step ranges of the
 * animation-preserving engine, quiet mode, and stopping through the interrupted callback.
 */
#include "TerminalProgress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

#include "TestEnvironment.h"

namespace lv {
namespace {

// Runs `body` with a TerminalProgress writing into a pipe and returns what it wrote.
template <typename Body>
std::string Capture(bool terminal, bool quiet, int decks, std::function<bool()> interrupted,
                    Body body) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    {
        TerminalProgress progress(fds[1], terminal, quiet, decks, interrupted);
        body(progress);
        progress.Finish();
    }
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    // Reading starts only after the write end is closed, so read returns 0 at the end of the data
    // and the loop stops there.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    ::close(fds[0]);
    return out;
}

ConversionJob Job(const std::string& path) {
    ConversionSettings s;
    s.OutputDir = "/out";
    return MakeConversionJob(path, s);
}

TEST(TerminalProgressTest, PlainLinesWhenNotATerminal) {
    std::string out = Capture(false, false, 2, nullptr, [](TerminalProgress& p) {
        ConversionJob job = Job("/d/a 100%.ppt");
        auto deck = p.ForDeck(job);
        // Show and Start just return 1 and print nothing; the only step line comes out with its
        // newline turned into a space.
        EXPECT_EQ(deck->Report(kProgressShow, "", 0), 1);
        EXPECT_EQ(deck->Report(kProgressStart, "", 3), 1);
        EXPECT_EQ(deck->Report(kProgressStep, "Analyzing\n/d/a 100%.ppt", 0), 1);
        p.Sink()->Show(ReportKind::Error, "PPT file: /d/a 100%.ppt was empty!", "/d/a 100%.ppt");
        // A failed deck prints no line of its own in plain mode; the failure shows only through
        // the error report above.
        p.DeckFinished(job, JobOutcome::Failed);
    });
    EXPECT_EQ(out,
              "Analyzing /d/a 100%.ppt\n"
              "error: PPT file: /d/a 100%.ppt was empty!\n");
}

TEST(TerminalProgressTest, BarOnATerminalIsRedrawnInPlace) {
    std::string out = Capture(true, false, 2, nullptr, [](TerminalProgress& p) {
        ConversionJob job = Job("/d/a.ppt");
        auto deck = p.ForDeck(job);
        deck->Report(kProgressStep, "Analyzing\n/d/a.ppt", 0);
        // One step of the default three in one of two decks: 1/3 / 2 = 0.1667, so 16% and
        // int(0.1667 * 20) = 3 hashes.
        EXPECT_EQ(p.StatusLine(80), "[###.................]  16%  0/2 decks  Analyzing a.ppt");
        p.Sink()->Show(ReportKind::Warning, "odd font", "/d/a.ppt");
        p.DeckFinished(job, JobOutcome::Converted);
        EXPECT_EQ(p.StatusLine(80), "[##########..........]  50%  1/2 decks");
        EXPECT_EQ(p.StatusLine(12), "[##########");  // one column spare: never wraps
    });
    // The warning clears the bar, takes its own line, and the bar comes back under it.
    EXPECT_NE(out.find("\r\033[Kwarning: /d/a.ppt: odd font\n\r[###"), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - 4), "\r\033[K");  // Finish leaves a clean line
}

// The animation-preserving engine reports an analysis and a composition, each a range of
// steps whose texts have an empty line between stage and step: the bar follows both
// halves and the status stays on one line.
TEST(TerminalProgressTest, BarFollowsTheRangesOfTheAnimatedEngine) {
    Capture(true, false, 1, nullptr, [](TerminalProgress& p) {
        ConversionJob job = Job("/d/a.ppt");
        job.KeepAnimations = 1;
        auto deck = p.ForDeck(job);
        // A range of 10 with 5 steps done, in the first of two phases: (0 + 5/10) / 2 = 25%, so 5
        // hashes.
        deck->Report(kProgressStart, "", 10);
        for (int i = 0; i < 5; ++i)
            deck->Report(kProgressStep, "Analyzing PowerPoint\n\nParsing Slide 3 of 8", 0);
        EXPECT_EQ(
            p.StatusLine(120),
            "[#####...............]  25%  0/1 decks  Analyzing PowerPoint Parsing Slide 3 of 8");
        // A second start opens phase two; 2 of 4 steps gives (1 + 0.5) / 2 = 75%, so 15 hashes.
        deck->Report(kProgressStart, "", 4);
        for (int i = 0; i < 2; ++i)
            deck->Report(kProgressStep, "Building Flash\n\nComposing Slide 1 of 3", 0);
        EXPECT_EQ(p.StatusLine(120),
                  "[###############.....]  75%  0/1 decks  Building Flash Composing Slide 1 of 3");
        p.DeckFinished(job, JobOutcome::Converted);
        // At 100% the percentage fills all four columns, leaving a single space after the bracket.
        EXPECT_EQ(p.StatusLine(80), "[####################] 100%  1/1 decks");
    });
}

TEST(TerminalProgressTest, QuietPrintsOnlyReports) {
    std::string out = Capture(true, true, 1, nullptr, [](TerminalProgress& p) {
        ConversionJob job = Job("/d/a.ppt");
        p.ForDeck(job)->Report(kProgressStep, "Analyzing\n/d/a.ppt", 0);
        p.Sink()->Show(ReportKind::Error, "broken", "/d/a.ppt");
        p.DeckFinished(job, JobOutcome::Failed);
    });
    // Quiet mode on a terminal writes only the report line: no stage line, no bar, and Finish has
    // no bar to clear.
    EXPECT_EQ(out, "error: /d/a.ppt: broken\n");
}

TEST(TerminalProgressTest, InterruptCancelsAtTheNextStage) {
    std::atomic<bool> interrupted{false};
    Capture(
        false, true, 1, [&] { return interrupted.load(); },
        [&](TerminalProgress& p) {
            auto deck = p.ForDeck(Job("/d/a.ppt"));
            EXPECT_EQ(deck->Report(kProgressStep, "Analyzing\n/d/a.ppt", 0), 1);
            interrupted = true;
            // The callback is read only after the step has been recorded, so this step's text is
            // still taken, but the 0 tells the engine to stop.
            EXPECT_EQ(deck->Report(kProgressStep, "Converting\n/d/a.ppt", 0), 0);
        });
}

}  // namespace
}  // namespace lv
