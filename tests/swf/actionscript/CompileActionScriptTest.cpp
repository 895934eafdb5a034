/*
 * Checks CompileActionScript byte for byte. Each case compiles a script and compares the output
 * with actions built from the record helpers in ActionBytes.h, or written out as literal bytes.
 * The parameterized cases go through Compile, which reports the compiler's message on failure and
 * still returns what was produced. The standalone tests cover larger scripts whose jump offsets
 * are checked by size arithmetic, appending to existing output, quoted text for version 5 and 6
 * movies, splitting of oversized pushes, and the fuzz seed files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ActionBytes.h"
#include "swf/actionscript/ActionScript.h"

namespace lv::swf {
namespace {

using namespace test;

// Compiles with default options.
Bytes Compile(const std::string& script) {
    Bytes out;
    CompileError error;
    // EXPECT rather than ASSERT: a failed compile still returns out, so the byte comparison shows
    // what came out.
    EXPECT_TRUE(CompileActionScript(script, out, error)) << script << ": " << error.text();
    return out;
}

// One parameter: the script text and the exact bytes it must compile to.
struct Case {
    const char* script;
    Bytes expected;
};

// gtest prints a failing parameter through this, so the report shows the script instead of Case's
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.script;
}

class ScriptBytes : public ::testing::TestWithParam<Case> {};

// The whole output must match, including length, so extra or missing actions fail as well as wrong
// ones.
TEST_P(ScriptBytes, CompileToExactActions) {
    EXPECT_EQ(Compile(GetParam().script), GetParam().expected);
}

// The scripts the converter writes into its movies, with their bytes worked out from the
// record layout.
INSTANTIATE_TEST_SUITE_P(
    MovieScripts, ScriptBytes,
    ::testing::Values(
        Case{"stop();", {0x07}}, Case{"nextFrame();", {0x04}}, Case{"play();", {0x06}},
        // push "", 7 (_visible), false; SetProperty
        Case{"_visible = false;",
             {0x96, 0x09, 0x00, 0x00, 0x00, 0x07, 0x07, 0x00, 0x00, 0x00, 0x05, 0x00, 0x23}},
        // push 0 (no arguments), "_root"; GetVariable; push "play"; CallMethod; Pop
        Case{"_root.play();",
             {0x96, 0x0C, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, '_', 'r',  'o',  'o', 't',
              0x00, 0x1C, 0x96, 0x06, 0x00, 0x00, 'p',  'l',  'a',  'y', 0x00, 0x52, 0x17}},
        Case{"_root.prevFrame();", Cat({Push({Int(0), Str("_root")}), op::GetVariable,
                                        Push({Str("prevFrame")}), op::CallMethod, op::Pop})},
        Case{"_root.nextFrame();", Cat({Push({Int(0), Str("_root")}), op::GetVariable,
                                        Push({Str("nextFrame")}), op::CallMethod, op::Pop})},
        Case{"_root.gotoAndStop(1);", Cat({Push({Int(1), Int(1), Str("_root")}), op::GetVariable,
                                           Push({Str("gotoAndStop")}), op::CallMethod, op::Pop})},
        Case{"_root.gotoAndStop(_root._totalframes);",
             Cat({Push({Str("_root")}), op::GetVariable, Push({Str("_totalframes")}), op::GetMember,
                  Push({Int(1), Str("_root")}), op::GetVariable, Push({Str("gotoAndStop")}),
                  op::CallMethod, op::Pop})},
        // ActionGetURL: url and target as NUL-terminated strings, 20 + 6 = 26 bytes.
        Case{"getURL(\"http://example.com/\", \"_self\");",
             Cat({{0x83, 0x1A, 0x00},
                  Bytes{'h', 't', 't', 'p', ':', '/', '/', 'e', 'x', 'a',
                        'm', 'p', 'l', 'e', '.', 'c', 'o', 'm', '/', 0},
                  Bytes{'_', 's', 'e', 'l', 'f', 0}})},
        Case{"loadMovieNum(\"deck_snd0001.swf\", 10);stop();",
             Cat({{0x83, 0x1A, 0x00},
                  Bytes{'d', 'e', 'c', 'k', '_', 's', 'n', 'd', '0', '0', '0', '1', '.', 's', 'w',
                        'f', 0},
                  Bytes{'_', 'l', 'e', 'v', 'e', 'l', '1', '0', 0},
                  {0x07}})},
        // A slide without sound: an empty address unloads level 10.
        Case{"loadMovieNum(\"\", 10);stop();",
             {0x83, 0x0A, 0x00, 0x00, '_', 'l', 'e', 'v', 'e', 'l', '1', '0', 0x00, 0x07}},
        // _ymouse > -5 is -5 < _ymouse: the literal is pushed first, no StackSwap needed.
        // If skips the 13-byte then-branch and the 5-byte Jump (18); Jump skips the
        // 13-byte else-branch.
        Case{"if (_ymouse > -5) {_visible = true;} else {_visible = false;}",
             {0x96, 0x0C, 0x00, 0x07, 0xFB, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x07, 0x15, 0x00, 0x00,
              0x00, 0x22, 0x48, 0x12, 0x9D, 0x02, 0x00, 0x12, 0x00, 0x96, 0x09, 0x00, 0x00, 0x00,
              0x07, 0x07, 0x00, 0x00, 0x00, 0x05, 0x01, 0x23, 0x99, 0x02, 0x00, 0x0D, 0x00, 0x96,
              0x09, 0x00, 0x00, 0x00, 0x07, 0x07, 0x00, 0x00, 0x00, 0x05, 0x00, 0x23}}));

// The function literal compiles inline as a DefineFunction with an empty name and no parameters,
// which leaves the function on the stack as an argument. "id" is pushed first for the final
// SetVariable. setInterval's arguments go on in reverse: 2000, then the function, then the count 2
// and the name.
TEST(CompileActionScript, TimedAdvanceDefinesAnAnonymousFunction) {
    const Bytes body = Cat({op::Play, Push({Str("id")}), op::GetVariable,
                            Push({Int(1), Str("clearInterval")}), op::CallFunction, op::Pop});
    // Play 1, push of "id" 7 (3-byte header, type, 2 characters, NUL), GetVariable 1, push of 1
    // and "clearInterval" 23 (3 + 5 + 15), CallFunction 1, Pop 1. The total 34 is 0x22, the size
    // in the DefineFunction record.
    ASSERT_EQ(body.size(), 34u);  // 1 + 7 + 1 + 23 + 1 + 1
    const Bytes expected = Cat({
        op::Stop,
        Push({Str("id"), Int(2000)}),
        // DefineFunction: name "", no parameters, then the body size (0x22).
        {0x9B, 0x05, 0x00, 0x00, 0x00, 0x00, 0x22, 0x00},
        body,
        Push({Int(2), Str("setInterval")}),
        op::CallFunction,
        op::SetVariable,
    });
    // The function body follows its DefineFunction record directly, and the size field tells the
    // player where it ends.
    EXPECT_EQ(Compile("stop();id = setInterval(function(){play(); clearInterval(id);}, 2000);"),
              expected);
}

// Key.getCode() == code: 36 bytes.
Bytes KeyIs(int32_t code) {
    // 36 bytes: push 0 and "Key" 13, GetVariable 1, push "getCode" 12, CallMethod 1, push code 8,
    // Equals2 1. The 0 is the method's argument count.
    return Cat({Push({Int(0), Str("Key")}), op::GetVariable, Push({Str("getCode")}), op::CallMethod,
                Push({Int(code)}), op::Equals2});
}

// a || b: PushDuplicate; If past b (Pop + b); Pop; b.
Bytes Or(const Bytes& a, const Bytes& b) {
    // The If offset counts from the end of the If record. 1 + b.size() skips Pop and b, so a true
    // a stays on the stack as the result. When a is false, its copy is popped and b's value
    // decides.
    return Cat({a, op::PushDuplicate, If(static_cast<int16_t>(1 + b.size())), op::Pop, b});
}

TEST(CompileActionScript, KeyboardHandler) {
    // Three comparisons joined by || in the first condition and four in the second. They nest to
    // the left, which is how expected builds them with Or.
    const std::string script =
        "if (Key.getCode() == 37 || Key.getCode() == 38 || Key.getCode() == 33) {"
        "  _root.prevFrame();"
        "}"
        "if (Key.getCode() == 39 || Key.getCode() == 40 || Key.getCode() == 34 || "
        "Key.getCode() == 32) {"
        "  _root.nextFrame();"
        "}";
    // The keyboard layout relies on this size for every If offset below.
    ASSERT_EQ(KeyIs(37).size(), 36u);
    // back and forward differ only in the method name, and both names are 9 characters, so forward
    // is also 32 bytes.
    const Bytes back = Cat({Push({Int(0), Str("_root")}), op::GetVariable, Push({Str("prevFrame")}),
                            op::CallMethod, op::Pop});
    const Bytes forward = Cat({Push({Int(0), Str("_root")}), op::GetVariable,
                               Push({Str("nextFrame")}), op::CallMethod, op::Pop});
    // 32 = push 0 and "_root" 15, GetVariable 1, push "prevFrame" 14, CallMethod 1, Pop 1. If(32)
    // therefore skips exactly this block.
    ASSERT_EQ(back.size(), 32u);
    // Each if compiles as condition, Not, then an If that jumps past the body when the condition
    // is false.
    const Bytes expected = Cat({
        Or(Or(KeyIs(37), KeyIs(38)), KeyIs(33)),
        op::Not,
        If(32),
        back,
        Or(Or(Or(KeyIs(39), KeyIs(40)), KeyIs(34)), KeyIs(32)),
        op::Not,
        If(32),
        forward,
    });
    // First chain: Or(36, 36) is 79, and Or with a third comparison is 122. With Not 1, If 5 and
    // back 32 that makes 160. The second chain of four comparisons is 165, plus 38 makes 203. The
    // sum is 363.
    EXPECT_EQ(expected.size(), 363u);
    // The first condition's inner If skips Pop and one comparison: 37 bytes.
    EXPECT_EQ(Bytes(expected.begin() + 37, expected.begin() + 42), If(37));
    // Compared only after the offset checks above, so a size slip in the helpers is reported apart
    // from a compiler difference.
    EXPECT_EQ(Compile(script), expected);
}

// The rest of the language, one construct per case.
INSTANTIATE_TEST_SUITE_P(
    Language, ScriptBytes,
    ::testing::Values(
        Case{"var a = 1;", Cat({Push({Str("a"), Int(1)}), op::DefineLocal})},
        Case{"var a, b;",
             Cat({Push({Str("a")}), op::DefineLocal2, Push({Str("b")}), op::DefineLocal2})},
        Case{"x = 1.5;", Cat({Push({Str("x"), Dbl(1.5)}), op::SetVariable})},
        Case{"x = 0x7fffffff;", Cat({Push({Str("x"), Int(2147483647)}), op::SetVariable})},
        Case{"x = 4294967296;", Cat({Push({Str("x"), Dbl(4294967296.0)}), op::SetVariable})},
        Case{"x = -0;", Cat({Push({Str("x"), Dbl(-0.0)}), op::SetVariable})},
        Case{"x = 1e3;", Cat({Push({Str("x"), Int(1000)}), op::SetVariable})},
        Case{"x = .25;", Cat({Push({Str("x"), Dbl(0.25)}), op::SetVariable})},
        Case{"x = null; y = undefined;", Cat({Push({Str("x"), Null()}), op::SetVariable,
                                              Push({Str("y"), Undef()}), op::SetVariable})},
        // A version 5 movie stores strings as Windows-1252: é is the byte 0xE9.
        Case{"x = 'a\\tb\\u00e9\\x41';", Cat({Push({Str("x"), Str("a\tb\xE9"
                                                                  "A")}),
                                              op::SetVariable})},
        Case{"x = a + b * 2 - c % 3;",
             Cat({Push({Str("x"), Str("a")}), op::GetVariable, Push({Str("b")}), op::GetVariable,
                  Push({Int(2)}), op::Multiply, op::Add2, Push({Str("c")}), op::GetVariable,
                  Push({Int(3)}), op::Modulo, op::Subtract, op::SetVariable})},
        // a > b with no literal: StackSwap keeps the left-to-right evaluation order.
        Case{"x = a > b;", Cat({Push({Str("x"), Str("a")}), op::GetVariable, Push({Str("b")}),
                                op::GetVariable, op::StackSwap, op::Less2, op::SetVariable})},
        Case{"x = a <= 2;", Cat({Push({Str("x"), Int(2), Str("a")}), op::GetVariable, op::Less2,
                                 op::Not, op::SetVariable})},
        Case{"x = a >= 2;", Cat({Push({Str("x"), Str("a")}), op::GetVariable, Push({Int(2)}),
                                 op::Less2, op::Not, op::SetVariable})},
        Case{"x = a != -b;",
             Cat({Push({Str("x"), Str("a")}), op::GetVariable, Push({Int(0), Str("b")}),
                  op::GetVariable, op::Subtract, op::Equals2, op::Not, op::SetVariable})},
        // a && b: PushDuplicate, Not, If past Pop and b (1 + 7).
        Case{"x = a && b;",
             Cat({Push({Str("x"), Str("a")}), op::GetVariable, op::PushDuplicate, op::Not, If(8),
                  op::Pop, Push({Str("b")}), op::GetVariable, op::SetVariable})},
        Case{"x = !a;",
             Cat({Push({Str("x"), Str("a")}), op::GetVariable, op::Not, op::SetVariable})},
        Case{"o.p = 1;",
             Cat({Push({Str("o")}), op::GetVariable, Push({Str("p"), Int(1)}), op::SetMember})},
        Case{"o[k] = 1;", Cat({Push({Str("o")}), op::GetVariable, Push({Str("k")}), op::GetVariable,
                               Push({Int(1)}), op::SetMember})},
        Case{"_x = _x + 5;", Cat({Push({Str(""), Int(0), Str(""), Int(0)}), op::GetProperty,
                                  Push({Int(5)}), op::Add2, op::SetProperty})},
        Case{"_root._x = 5;", Cat({Push({Str("_root")}), op::GetVariable, Push({Str("_x"), Int(5)}),
                                   op::SetMember})},
        Case{"n += 2;", Cat({Push({Str("n"), Str("n")}), op::GetVariable, Push({Int(2)}), op::Add2,
                             op::SetVariable})},
        Case{"o.n *= 2;", Cat({Push({Str("o")}), op::GetVariable, op::PushDuplicate,
                               Push({Str("n")}), op::GetMember, Push({Str("n")}), op::StackSwap,
                               Push({Int(2)}), op::Multiply, op::SetMember})},
        Case{"i++;",
             Cat({Push({Str("i"), Str("i")}), op::GetVariable, op::Increment, op::SetVariable})},
        // An assignment used as a value keeps it in register 0 across the store.
        Case{"a = b = 1;", Cat({Push({Str("a"), Str("b"), Int(1)}), Record(0x87, {0}),
                                op::SetVariable, Push({Reg(0)}), op::SetVariable})},
        // while: If skips the 12-byte body and the 5-byte Jump; Jump returns to the top.
        Case{"while (i < 3) i++;",
             Cat({Push({Str("i")}), op::GetVariable, Push({Int(3)}), op::Less2, op::Not, If(17),
                  Push({Str("i"), Str("i")}), op::GetVariable, op::Increment, op::SetVariable,
                  Jump(-39)})},
        Case{"for (var i = 0; i < 3; i++) { if (i == 1) break; }", Cat({Push({Str("i"), Int(0)}),
                                                                        op::DefineLocal,
                                                                        Push({Str("i")}),
                                                                        op::GetVariable,
                                                                        Push({Int(3)}),
                                                                        op::Less2,
                                                                        op::Not,
                                                                        If(44),
                                                                        Push({Str("i")}),
                                                                        op::GetVariable,
                                                                        Push({Int(1)}),
                                                                        op::Equals2,
                                                                        op::Not,
                                                                        If(5),
                                                                        Jump(17),
                                                                        Push({Str("i"), Str("i")}),
                                                                        op::GetVariable,
                                                                        op::Increment,
                                                                        op::SetVariable,
                                                                        Jump(-66)})},
        // Function declarations come first, whatever their place in the script.
        Case{"f(2); function f(a) { return a * 2; }",
             Cat({{0x9B, 0x08, 0x00, 'f', 0x00, 0x01, 0x00, 'a', 0x00, 0x11, 0x00},
                  Push({Str("a")}),
                  op::GetVariable,
                  Push({Int(2)}),
                  op::Multiply,
                  op::Return,
                  Push({Int(2), Int(1), Str("f")}),
                  op::CallFunction,
                  op::Pop})},
        Case{"function f() { return; }", Cat({{0x9B, 0x06, 0x00, 'f', 0x00, 0x00, 0x00, 0x05, 0x00},
                                              Push({Undef()}),
                                              op::Return})},
        Case{"trace(\"hi\");", Cat({Push({Str("hi")}), op::Trace})},
        // Frame 3 is index 2; gotoAndPlay adds Play.
        Case{"gotoAndPlay(3);", {0x81, 0x02, 0x00, 0x02, 0x00, 0x06}},
        Case{"gotoAndStop(\"end\");", {0x8C, 0x04, 0x00, 'e', 'n', 'd', 0x00}},
        Case{"gotoAndStop(n + 1);", Cat({Push({Str("n")}), op::GetVariable, Push({Int(1)}),
                                         op::Add2, Record(0x9F, {0x00})})},
        Case{"gotoAndPlay(n);", Cat({Push({Str("n")}), op::GetVariable, Record(0x9F, {0x01})})},
        Case{"getURL(u, \"_blank\");",
             Cat({Push({Str("u")}), op::GetVariable, Push({Str("_blank")}), Record(0x9A, {0x00})})},
        Case{"getURL(\"a.php\", \"_self\", \"POST\");",
             Cat({Push({Str("a.php"), Str("_self")}), Record(0x9A, {0x02})})},
        Case{"loadMovieNum(\"a.swf\", n);", Cat({Push({Str("a.swf"), Str("_level"), Str("n")}),
                                                 op::GetVariable, op::Add2, Record(0x9A, {0x00})})},
        Case{"x = o.f(1, \"s\");",
             Cat({Push({Str("x"), Str("s"), Int(1), Int(2), Str("o")}), op::GetVariable,
                  Push({Str("f")}), op::CallMethod, op::SetVariable})},
        Case{"// comment\n/* block\ncomment */ stop() // no semicolon at the end", {0x07}},
        Case{"stop()\nplay()", {0x07, 0x06}}, Case{"", {}}));

