/*
 * Checks the paths and options that MakeConversionJob derives from a source file and the
 * conversion settings. It also covers the numbered names of split movies, pages and player pages,
 * and JobsCollide, which tells whether two jobs writing into one output folder would share a file.
 * Each test builds jobs from settings that differ only in the fields it checks.
 */
#include "core/ConversionJob.h"

#include <gtest/gtest.h>

namespace lv {
namespace {

ConversionSettings Settings(const std::string& outputDir) {
    ConversionSettings s;
    s.OutputDir = outputDir;
    return s;
}

TEST(ConversionJobTest, NamesComeFromTheSourceFile) {
    struct Case {
        std::string source, outputDir, baseName, swf, html, temp;
    };
    // Only the last extension is dropped, giving "q3.final", and a name whose only dot is its
    // first character keeps it whole, as ".pptx" does. A trailing slash on the folder is not
    // doubled. The temporary folder replaces each dot of the base name with an underscore and adds
    // "_zzz_".
    const Case cases[] = {
        {"/decks/q3.final.pptx", "/out", "q3.final", "/out/q3.final.swf", "/out/q3.final.htm",
         "/out/q3_final_zzz_"},
        {"/decks/report.ppt", "/out/", "report", "/out/report.swf", "/out/report.htm",
         "/out/report_zzz_"},
        {"relative.odp", "out", "relative", "out/relative.swf", "out/relative.htm",
         "out/relative_zzz_"},
        {"/decks/noextension", "/out", "noextension", "/out/noextension.swf",
         "/out/noextension.htm", "/out/noextension_zzz_"},
        {"/decks/.pptx", "/out", ".pptx", "/out/.pptx.swf", "/out/.pptx.htm", "/out/_pptx_zzz_"},
        {"/d/日本語 deck.pps", "/out", "日本語 deck", "/out/日本語 deck.swf",
         "/out/日本語 deck.htm", "/out/日本語 deck_zzz_"},
    };
    for (const Case& c : cases) {
        ConversionJob job = MakeConversionJob(c.source, Settings(c.outputDir));
        EXPECT_EQ(job.sourcePath, c.source);
        EXPECT_EQ(job.baseName, c.baseName);
        EXPECT_EQ(job.swfPath, c.swf);
        EXPECT_EQ(job.htmlPath, c.html);
        EXPECT_EQ(job.tempFolder, c.temp);
    }
}

TEST(ConversionJobTest, OptionsAreCopiedFromTheSettings) {
    struct Case {
        int autoplayMode, split;
        int readTimings, autoplay, loop, wholeMovie;
    };
    // AutoplayMode 0 turns off timings, autoplay and loop, and 1 turns all three on. Mode 2 reads
    // timings and autoplays without looping. wholeMovie is the opposite of SplitPPT in every row.
    const Case cases[] = {{0, 0, 0, 0, 0, 1}, {1, 0, 1, 1, 1, 1}, {2, 1, 1, 1, 0, 0}};
    for (const Case& c : cases) {
        ConversionSettings s = Settings("/out");
        s.AutoplayMode = c.autoplayMode;
        s.SplitPPT = c.split;
        s.Width = 800;
        s.Height = 600;
        s.JpgQlt = 90;
        s.BgColor = 0x00FF8000;
        s.ControlType = 3;
        s.GenHTML = 0;
        s.NoBrand = 1;
        ConversionJob job = MakeConversionJob("/d/x.ppt", s);
        EXPECT_EQ(job.readTimings, c.readTimings);
        EXPECT_EQ(job.autoplay, c.autoplay);
        EXPECT_EQ(job.loop, c.loop);
        EXPECT_EQ(job.split, c.split);
        EXPECT_EQ(job.wholeMovie, c.wholeMovie);
        EXPECT_EQ(job.Width, 800);
        EXPECT_EQ(job.Height, 600);
        EXPECT_EQ(job.JpgQlt, 90);
        EXPECT_EQ(job.BgColor, 0x00FF8000);
        EXPECT_EQ(job.ControlType, 3);
        EXPECT_EQ(job.GenHTML, 0);
        EXPECT_EQ(job.NoBrand, 1);
    }
}

// Split numbers are padded to four digits and grow past them, as 12345 shows. The first page keeps
// the plain base name, while the first movie is still numbered _0001.
TEST(ConversionJobTest, SplitNamesCountFromOne) {
    ConversionJob job = MakeConversionJob("/d/report.ppt", Settings("/out"));
    EXPECT_EQ(SplitMoviePath(job, 7), "/out/report_0007.swf");
    EXPECT_EQ(SplitMoviePath(job, 12345), "/out/report_12345.swf");
    EXPECT_EQ(SplitPagePath(job, 1), "/out/report.htm");
    EXPECT_EQ(SplitPagePath(job, 2), "/out/report_0002.htm");
    EXPECT_EQ(SplitMovieName(job, 1), "report_0001.swf");
}

TEST(ConversionJobTest, CollidingJobs) {
    struct Case {
        std::string a, b;
        bool collide;
    };
    // q3.final and q3_final have different movie names, but both map to the temporary folder
    // q3_final_zzz_. deck_0001's movie has the name of deck's first split movie, while deckX only
    // shares a prefix with deck.
    const Case cases[] = {
        {"/one/deck.ppt", "/two/deck.pps", true},          // same movie and page
        {"/one/q3.final.ppt", "/two/q3_final.ppt", true},  // same temporary folder
        {"/one/deck.ppt", "/two/deck_0001.ppt", true},     // a split movie of the other
        {"/one/deck.ppt", "/two/other.ppt", false},
        {"/one/deck.ppt", "/two/deckX.ppt", false},
    };
    for (const Case& c : cases) {
        ConversionJob a = MakeConversionJob(c.a, Settings("/out"));
        ConversionJob b = MakeConversionJob(c.b, Settings("/out"));
        // Both orders are checked, so a collision must be found whichever job comes first.
        EXPECT_EQ(JobsCollide(a, b), c.collide) << c.a << " " << c.b;
        EXPECT_EQ(JobsCollide(b, a), c.collide) << c.b << " " << c.a;
    }
}

}  // namespace
}  // namespace lv

