// How compiled code stores its strings: Windows-1252 bytes in movies before version 6,
// UTF-8 from version 6 on, and a compile error (never a substitute character) for what a
// version 5 movie cannot hold.

#include <gtest/gtest.h>

#include <string>

#include "ActionBytes.h"
#include "swf/Movie.h"
#include "swf/actionscript/ActionScript.h"

namespace lv::swf {
namespace {

using namespace test;

// The one-byte action that the object-literal case expects after its pushes.
const Bytes kInitObject{0x43};

// EXPECT_TRUE does not stop the test, so out is returned either way and the caller's comparison
// fails too. The message names the script, its version and the compile error.
Bytes Compile(const std::string& script, int version) {
    Bytes out;
    CompileError error;
    EXPECT_TRUE(CompileActionScript(script, CompileOptions{version}, out, error))
        << script << " (version " << version << "): " << error.text();
    return out;
}

// The code expected from trace of a string literal: a push of that one string followed by the
// trace action. It takes stored bytes rather than characters, so each case spells out the encoding
// exactly.
Bytes Traced(const std::string& bytes) {
    return Cat({Push({Str(bytes)}), op::Trace});
}

// A script, the movie version it is compiled for, and the exact code it must produce.
struct Encoded {
    const char* script;
    int version;
    Bytes expected;
};

void PrintTo(const Encoded& c, std::ostream* os) {
    *os << c.script << " (version " << c.version << ")";
}

class StoredStrings : public ::testing::TestWithParam<Encoded> {};

// The whole output is compared, so one extra or missing byte fails the case.
TEST_P(StoredStrings, InTheEncodingOfTheVersion) {
    EXPECT_EQ(Compile(GetParam().script, GetParam().version), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Version5, StoredStrings,
    ::testing::Values(
        Encoded{"trace(\"é\");", 5, Traced("\xE9")}, Encoded{"trace(\"€\");", 5, Traced("\x80")},
        Encoded{"trace(\"Grüße © Å ÿ\");", 5,
                Traced("Gr\xFC\xDF"
                       "e \xA9 \xC5 \xFF")},
        // Escapes name Unicode characters, stored as their Windows-1252 bytes.
        Encoded{"trace('\\u20ac \\u00e9 \\xe9 \\u00a0');", 5, Traced("\x80 \xE9 \xE9 \xA0")},
        // An escaped character outside ASCII stands for itself.
        Encoded{"trace('\\é');", 5, Traced("\xE9")},
        Encoded{"trace('fin…');", 4, Traced("fin\x85")},
        // Comments may hold any character: they are not stored.
        Encoded{"// Ж\n/* 😀 */ trace('a');", 5, Traced("a")},
        // Addresses, targets, frame labels, object keys and member names.
        Encoded{"getURL(\"café.html\", \"fenêtre\");", 5,
                Record(0x83, Cat({Bytes{'c', 'a', 'f', 0xE9, '.', 'h', 't', 'm', 'l', 0},
                                  Bytes{'f', 'e', 'n', 0xEA, 't', 'r', 'e', 0}}))},
        Encoded{"loadMovieNum(\"son é.swf\", 10);", 5,
                Record(0x83, Cat({Bytes{'s', 'o', 'n', ' ', 0xE9, '.', 's', 'w', 'f', 0},
                                  Bytes{'_', 'l', 'e', 'v', 'e', 'l', '1', '0', 0}}))},
        Encoded{"gotoAndStop(\"Début\");", 5, Record(0x8C, {'D', 0xE9, 'b', 'u', 't', 0})},
        Encoded{
            "getURL(u, \"€\");", 5,
            Cat({Push({Str("u")}), op::GetVariable, Push({Str("\x80")}), Record(0x9A, {0x00})})},
        Encoded{
            "o = {\"clé\": 1};", 5,
            Cat({Push({Str("o"), Str("cl\xE9"), Int(1), Int(1)}), kInitObject, op::SetVariable})},
        Encoded{"x = o[\"clé\"];", 5,
                Cat({Push({Str("x"), Str("o")}), op::GetVariable, Push({Str("cl\xE9")}),
                     op::GetMember, op::SetVariable})}));

// From version 6 on the same characters are stored as their UTF-8 bytes, with four bytes for one
// beyond U+FFFF. Versions 7 and 8 follow the same rule, and U+0081, which version 5 refuses, is
// stored here as two bytes.
INSTANTIATE_TEST_SUITE_P(
    Version6, StoredStrings,
    ::testing::Values(Encoded{"trace(\"é\");", 6, Traced("\xC3\xA9")},
                      Encoded{"trace(\"€\");", 6, Traced("\xE2\x82\xAC")},
                      Encoded{"trace(\"Ж\");", 6, Traced("\xD0\x96")},
                      Encoded{"trace('\\u0416\\u0081');", 8, Traced("\xD0\x96\xC2\x81")},
                      Encoded{"trace('😀');", 6, Traced("\xF0\x9F\x98\x80")},
                      Encoded{"getURL(\"Ж.html\", \"é\");", 6,
                              Record(0x83, Cat({Bytes{0xD0, 0x96, '.', 'h', 't', 'm', 'l', 0},
                                                Bytes{0xC3, 0xA9, 0}}))},
                      Encoded{"gotoAndStop(\"Début\");", 7,
                              Record(0x8C, {'D', 0xC3, 0xA9, 'b', 'u', 't', 0})}));

// Bytes 0x80..0x9F of Windows-1252 hold typographic characters, not the C1 controls of
// Latin-1; 0x81, 0x8D, 0x8F, 0x90 and 0x9D hold none.
TEST(Windows1252, TypographicCharactersTakeTheirBytes) {
    const struct {
        const char* character;
        uint8_t byte;
    } table[] = {
        {"€", 0x80}, {"‚", 0x82}, {"ƒ", 0x83}, {"„", 0x84}, {"…", 0x85}, {"†", 0x86}, {"‡", 0x87},
        {"ˆ", 0x88}, {"‰", 0x89}, {"Š", 0x8A}, {"‹", 0x8B}, {"Œ", 0x8C}, {"Ž", 0x8E}, {"‘", 0x91},
        {"’", 0x92}, {"“", 0x93}, {"”", 0x94}, {"•", 0x95}, {"–", 0x96}, {"—", 0x97}, {"˜", 0x98},
        {"™", 0x99}, {"š", 0x9A}, {"›", 0x9B}, {"œ", 0x9C}, {"ž", 0x9E}, {"Ÿ", 0x9F},
    };
    // Each character of the table goes inside a double-quoted literal and must trace as exactly
    // its one byte at version 5.
    for (const auto& entry : table) {
        const std::string script = std::string("trace(\"") + entry.character + "\");";
        EXPECT_EQ(Compile(script, 5), Traced(std::string(1, static_cast<char>(entry.byte))))
            << entry.character;
    }
}

// Writes four lowercase hex digits, high nibble first: for 0x416 the shifts 12, 8, 4 and 0 give 0,
// 4, 1 and 6, so "0416". Only the low 16 bits appear, so callers pass codes up to 0xFFFF.
std::string Hex4(uint32_t code) {
    static const char kHex[] = "0123456789abcdef";
    std::string s;
    for (int shift = 12; shift >= 0; shift -= 4)
        s += kHex[(code >> shift) & 15];
    return s;
}

TEST(Windows1252, LatinOneUpperHalfKeepsItsCodes) {
    for (uint32_t code = 0xA0; code <= 0xFF; ++code) {
        const std::string script = "trace('\\u" + Hex4(code) + "');";
        EXPECT_EQ(Compile(script, 5), Traced(std::string(1, static_cast<char>(code)))) << script;
    }
}

// U+0080..U+009F have no byte in Windows-1252 (their Latin-1 bytes show other characters),
// nor have characters beyond it; a version 6 movie stores them all.
TEST(Windows1252, OtherCharactersAreErrorsBeforeVersion6) {
    // The 32 codes from 0x80 to 0x9F, followed by 7 codes outside the table.
    std::vector<uint32_t> codes;
    for (uint32_t code = 0x80; code <= 0x9F; ++code)
        codes.push_back(code);
    // Near neighbours of the table's characters, and others.
    for (uint32_t code : {0x100u, 0x151u, 0x416u, 0x2015u, 0x20ADu, 0x2123u, 0xFFFDu})
        codes.push_back(code);
    for (uint32_t code : codes) {
        // The leading "x = 1; " puts the escape's backslash at column 15, one past the opening
        // quote. This shows the error points at the escape inside the literal, not at the
        // statement or the quote.
        const std::string script = "x = 1; trace('\\u" + Hex4(code) + "');";
        // Versions 1, 4 and 5 must all refuse, and the cause must name the version the script was
        // compiled for.
        for (int version : {1, 4, 5}) {
            // A single sentinel byte that the failed compile must leave in place.
            Bytes out{0x2A};
            CompileError error;
            EXPECT_FALSE(CompileActionScript(script, CompileOptions{version}, out, error))
                << script;
            EXPECT_EQ(error.line, 1);
            EXPECT_EQ(error.column, 15) << script;
            EXPECT_NE(error.cause.find("cannot be stored in a version " + std::to_string(version) +
                                       " movie"),
                      std::string::npos)
                << error.cause;
            EXPECT_EQ(out, Bytes{0x2A});
        }
        // The same script must compile to non-empty code for version 6.
        EXPECT_FALSE(Compile(script, 6).empty());
    }
}

// The script is a std::string so that a case can hold an embedded NUL byte, which a const char*
// would cut short.
struct Failure {
    std::string script;
    int version;
    int line;
    int column;
    const char* cause;
};

void PrintTo(const Failure& f, std::ostream* os) {
    *os << f.script << " (version " << f.version << ")";
}

class StringErrors : public ::testing::TestWithParam<Failure> {};

TEST_P(StringErrors, NameTheCharacterAndWhere) {
    const Failure& f = GetParam();
    Bytes out{0x01};
    CompileError error;
    ASSERT_FALSE(CompileActionScript(f.script, CompileOptions{f.version}, out, error));
    EXPECT_EQ(error.line, f.line);
    EXPECT_EQ(error.column, f.column);
    EXPECT_EQ(error.cause, f.cause);
    EXPECT_EQ(out, Bytes{0x01});
}

// Builds the expected cause at compile time by joining string literals; #version turns the number
// into text, so NOT_STORED("Ж", "0416", 5) reads "... in a version 5 movie; ...".
#define NOT_STORED(ch, code, version)                                             \
    "the character '" ch "' (U+" code ") cannot be stored in a version " #version \
    " movie; "                                                                    \
    "its strings hold only Windows-1252 characters (version 6 and later hold any)"

// The cause for invalid UTF-8, which is reported whatever the version.
const char kNotUtf8[] = "a string holds bytes that are not UTF-8";

INSTANTIATE_TEST_SUITE_P(
    Strings, StringErrors,
    ::testing::Values(
        Failure{"x = 1;\ny = \"abЖ\";", 5, 2, 8, NOT_STORED("Ж", "0416", 5)},
        Failure{"trace('\\u0416');", 5, 1, 8, NOT_STORED("Ж", "0416", 5)},
        Failure{"x = 'é' + 'Ω';", 4, 1, 12, NOT_STORED("Ω", "03A9", 4)},
        Failure{"getURL(\"https://example.com/€Ж\", \"_self\");", 5, 1, 30,
                NOT_STORED("Ж", "0416", 5)},
        Failure{"gotoAndStop('😀');", 5, 1, 14, NOT_STORED("😀", "1F600", 5)},
        Failure{"trace('\\uD83D\\uDE00');", 5, 1, 8, NOT_STORED("😀", "1F600", 5)},
        Failure{"trace('\\x81');", 5, 1, 8,
                "the character (U+0081) cannot be stored in a version 5 movie; its strings "
                "hold only Windows-1252 characters (version 6 and later hold any)"},
        Failure{"o = {'ключ': 1};", 5, 1, 7, NOT_STORED("к", "043A", 5)},
        // Bytes that are not UTF-8, in any version: a stray continuation byte, a sequence
        // cut short, overlong forms, an encoded surrogate, a value beyond U+10FFFF.
        Failure{"x = 'a\x80';", 6, 1, 7, kNotUtf8}, Failure{"x = 'a\xC3';", 5, 1, 7, kNotUtf8},
        Failure{"x = 'a\xE2\x82';", 6, 1, 7, kNotUtf8},
        Failure{"x = 'a\xC0\xAF';", 6, 1, 7, kNotUtf8},
        Failure{"x = 'a\xE0\x80\xAF';", 6, 1, 7, kNotUtf8},
        Failure{"x = 'a\xED\xA0\x80';", 6, 1, 7, kNotUtf8},
        Failure{"x = 'a\xF4\x90\x80\x80';", 6, 1, 7, kNotUtf8},
        Failure{"x = '\\\xE9';", 5, 1, 6, kNotUtf8},
        // An escaped NUL byte is a NUL character too.
        Failure{std::string("x = '\\\0';", 9), 6, 1, 6,
                "a string cannot contain a NUL character"}));

// A movie compiles its scripts for its own version.
TEST(MovieCompile, StoresStringsAsItsVersionReadsThem) {
    // A Movie of version 5 and one of version 6 compile the same é script, storing it as one byte
    // and as two bytes.
    for (const auto& [version, stored] :
         {std::pair<int, std::string>{5, "\xE9"}, std::pair<int, std::string>{6, "\xC3\xA9"}}) {
        Movie movie(version);
        const std::optional<Action> action = movie.compile("trace(\"é\");");
        ASSERT_TRUE(action) << version;
        EXPECT_EQ(action->records, Traced(stored)) << version;
    }
    Movie movie(5);
    std::string reported;
    movie.setMessageHandler({{}, [&](const std::string& text) { reported += text; }});
    EXPECT_FALSE(movie.compile("trace(\"Ж\");"));
    EXPECT_EQ(reported, "line 1, column 8: " NOT_STORED("Ж", "0416", 5));
}

}  // namespace
}  // namespace lv::swf