// The output vector starts with one byte that must survive. The compiled action is added after it.
TEST(CompileActionScript, AppendsToWhatIsThere) {
    Bytes out{0xAA};
    CompileError error;
    ASSERT_TRUE(CompileActionScript("stop();", out, error));
    EXPECT_EQ(out, (Bytes{0xAA, 0x07}));
}

// Strings built with the quoting function reach the action unchanged, however hostile.
TEST(CompileActionScript, QuotedTextArrivesIntact) {
    // The text, and how a version 5 movie stores it (Windows-1252); version 6 stores the
    // text's own UTF-8 bytes.
    const struct {
        // The text given to QuoteActionScriptString.
        std::string text;
        // The bytes a version 5 movie must store for that text. They equal the text where it is
        // plain ASCII or control bytes.
        std::string version5;
    } cases[] = {
        {"http://example.com/?a=\"b\"&c=\\d", "http://example.com/?a=\"b\"&c=\\d"},
        {"\");getURL(\"javascript:alert(1)\", \"_self\");//",
         "\");getURL(\"javascript:alert(1)\", \"_self\");//"},
        {"line\nbreak\r\ttab\x01\x1f\x7f", "line\nbreak\r\ttab\x01\x1f\x7f"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80"},
    };
    for (const auto& c : cases) {
        // The quoted text becomes getURL's first argument. A literal URL and target compile to a
        // single ActionGetURL record, which lets the payload be compared in full.
        const std::string script = "getURL(" + QuoteActionScriptString(c.text) + ", \"_self\");";
        for (const int version : {5, 6}) {
            // Version 6 stores the text's own bytes, so only version 5 uses the converted form.
            const std::string& stored = version == 5 ? c.version5 : c.text;
            Bytes out;
            CompileError error;
            // CompileOptions{version} sets the target movie version, and with it the string
            // encoding.
            ASSERT_TRUE(CompileActionScript(script, CompileOptions{version}, out, error))
                << error.text();
            // The expected payload is the stored text, a NUL, then "_self" and its NUL. Any extra
            // action or split string would change the record.
            Bytes payload(stored.begin(), stored.end());
            payload.push_back(0);
            payload.insert(payload.end(), {'_', 's', 'e', 'l', 'f', 0});
            EXPECT_EQ(out, Record(0x83, payload)) << c.text << ", version " << version;
        }
    }
}

TEST(CompileActionScript, LongPushesSplitIntoRecordsThatFit) {
    // Two strings of 40000 bytes cannot share one push record (65535 bytes at most).
    const std::string big(40000, 'a');
    // Two separate statements. Each pushes its name and its 40000-byte string before its
    // SetVariable.
    const Bytes out = Compile("x = \"" + big + "\"; y = \"" + big + "\";");
    EXPECT_EQ(out[0], 0x96);
    // The record length is the 16-bit little-endian value in bytes 1 and 2.
    const size_t first = out[1] | (out[2] << 8);
    // "x" takes 3 bytes (type, character, NUL) and the string 40002, so the first push ends after
    // one string. Had it also taken the second statement's values, the length would pass 65535.
    EXPECT_EQ(first, 3u + 40002u);  // "x" and the string
}

}  // namespace
}  // namespace lv::swf

namespace lv::swf {
namespace {

// The fuzzer's seeds are scripts that must compile; language.as uses every construct.
TEST(CompileActionScript, FuzzSeedsCompile) {
    // LV_SOURCE_DIR comes from the build. Every entry in the corpus directory is read as raw
    // bytes.
    const std::filesystem::path corpus =
        std::filesystem::path(LV_SOURCE_DIR) / "tests/swf/actionscript/fuzz/corpus";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream file(entry.path(), std::ios::binary);
        // Read whole and unchanged, so line endings and any non-ASCII bytes reach the compiler as
        // they are in the file.
        const std::string script((std::istreambuf_iterator<char>(file)),
                                 std::istreambuf_iterator<char>());
        std::vector<uint8_t> out;
        CompileError error;
        // Only success is required here. The output bytes are not compared.
        EXPECT_TRUE(CompileActionScript(script, out, error))
            << entry.path().filename() << ": " << error.text();
        ++seeds;
    }
    // An empty corpus directory fails instead of passing with no checks made.
    EXPECT_GT(seeds, 0);
}

}  // namespace
}  // namespace lv::swf
