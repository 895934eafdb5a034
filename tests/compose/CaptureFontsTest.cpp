/*
 * Tests CaptureFonts and FontDefinitionFileName against the test home's cache folder. Each case
 * builds a PresentationModel from InitFallbackFonts plus FontUsage entries made by Usage, runs
 * CaptureFonts, and checks the font handles it attaches and the reports ReportCapture collects.
 * FilesUnder snapshots, taken before and after, show that a capture leaves no new files and writes
 * nothing outside the home. XDG_CACHE_HOME and FONTCONFIG_FILE are switched to force the failure
 * paths, and the fontconfig case runs in a child process.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../core/ReportCapture.h"
#include "TestEnvironment.h"
#include "compose/CaptureFonts.h"
#include "compose/FontCapture.h"
#include "swf/Font.h"

namespace lv {
namespace {

namespace fs = std::filesystem;

// Every file under a folder, recursively.
std::vector<std::string> FilesUnder(const std::string& dir) {
    std::vector<std::string> out;
    // Checked first because iterating a missing folder throws; a missing folder gives an empty
    // snapshot instead.
    if (!fs::exists(dir))
        return out;
    // Folders are listed as well as files, which is why the comparisons below let new paths
    // through only when they are folders.
    for (const auto& e : fs::recursive_directory_iterator(dir))
        out.push_back(e.path().string());
    return out;
}

// As the cases show, -1 marks a style as set and 0 as unset.
FontUsage Usage(const std::string& face, int bold, int italic, const std::string& text) {
    FontUsage u;
    u.face = face;
    u.bold = bold;
    u.italic = italic;
    u.text = text;
    return u;
}

TEST(CaptureFonts, FileNames) {
    struct Case {
        std::string face;
        int bold, italic;
        bool fallback;
        std::string name;
    };
    // Fallback slots are named _default; -1 flags add _b, _i or _bi; dots, slashes, backslashes,
    // percent signs and non-ASCII bytes become %XX; an empty face gives a lone %; and a
    // 300-character face is cut to 200.
    std::vector<Case> cases = {
        {kFallbackFace, 1, 1, true, "_default_bi.fdb"},
        {kFallbackFace, 0, 0, true, "_default.fdb"},
        {"Arial", -1, 0, false, "Arial_b.fdb"},
        {"Arial", 0, -1, false, "Arial_i.fdb"},
        {"Times New Roman", -1, -1, false, "Times New Roman_bi.fdb"},
        {"../../x", 0, 0, false, "%2E%2E%2F%2E%2E%2Fx.fdb"},
        {"a/b\\c%d", 0, 0, false, "a%2Fb%5Cc%25d.fdb"},
        {"\xE5\xAE\x8B", 0, 0, false, "%E5%AE%8B.fdb"},
        {"", 0, 0, false, "%.fdb"},
        {std::string(300, 'x'), 0, 0, false, std::string(200, 'x') + ".fdb"},
    };
    for (const Case& c : cases) {
        // The text is left empty because the name depends only on face, style and fallback; the
        // face is streamed so a failure shows its case.
        EXPECT_EQ(FontDefinitionFileName(Usage(c.face, c.bold, c.italic, ""), c.fallback), c.name)
            << c.face;
    }
}

TEST(CaptureFonts, CapturesSlotsWithTextAndEveryFontThenRemovesTheFiles) {
    test::ReportCapture reports;
    // Snapshot before the capture; after it, every path must either be in this list or be a
    // folder.
    auto before = FilesUnder(test::TestHome());
    PresentationModel model;
    InitFallbackFonts(model);
    model.fallbackFonts[0].text = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文
    model.fallbackFonts[1].codes = {0xF0B7};                   // bullet codes but no text: skipped
    model.fonts.push_back(Usage("Arial", 0, 0, "Hello"));
    model.fonts.push_back(Usage("Calibri", -1, -1, "\xD0\x9F\xD1\x80\xD0\xB8"));  // При
    // Symbol carries a code but no text.
    model.fonts.push_back(Usage("Symbol", 0, 0, ""));
    model.fonts.back().codes = {0xF0B7};
    model.fonts.push_back(Usage("NoSuchFace", 0, 0, ""));  // no characters: a valid empty font

    ASSERT_TRUE(CaptureFonts(model));
    EXPECT_TRUE(reports.texts().empty());
    ASSERT_TRUE(model.fallbackFonts[0].fontHandle);
    EXPECT_EQ(model.fallbackFonts[0].fontHandle->glyphCount(), 2);
    EXPECT_EQ(model.fallbackFonts[0].fontHandle->name(), kFallbackFace);
    // Slots without text get no handle, including slot 1, whose codes were set.
    EXPECT_FALSE(model.fallbackFonts[1].fontHandle);
    EXPECT_FALSE(model.fallbackFonts[2].fontHandle);
    EXPECT_FALSE(model.fallbackFonts[3].fontHandle);
    ASSERT_TRUE(model.fonts[1].fontHandle);
    EXPECT_TRUE(model.fonts[1].fontHandle->bold());
    EXPECT_TRUE(model.fonts[1].fontHandle->italic());
    EXPECT_EQ(model.fonts[1].fontHandle->name(), "Calibri");
    ASSERT_TRUE(model.fonts[2].fontHandle);
    // The code given only through codes gets the font's first glyph.
    EXPECT_EQ(model.fonts[2].fontHandle->glyphIndex(0xF0B7), 0);
    EXPECT_EQ(model.fonts[3].fontHandle->glyphCount(), 0);
    // The per-conversion folder is gone with its files (the cache folder itself stays).
    auto after = FilesUnder(test::TestHome());
    for (const auto& f : after) {
        // A path new since the snapshot passes only as a folder, so any file written by the
        // capture and left behind fails here.
        bool cacheFolder = fs::is_directory(f);
        EXPECT_TRUE(cacheFolder || std::find(before.begin(), before.end(), f) != before.end()) << f;
    }
}

TEST(CaptureFonts, HostileFaceNamesStayInsideTheCacheFolder) {
    test::ReportCapture reports;
    auto homeBefore = FilesUnder(test::TestHome());
    // The test home's parent is shared (the temporary folder): only what appears there
    // during the capture counts.
    const fs::path outside = fs::path(test::TestHome()).parent_path();
    // Whether x and x.fdb already existed beside the test home, so that only paths created by this
    // capture count.
    const bool xBefore = fs::exists(outside / "x"), fdbBefore = fs::exists(outside / "x.fdb");
    PresentationModel model;
    InitFallbackFonts(model);
    // A parent-folder climb, an over-long name and an absolute path must all still land inside the
    // cache folder.
    model.fonts.push_back(Usage("../../x", 0, 0, "abc"));
    model.fonts.push_back(Usage(std::string(300, 'n'), -1, 0, "abc"));
    model.fonts.push_back(Usage("/etc/passwd", 0, 0, "abc"));
    ASSERT_TRUE(CaptureFonts(model));
    // The font keeps the face name exactly as given; only its file name is escaped.
    EXPECT_EQ(model.fonts[0].fontHandle->name(), "../../x");
    // The 300-character face comes back as 255 characters in the font's name.
    EXPECT_EQ(model.fonts[1].fontHandle->name(), std::string(255, 'n'));
    EXPECT_TRUE(reports.texts().empty());
    // Nothing new anywhere under the test home but the (now empty) cache folder.
    for (const auto& f : FilesUnder(test::TestHome())) {
        bool known = std::find(homeBefore.begin(), homeBefore.end(), f) != homeBefore.end();
        EXPECT_TRUE(known || fs::is_directory(f)) << f;
    }
    EXPECT_EQ(fs::exists(outside / "x.fdb"), fdbBefore);
    EXPECT_EQ(fs::exists(outside / "x"), xBefore);
}

// Arabic text is captured with the joined forms of its letters (and lam-alef ligatures),
// which DejaVu Sans holds, and nothing of letters the text lacks.
TEST(CaptureFonts, ArabicLettersComeWithTheirJoinedForms) {
    test::ReportCapture reports;
    PresentationModel model;
    InitFallbackFonts(model);
    model.fonts.push_back(Usage("DejaVu Sans", 0, 0, "\xD8\xA8\xD9\x84\xD8\xA7"));  // بلا
    ASSERT_TRUE(CaptureFonts(model));
    const swf::Font& font = *model.fonts[0].fontHandle;
    // Every code listed must have a glyph, meaning an index of 0 or above; the two codes below
    // must not.
    for (uint16_t code : {0x0628, 0xFE8F, 0xFE90, 0xFE91, 0xFE92, 0x0644, 0xFEDF, 0xFEE0, 0x0627,
                          0xFE8E, 0xFEFB, 0xFEFC})
        EXPECT_GE(font.glyphIndex(code), 0) << std::hex << code;
    for (uint16_t code : {0xFEE3, 0xFEF5})  // meem's initial form, lam with alef madda
        EXPECT_LT(font.glyphIndex(code), 0) << std::hex << code;
    EXPECT_TRUE(reports.texts().empty());
}

TEST(CaptureFonts, CharactersBeyondTheBmpAreLeftOutWithAWarning) {
    test::ReportCapture reports;
    PresentationModel model;
    InitFallbackFonts(model);
    // A letter followed by a four-byte UTF-8 character, which lies outside the BMP.
    model.fonts.push_back(Usage("DejaVu Sans", 0, 0, "a\xF0\x9F\x98\x80"));
    ASSERT_TRUE(CaptureFonts(model));
    // Only the letter gets a glyph.
    EXPECT_EQ(model.fonts[0].fontHandle->glyphCount(), 1);
    auto entries = reports.entries();
    // The dropped character gives exactly one report, a warning.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, ReportKind::Warning);
}

TEST(CaptureFonts, UnwritableCacheFolderIsAClearError) {
    test::ReportCapture reports;
    std::string dir = test::MakeTempDir("cache");
    // A regular file at dir/file means the cache path beneath it can never be created as a folder.
    test::WriteFile(dir + "/file", "x");
    std::string saved = getenv("XDG_CACHE_HOME") ? getenv("XDG_CACHE_HOME") : "";
    setenv("XDG_CACHE_HOME", (dir + "/file/cache").c_str(), 1);
    PresentationModel model;
    InitFallbackFonts(model);
    model.fonts.push_back(Usage("Arial", 0, 0, "abc"));
    bool captured = CaptureFonts(model);
    // Restored right after the capture, before any ASSERT could end the test early and leave the
    // variable pointing at the broken path.
    setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    EXPECT_FALSE(captured);
    ASSERT_EQ(reports.texts().size(), 1u);
    // The only report must name the folder failure, and the font stays without a handle.
    EXPECT_NE(reports.texts()[0].find("Can't create the folder for font files"), std::string::npos);
    EXPECT_FALSE(model.fonts[0].fontHandle);
}

// No font configured at all: fontconfig reads its configuration once per process, so the
// case runs in a fresh child process.
TEST(CaptureFontsDeathTest, EmptyFontConfigurationIsAClearError) {
    // The threadsafe style re-executes the test binary for the death statement instead of forking,
    // so fontconfig state loaded earlier in this process does not carry over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string config = test::MakeTempDir("fc") + "/fonts.conf";
    // A valid configuration that lists no font folders.
    test::WriteFile(config, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    // The child exits with 0 only when the capture failed with exactly one report starting with
    // the expected text. It also prints that report to stderr, where the matcher looks for "Can't
    // capture the font".
    EXPECT_EXIT(
        {
            setenv("FONTCONFIG_FILE", config.c_str(), 1);
            test::ReportCapture reports;
            PresentationModel model;
            InitFallbackFonts(model);
            model.fonts.push_back(Usage("Arial", 0, 0, "abc"));
            bool captured = CaptureFonts(model);
            auto texts = reports.texts();
            bool clear =
                texts.size() == 1 &&
                texts[0].find("Can't capture the font \"Arial\": no fonts are configured") == 0;
            std::fprintf(stderr, "%s\n", texts.empty() ? "(no report)" : texts[0].c_str());
            std::exit(!captured && clear ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "Can't capture the font");
}

}  // namespace
}  // namespace lv