namespace lv {
namespace {

TEST(ConversionJobPlayerPageTest, PlayerPageNamesAndNoPrintTiedToAPage) {
    struct Case {
        int genHtml, playerPage, noPrint, jobNoPrint;
    };
    // NoPrint survives only when some page is written, either a movie page (GenHTML) or a player
    // page. With neither, it is cleared whatever the setting.
    const Case cases[] = {
        {1, 0, 1, 1},
        {0, 1, 1, 1},
        {0, 0, 1, 0},
        {1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        ConversionSettings s = Settings("/out");
        s.GenHTML = c.genHtml;
        s.PlayerPage = c.playerPage;
        s.NoPrint = c.noPrint;
        s.BlankEnd = 1;
        ConversionJob job = MakeConversionJob("/decks/q3.final.pptx", s);
        EXPECT_EQ(job.NoPrint, c.jobNoPrint) << c.genHtml << c.playerPage << c.noPrint;
        EXPECT_EQ(job.PlayerPage, c.playerPage);
        EXPECT_EQ(job.BlankEnd, 1);
        // The player page ends in .html, so it never takes the movie page's .htm name.
        EXPECT_EQ(job.playerPagePath, "/out/q3.final.html");
    }
    ConversionJob job = MakeConversionJob("/decks/deck.ppt", Settings("/out"));
    // As with movie pages, the first split player page carries no number.
    EXPECT_EQ(SplitPlayerPageName(job, 1), "deck.html");
    EXPECT_EQ(SplitPlayerPageName(job, 12), "deck_0012.html");
    EXPECT_EQ(SplitPlayerPagePath(job, 2), "/out/deck_0002.html");
}

}  // namespace
}  // namespace lv
