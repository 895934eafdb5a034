// The service's parts that read outside input: the upload's name and the names a client
// chose, the form's options (read with the converter's own table, and as the converter
// sends them), the bearer token, and the ZIP of the outputs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TestEnvironment.h"
#include "core/ConvertOptions.h"
#include "service/BearerToken.h"
#include "service/ConversionForm.h"
#include "service/JsonText.h"
#include "service/UploadName.h"
#include "service/ZipFolder.h"

namespace lv {
namespace {
namespace fs = std::filesystem;

// A folder part written with either kind of slash is dropped and the extension is lowercased.
// Characters such as $ ( ) ~ ` ; become underscores, while spaces and hyphens stay. Dots before
// the extension go, and a base left empty becomes "presentation". A name without a deck's
// extension is refused.
TEST(UploadNameTest, OnlyACleanBaseNameWithADecksExtensionIsKept) {
    struct Case {
        const char* sent;
        const char* clean;  // "" when refused
    };
    const Case cases[] = {
        {"talk.pptx", "talk.pptx"},
        {"Q3 final.PPT", "Q3 final.ppt"},
        {"../../etc/passwd.odp", "passwd.odp"},
        {"C:\\Users\\ann\\talk.ppsx", "talk.ppsx"},
        {"..pptx", "presentation.pptx"},
        {"...odp", "presentation.odp"},
        {"a..pptx", "a.pptx"},  // no trailing dot before the extension
        {"x$(rm -rf ~)`;.pptm", "x__rm -rf ____.pptm"},
        {"talk.txt", ""},
        {"talk", ""},
        {"", ""},
        {"deck.pptx/", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(CleanUploadName(c.sent, error), c.clean) << c.sent;
        // In every case here the error is set exactly when the name is refused.
        EXPECT_EQ(error.empty(), *c.clean != '\0') << c.sent;
    }
    std::string error;
    // A 300-character base is cut to 100 characters, and the extension is kept.
    std::string longName = CleanUploadName(std::string(300, 'a') + ".pps", error);
    EXPECT_EQ(longName, std::string(100, 'a') + ".pps");
}

// The header is percent-decoded and kept as sent, case included, and with deck set it must end in
// a deck's extension. A decoded name is refused if it is "..", holds a slash, NUL or newline, or
// is not well-formed UTF-8. Bad escapes and an empty header are refused too.
TEST(UploadNameTest, AClientsChosenNameIsOneFileName) {
    struct Case {
        const char* header;
        bool deck;
        const char* name;  // "" when refused
    };
    const Case cases[] = {
        {"talk-2", false, "talk-2"},
        {"Caf%C3%A9%20talk.PPTX", true, "Café talk.PPTX"},
        {"%E6%BC%94%E7%A4%BA", false, "演示"},
        {"talk.txt", true, ""},
        {"..", false, ""},
        {"%2E%2E", false, ""},
        {"a%2Fb", false, ""},
        {"a/b", false, ""},
        {"a%00b", false, ""},
        {"a%0Ab", false, ""},
        {"%C3", false, ""},        // cut UTF-8
        {"%C0%AF", false, ""},     // an overlong "/"
        {"%ED%A0%80", false, ""},  // a surrogate
        {"%zz", false, ""},
        {"%4", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ClientChosenName(c.header, c.deck, error), c.name) << c.header;
        EXPECT_EQ(error.empty(), *c.name != '\0') << c.header;
    }
    std::string error;
    // The length limit lies between 255 and 256 characters: 255 passes and 256 is refused.
    EXPECT_EQ(ClientChosenName(std::string(255, 'a'), false, error), std::string(255, 'a'));
    EXPECT_EQ(ClientChosenName(std::string(256, 'a'), false, error), "");
}

// What lumivane-convert --server sends for its settings makes the service convert with
// those settings.
TEST(ConversionFormTest, TheConvertersSettingsAsFieldsGiveTheSameSettings) {
    // Case 0 keeps the defaults, and each other case changes a group of settings, so a setting
    // lost on the way shows as a mismatch.
    std::vector<ConversionSettings> cases(5);
    cases[1].SplitPPT = 1, cases[1].GenHTML = 0, cases[1].PlayerPage = 1, cases[1].NoPrint = 1;
    cases[1].Transcript = 0;
    cases[2].AutoplayMode = 2, cases[2].ControlType = 0, cases[2].Width = 320,
    cases[2].Height = 200;
    cases[3].BgColor = 0x00336699, cases[3].JpgQlt = 0, cases[3].ControlType = 3;
    cases[4].KeepAnimations = 1, cases[4].BlankEnd = 1, cases[4].ControlType = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        std::string error;
        // The round trip goes from settings to form fields, from fields to ConvertOptions as the
        // service reads them, and from options back to settings.
        const auto fields = ConversionFields(cases[i], error);
        ASSERT_EQ(error, "");
        ConvertOptions options;
        ASSERT_TRUE(ReadConversionForm(fields, options, error)) << error;
        ConversionSettings got = FormSettings(options, "", error);
        ASSERT_EQ(error, "");
        ConversionSettings want = cases[i];
        // The fields do not carry the output folder, OpenDest or RestartAfter, so these are taken
        // from the result rather than compared.
        want.OutputDir = "";
        want.OpenDest = got.OpenDest;
        want.RestartAfter = got.RestartAfter;
        EXPECT_TRUE(got == want);
    }
    // A navigation style together with autoplay cannot be asked of a service.
    ConversionSettings both;
    // Unlike case 2, the control type stays at its default here, so autoplay meets a navigation
    // style and no fields are produced.
    both.AutoplayMode = 1;
    std::string error;
    EXPECT_TRUE(ConversionFields(both, error).empty());
    EXPECT_NE(error.find("--navigation or --autoplay"), std::string::npos);
}

TEST(ConversionFormTest, FieldsAreTheConvertersConversionOptions) {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        Fields fields;
        const char* error;  // "" when taken
    };
    // Fields are named as the long options without dashes, and their values are checked by the
    // converter's rules. Options of a converter's own run are refused. So are unknown names,
    // repeated fields and combinations the converter rejects.
    const Case cases[] = {
        {{{"split", ""}, {"quality", "90"}, {"size", "800x600"}}, ""},
        {{{"split", "false"}, {"keep-animations", "on"}}, ""},
        {{{"quality", "101"}}, "invalid value '101' for --quality: use a number 0..100"},
        {{{"split", "sometimes"}}, "invalid value 'sometimes' for --split: use true or false"},
        {{{"output-dir", "/tmp"}}, "the field 'output-dir' is an option of a converter's run"},
        {{{"preview", "1"}}, "the field 'preview' is an option of a converter's run"},
        {{{"jobs", "2"}}, "the field 'jobs' is an option of a converter's run"},
        {{{"server", "http://x"}}, "the field 'server' is an option of a converter's run"},
        {{{"--split", ""}}, "unknown field '--split'"},
        {{{"j", "2"}}, "unknown field 'j'"},
        {{{"quality", "5"}, {"quality", "5"}}, "the field 'quality' is given twice"},
        {{{"navigation", "bar"}, {"autoplay", "once"}}, "--navigation and --autoplay exclude"},
        {{{"no-print", ""}, {"no-html", ""}}, "--no-print needs a page"},
    };
    for (const Case& c : cases) {
        ConvertOptions options;
        std::string error;
        const bool taken = ReadConversionForm(c.fields, options, error);
        EXPECT_EQ(taken, *c.error == '\0') << error;
        // The error must begin with the expected text, and an empty expectation matches any error.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    ConvertOptions options;
    std::string error;
    ASSERT_TRUE(
        ReadConversionForm({{"split", "1"}, {"quality", "40"}, {"no-html", "no"}}, options, error));
    ConversionSettings s = FormSettings(options, "/out", error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(s.OutputDir, "/out");
    EXPECT_EQ(s.SplitPPT, 1);
    EXPECT_EQ(s.JpgQlt, 40);
    EXPECT_EQ(s.GenHTML, 1);  // "no" leaves the flag unset
    EXPECT_EQ(s.OpenDest, 0);
    EXPECT_EQ(s.Width, ConversionSettings{}.Width);  // the defaults otherwise
}

// The scheme and the token compare case-sensitively and must match in full. One character more or
// less fails, and so does an empty token after the scheme.
TEST(BearerTokenTest, OnlyTheWholeTokenAfterTheSchemeMatches) {
    const std::string token = "0123456789abcdef";
    struct Case {
        std::string header;
        bool matches;
    };
    const Case cases[] = {
        {"Bearer 0123456789abcdef", true},
        {"Bearer 0123456789abcdeF", false},
        {"Bearer 0123456789abcde", false},
        {"Bearer 0123456789abcdef0", false},
        {"bearer 0123456789abcdef", false},
        {"Basic 0123456789abcdef", false},
        {"Bearer ", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BearerTokenMatches(c.header, token), c.matches) << c.header;

    const std::string dir = test::MakeTempDir("token");
    std::string read, error;
    std::ofstream(dir + "/good") << token << "\r\nsecond line\n";
    // Only the first line is taken, without its CRLF ending.
    EXPECT_TRUE(ReadBearerToken(dir + "/good", read, error));
    EXPECT_EQ(read, token);
    std::ofstream(dir + "/short") << "short\n";
    // A token under 16 characters is refused when read, and so is a file that does not exist.
    EXPECT_FALSE(ReadBearerToken(dir + "/short", read, error));
    EXPECT_NE(error.find("shorter than 16"), std::string::npos);
    EXPECT_FALSE(ReadBearerToken(dir + "/missing", read, error));
}

TEST(JsonTextTest, EscapesWhatJsonNeedsAndReplacesBrokenUtf8) {
    EXPECT_EQ(JsonString("a\"b\\c\nd\te\x01"), "\"a\\\"b\\\\c\\nd\\te\\u0001\"");
    EXPECT_EQ(JsonString("caf\xc3\xa9"), "\"caf\xc3\xa9\"");
    EXPECT_EQ(JsonString("bad \xff byte"), "\"bad \\ufffd byte\"");
    EXPECT_EQ(JsonString("cut \xc3"), "\"cut \\ufffd\"");
}

// The archive is checked by reading it with Python's zipfile in the service's end-to-end
// test; here: what goes in (regular files, relative names, links left out), and that a
// failure leaves no archive.
TEST(ZipFolderTest, StoresTheRegularFilesUnderRelativeNames) {
    const std::string dir = test::MakeTempDir("zip");
    fs::create_directories(dir + "/out/ruffle");
    std::ofstream(dir + "/out/talk.swf") << "movie";
    std::ofstream(dir + "/out/ruffle/ruffle.js") << "player";
    // The link points at a system file, and the check below looks for "root:", which the usual
    // passwd file contains.
    fs::create_symlink("/etc/passwd", dir + "/out/link");
    std::vector<std::string> names;
    std::string error;
    ASSERT_TRUE(ZipFolder(dir + "/out", dir + "/a.zip", names, error)) << error;
    // Names are relative to the folder, use forward slashes and come sorted, and the link is not
    // among them.
    EXPECT_EQ(names, (std::vector<std::string>{"ruffle/ruffle.js", "talk.swf"}));
    const std::string zip = test::ReadFile(dir + "/a.zip");
    // A ZIP begins with the local file header signature.
    EXPECT_EQ(zip.compare(0, 4, "PK\x03\x04"), 0);
    EXPECT_NE(zip.find("movie"), std::string::npos);
    EXPECT_EQ(zip.find("root:"), std::string::npos);

    // An archive that exists already is not written over.
    EXPECT_FALSE(ZipFolder(dir + "/out", dir + "/a.zip", names, error));
    // The failed call left the first archive's bytes as they were.
    EXPECT_EQ(test::ReadFile(dir + "/a.zip"), zip);
}

}  // namespace
}  // namespace lv
