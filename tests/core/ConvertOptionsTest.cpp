/*
 * Tests how ParseConvertOptions turns command-line arguments into ConvertOptions, and how
 * ApplyConvertOptions lays those options over a copy of stored ConversionSettings. Most tests
 * parse and then merge, so they check both the fields the options change and the stored fields
 * that pass through untouched. Rejected input is checked by the error text ParseConvertOptions
 * writes, matched by substring. ConvertSettingsConflict is checked on the merged settings, for
 * options that parse fine but clash with what the stored settings produce.
 */
#include "core/ConvertOptions.h"

#include <gtest/gtest.h>

namespace lv {
namespace {

// Wraps ParseConvertOptions, which reports failure through an out string. The reason is copied out
// only when the caller passes a pointer, so success cases can ignore it. An empty optional means
// the arguments were rejected.
std::optional<ConvertOptions> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string why;
    auto options = ParseConvertOptions(args, why);
    if (error)
        *error = why;
    return options;
}

TEST(ConvertOptionsTest, OptionsOverrideTheStoredSettings) {
    // Mixes the separate and --name=value forms. The trailing non-option arguments become files in
    // the order given.
    auto options =
        Parse({"--output-dir", "/out", "--split", "--no-html", "--size=800x600", "--quality", "90",
               "--background", "FF8000", "--jobs", "2", "--quiet", "a.ppt", "b.pptx"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->files, (std::vector<std::string>{"a.ppt", "b.pptx"}));
    EXPECT_EQ(options->jobs, 2);
    EXPECT_TRUE(options->quiet);
    ConversionSettings stored;
    // Set so the result can show that OpenDest comes from the options and not from the stored
    // value: without --open it comes out 0.
    stored.OpenDest = 1;
    ConversionSettings s = ApplyConvertOptions(stored, *options);
    EXPECT_EQ(s.OutputDir, "/out");
    EXPECT_EQ(s.SplitPPT, 1);
    EXPECT_EQ(s.GenHTML, 0);
    EXPECT_EQ(s.Width, 800);
    EXPECT_EQ(s.Height, 600);
    EXPECT_EQ(s.JpgQlt, 90);
    // FF8000 reads as RR=FF, GG=80, BB=00. With red placed in the lowest byte this gives
    // 0x000080FF.
    EXPECT_EQ(s.BgColor, 0x000080FF);  // red in the low byte
    EXPECT_EQ(s.OpenDest, 0);          // the stored OpenDest is not the converter's
}

TEST(ConvertOptionsTest, WithoutOptionsTheStoredSettingsHold) {
    auto options = Parse({"a.ppt"});
    ASSERT_TRUE(options);
    ConversionSettings stored;
    stored.OutputDir = "/stored";
    stored.ControlType = 2;
    stored.AutoplayMode = 1;  // stored out of step: used as it is
    stored.Width = 1024;
    stored.KeepAnimations = 0;
    ConversionSettings s = ApplyConvertOptions(stored, *options);
    EXPECT_EQ(s.OutputDir, "/stored");
    EXPECT_EQ(s.ControlType, 2);
    EXPECT_EQ(s.AutoplayMode, 1);
    EXPECT_EQ(s.Width, 1024);
    // OpenDest ignores the stored value in both directions: it is 0 without --open and 1 with it,
    // as the next checks show.
    EXPECT_EQ(s.OpenDest, 0);
    EXPECT_EQ(Parse({"--open", "a.ppt"}).value().open, true);
    EXPECT_EQ(ApplyConvertOptions(stored, *Parse({"--open", "a.ppt"})).OpenDest, 1);
}

// Each case gives the args, the stored ControlType and AutoplayMode, and then the expected values.
// Navigation bar, click and autohide-bar give 3, 1 and 2 and force AutoplayMode to 0. Navigation
// none gives 0 and keeps the stored AutoplayMode. Autoplay loop and once give 1 and 2 and force
// ControlType to 0. Autoplay off gives 0 and keeps the stored ControlType. For example, --autoplay
// loop over a stored control of 3 yields control 0 and autoplay 1.
TEST(ConvertOptionsTest, NavigationAndAutoplayResetEachOther) {
    struct Case {
        std::vector<std::string> args;
        int storedControl, storedAutoplay;
        int control, autoplay;
    };
    const Case cases[] = {
        {{"--navigation", "bar"}, 0, 2, 3, 0},
        {{"--navigation", "click"}, 1, 0, 1, 0},
        {{"--navigation", "autohide-bar"}, 0, 1, 2, 0},
        {{"--navigation", "none"}, 1, 2, 0, 2},
        {{"--autoplay", "loop"}, 3, 0, 0, 1},
        {{"--autoplay", "once"}, 1, 0, 0, 2},
        {{"--autoplay", "off"}, 2, 1, 2, 0},
        {{"--navigation", "none", "--autoplay", "once"}, 1, 0, 0, 2},
        {{"--navigation", "bar", "--autoplay", "off"}, 0, 1, 3, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // A file is appended because parsing fails without one. args[0] and args[1] in the
        // messages then name the option and its value.
        args.push_back("deck.ppt");
        auto options = Parse(args);
        ASSERT_TRUE(options) << args[1];
        ConversionSettings stored;
        stored.ControlType = c.storedControl;
        stored.AutoplayMode = c.storedAutoplay;
        ConversionSettings s = ApplyConvertOptions(stored, *options);
        EXPECT_EQ(s.ControlType, c.control) << args[0] << " " << args[1];
        EXPECT_EQ(s.AutoplayMode, c.autoplay) << args[0] << " " << args[1];
    }
}

// Each case must fail, and its error must contain the given fragment. An option after a file still
// parses, so a trailing --output-dir fails only for its missing folder. Click with loop is
// rejected because navigation and autoplay exclude each other. Size must be WIDTHxHEIGHT with each
// side in 16..2048. Quality must lie in 0..100 with no trailing characters. Background must be
// exactly six hex digits, and jobs must lie in 1..64. Flag options refuse =value. Each
// comma-separated server must be http(s)://HOST[:PORT], with no path, empty entry, empty host or
// space.
TEST(ConvertOptionsTest, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{}, "no presentation given"},
        {{"--split"}, "no presentation given"},
        {{"--frobnicate", "a.ppt"}, "unknown option --frobnicate"},
        {{"a.ppt", "--output-dir"}, "--output-dir needs a folder"},
        {{"--navigation", "click", "--autoplay", "loop", "a.ppt"}, "exclude each other"},
        {{"--navigation", "sideways", "a.ppt"}, "invalid value 'sideways' for --navigation"},
        {{"--autoplay", "twice", "a.ppt"}, "invalid value 'twice' for --autoplay"},
        {{"--size", "15x480", "a.ppt"}, "16..2048"},
        {{"--size", "640x2049", "a.ppt"}, "16..2048"},
        {{"--size", "640", "a.ppt"}, "WIDTHxHEIGHT"},
        {{"--size", "-640x480", "a.ppt"}, "16..2048"},
        {{"--quality", "101", "a.ppt"}, "0..100"},
        {{"--quality", "7a", "a.ppt"}, "0..100"},
        {{"--background", "GG0000", "a.ppt"}, "RRGGBB"},
        {{"--background", "FFF", "a.ppt"}, "RRGGBB"},
        {{"--jobs", "0", "a.ppt"}, "1..64"},
        {{"--split=yes", "a.ppt"}, "--split takes no value"},
        {{"--server", "127.0.0.1:8080", "a.ppt"}, "use http://HOST:PORT"},
        {{"--server", "ftp://host", "a.ppt"}, "use http://HOST:PORT"},
        {{"--server", "http://host/convert", "a.ppt"}, "use http://HOST:PORT"},
        {{"--server", "http://a:1,,http://b:2", "a.ppt"}, "use http://HOST:PORT"},
        {{"--server", "http://", "a.ppt"}, "use http://HOST:PORT"},
        {{"--server", "http://a b", "a.ppt"}, "use http://HOST:PORT"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(ConvertOptionsTest, BoundsAndSpecialArguments) {
    // Uses the inclusive bounds 16 and 2048 and quality 0. A leading # on the background is
    // accepted, and #000000 gives 0. After --, every argument is a file even if it starts with --,
    // and a lone - is kept as a file name.
    auto options = Parse({"--size", "16x2048", "--quality", "0", "--background", "#000000", "--",
                          "--odd-name.ppt", "-"});
    ASSERT_TRUE(options);
    EXPECT_EQ(*options->width, 16);
    EXPECT_EQ(*options->height, 2048);
    EXPECT_EQ(*options->quality, 0);
    EXPECT_EQ(*options->background, 0);
    EXPECT_EQ(options->files, (std::vector<std::string>{"--odd-name.ppt", "-"}));
    EXPECT_TRUE(Parse({"--help"}).value().help);  // no file needed
    EXPECT_TRUE(Parse({"--version"}).value().version);
    EXPECT_TRUE(Parse({"--keep-animations", "a.ppt"}).value().keepAnimations);
    EXPECT_EQ(ApplyConvertOptions({}, *Parse({"--keep-animations", "a.ppt"})).KeepAnimations, 1);
    // Servers are split on commas and a trailing slash is dropped. A URL without a port and a
    // bracketed IPv6 host are both kept as given.
    EXPECT_EQ(Parse({"--server", "http://a:8080/,https://[::1]:9,http://b", "a.ppt"})->servers,
              (std::vector<std::string>{"http://a:8080", "https://[::1]:9", "http://b"}));
}

}  // namespace
}  // namespace lv

namespace lv {
namespace {

// The defaults are GenHTML 1 and the other page flags 0. --preview also turns on PlayerPage, and
// it parses without a file. Every accepted case must leave ConvertSettingsConflict empty.
TEST(ConvertOptionsPageTest, PlayerPageNoPrintBlankEndAndPreview) {
    struct Case {
        std::vector<std::string> args;
        int genHtml, playerPage, noPrint, blankEnd;
        bool preview;
    };
    const Case cases[] = {
        {{"a.ppt"}, 1, 0, 0, 0, false},
        {{"--player-page", "a.ppt"}, 1, 1, 0, 0, false},
        {{"--no-html", "--player-page", "--no-print", "a.ppt"}, 0, 1, 1, 0, false},
        {{"--no-print", "--blank-end", "a.ppt"}, 1, 0, 1, 1, false},
        {{"--preview", "a.ppt"}, 1, 1, 0, 0, true},
        {{"--preview"}, 1, 1, 0, 0, true},  // the folder as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::string error;
        auto options = Parse(c.args, &error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->preview, c.preview);
        ConversionSettings s = ApplyConvertOptions(ConversionSettings{}, *options);
        EXPECT_EQ(s.GenHTML, c.genHtml);
        EXPECT_EQ(s.PlayerPage, c.playerPage);
        EXPECT_EQ(s.NoPrint, c.noPrint);
        EXPECT_EQ(s.BlankEnd, c.blankEnd);
        EXPECT_EQ(ConvertSettingsConflict(*options, s), "");
    }

    std::string error;
    // --no-print with --no-html fails at parse time, because nothing would write a page unless
    // --player-page is also given.
    EXPECT_FALSE(Parse({"--no-html", "--no-print", "a.ppt"}, &error));
    EXPECT_EQ(error, "--no-print needs a page: not with --no-html unless --player-page is given");
    EXPECT_FALSE(Parse({"--player-page=1", "a.ppt"}, &error));
    EXPECT_EQ(error, "--player-page takes no value");
    EXPECT_FALSE(Parse({"--blank-end"}, &error));
    EXPECT_EQ(error, "no presentation given");

    // Stored settings that write no page leave --no-print nothing to act on.
    ConversionSettings stored;
    stored.GenHTML = 0;
    auto options = Parse({"--no-print", "a.ppt"});
    ASSERT_TRUE(options);
    EXPECT_EQ(ConvertSettingsConflict(*options, ApplyConvertOptions(stored, *options)),
              "--no-print needs a page: the stored settings write none, so give --player-page");
    // A stored PlayerPage supplies the page. The same options then merge without conflict, a check
    // that only works after merging, since parsing cannot see the stored settings.
    stored.PlayerPage = 1;
    EXPECT_EQ(ConvertSettingsConflict(*options, ApplyConvertOptions(stored, *options)), "");
}

// --transcript maps none, visible and collapsed to 0, 1 and 2, and without it the stored 1 holds.
// It is accepted with --preview because that flag turns on the player page. Without either page
// flag, the conflict appears only after merging.
TEST(ConvertOptionsPageTest, TranscriptStyleGoesOnThePlayerPage) {
    struct Case {
        std::vector<std::string> args;
        int transcript;  // -1: the stored value (or default) holds
    };
    const Case cases[] = {
        {{"--player-page", "a.ppt"}, -1},
        {{"--player-page", "--transcript", "none", "a.ppt"}, 0},
        {{"--player-page", "--transcript=visible", "a.ppt"}, 1},
        {{"--preview", "--transcript", "collapsed", "a.ppt"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::string error;
        auto options = Parse(c.args, &error);
        ASSERT_TRUE(options) << error;
        ConversionSettings stored;
        stored.Transcript = 1;
        ConversionSettings s = ApplyConvertOptions(stored, *options);
        EXPECT_EQ(s.Transcript, c.transcript < 0 ? 1 : c.transcript);
        EXPECT_EQ(ConvertSettingsConflict(*options, s), "");
    }
    EXPECT_EQ(ConversionSettings{}.Transcript, 2);  // folded per slide

    std::string error;
    EXPECT_FALSE(Parse({"--transcript", "all", "a.ppt"}, &error));
    EXPECT_EQ(error, "invalid value 'all' for --transcript: use none, visible or collapsed");
    auto options = Parse({"--transcript", "visible", "a.ppt"});
    ASSERT_TRUE(options);
    EXPECT_EQ(
        ConvertSettingsConflict(*options, ApplyConvertOptions(ConversionSettings{}, *options)),
        "--transcript goes on the player page: give --player-page");
}

}  // namespace
}  // namespace lv
