/*
 * Checks that CompileActionScript refuses bad scripts, that it reports the expected line, column
 * and cause, and that it leaves the output vector as it found it. One parameterised test runs
 * every Failure case through the same steps. Further tests cover the text a CompileError formats,
 * the refusal of nesting deep enough to exhaust the stack, the acceptance of moderate nesting, and
 * the size limit of a function body.
 */
#include <gtest/gtest.h>

#include <string>

#include "swf/actionscript/ActionScript.h"

namespace lv::swf {
namespace {

// One script that must fail to compile, with the 1-based line and column of the error and the
// exact cause text.
struct Failure {
    const char* script;
    int line;
    int column;
    const char* cause;
};

// GoogleTest finds this through argument-dependent lookup and labels each parameterised case by
// its script instead of by raw struct bytes.
void PrintTo(const Failure& f, std::ostream* os) {
    *os << f.script;
}

class CompileErrors : public ::testing::TestWithParam<Failure> {};

TEST_P(CompileErrors, NameWhereAndWhy) {
    const Failure& f = GetParam();
    // Two bytes already in the output show that a failed compile neither appends to nor clears the
    // caller's vector.
    std::vector<uint8_t> out{0x01, 0x02};
    CompileError error;
    // ASSERT rather than EXPECT, so the position checks below are skipped when a script
    // unexpectedly compiles.
    ASSERT_FALSE(CompileActionScript(f.script, out, error));
    EXPECT_EQ(error.line, f.line);
    EXPECT_EQ(error.column, f.column);
    EXPECT_EQ(error.cause, f.cause);
    // Nothing of the script is emitted.
    EXPECT_EQ(out, (std::vector<uint8_t>{0x01, 0x02}));
}

// Columns are 1-based and point at the start of the offending token. In "if (a { stop(); }" column
// 7 is the '{' found where ')' was expected. In "x = 3in;" column 5 is where the number starts,
// not the 'i'. In the last case é counts as one column, so '@' is column 10 although it is the
// 12th byte.
INSTANTIATE_TEST_SUITE_P(
    Scripts, CompileErrors,
    ::testing::Values(
        Failure{"x = \"abc;", 1, 5, "unterminated string"},
        Failure{"stop();\nx = 'abc\ny';", 2, 5, "unterminated string"},
        Failure{"stop(;", 1, 6, "unexpected ';'"},
        Failure{"if (a { stop(); }", 1, 7, "expected ')' but found '{'"},
        Failure{"f(1, 2;", 1, 7, "expected ')' but found ';'"},
        Failure{"x = 1 @ 2;", 1, 7, "unexpected character '@'"},
        Failure{"x = #;", 1, 5, "unexpected character '#'"},
        Failure{"1 = x;", 1, 1, "invalid assignment target"},
        Failure{"\"s\" = x;", 1, 1, "invalid assignment target"},
        Failure{"f() = 2;", 1, 1, "invalid assignment target"},
        Failure{"  x + 1 = 2;", 1, 3, "invalid assignment target"},
        Failure{"5++;", 1, 1, "invalid increment target"},
        Failure{"/* open", 1, 1, "unterminated comment"},
        Failure{"x = 1 y = 2;", 1, 7, "expected ';' but found 'y'"},
        Failure{"{ stop();", 1, 10, "expected '}' but found end of script"},
        Failure{"x = 3in;", 1, 5, "invalid number"},
        Failure{"x = 0x;", 1, 5, "invalid hexadecimal number"},
        Failure{"x = \"\\x4\";", 1, 6, "invalid \\x escape: two hexadecimal digits expected"},
        Failure{"x = \"\\u12\";", 1, 6, "invalid \\u escape: four hexadecimal digits expected"},
        Failure{"x = \"\\ud800\";", 1, 6, "invalid \\u escape: unpaired surrogate"},
        Failure{"x = \"a\\x00b\";", 1, 7, "a string cannot contain a NUL character"},
        Failure{"var if = 1;", 1, 5, "expected a variable name but found 'if'"},
        Failure{"break;", 1, 1, "'break' outside a loop"},
        Failure{"while (1) { function f() { continue; } }", 1, 28, "'continue' outside a loop"},
        Failure{"switch (x) {}", 1, 1, "'switch' statements are not supported"},
        Failure{"for (k in o) {}", 1, 8, "'for ... in' loops are not supported"},
        Failure{"x = a === b;", 1, 7, "'===' needs Flash Player 6; use '==' instead"},
        Failure{"x = (a, b);", 1, 7, "the comma operator is not supported"},
        Failure{"_ymouse = 3;", 1, 1, "cannot assign to read-only property '_ymouse'"},
        Failure{"_totalframes++;", 1, 1, "cannot assign to read-only property '_totalframes'"},
        Failure{"stop(1);", 1, 1, "'stop' takes 0 arguments, not 1"},
        Failure{"gotoAndStop();", 1, 1, "'gotoAndStop' takes 1 argument, not 0"},
        Failure{"gotoAndPlay(\"Scene 2\", 1);", 1, 1,
                "'gotoAndPlay' with a scene is not supported"},
        Failure{"getURL(\"a\", \"_self\", \"PUT\");", 1, 22,
                "the method must be \"GET\" or \"POST\""},
        Failure{"loadMovieNum(\"a.swf\");", 1, 1, "'loadMovieNum' takes 2 to 3 arguments, not 1"},
        Failure{"x = ;", 1, 5, "unexpected ';'"}, Failure{"x = ", 1, 5, "unexpected end of script"},
        Failure{"else stop();", 1, 1, "unexpected 'else'"},
        // Columns count characters, not bytes.
        Failure{"x = \"\xC3\xA9\xC3\xA9\" @;", 1, 10, "unexpected character '@'"}));

// text() puts "line L, column C: " before the cause.
TEST(CompileErrors, TextNamesLineAndColumn) {
    EXPECT_EQ((CompileError{3, 14, "unexpected ';'"}).text(), "line 3, column 14: unexpected ';'");
}

// Deep nesting is refused with an error instead of exhausting the stack.
TEST(CompileErrors, DeepNestingIsRefused) {
    // Each case nests tens of thousands of levels through a different construct: parentheses,
    // blocks, unary '!', a chain of binary '+', an else-if chain and a chain of member accesses.
    // Every one must fail with the same cause.
    const std::string cases[] = {
        std::string(100000, '(') + "1" + std::string(100000, ')'),
        std::string(100000, '{') + std::string(100000, '}'),
        "x = " + std::string(100000, '!') + "y;",
        "x = 1" +
            [] {
                std::string s;
                for (int i = 0; i < 50000; ++i)
                    s += " + 1";
                return s;
            }() +
            ";",
        [] {
            std::string s;
            for (int i = 0; i < 20000; ++i)
                s += "if (a) stop(); else ";
            return s + "stop();";
        }(),
        "x = a" +
            [] {
                std::string s;
                for (int i = 0; i < 50000; ++i)
                    s += ".b";
                return s;
            }() +
            ";",
    };
    for (const std::string& script : cases) {
        std::vector<uint8_t> out;
        CompileError error;
        // Only the first 40 characters are printed, so a failure message stays readable.
        ASSERT_FALSE(CompileActionScript(script, out, error)) << script.substr(0, 40);
        EXPECT_EQ(error.cause, "script nested too deeply") << script.substr(0, 40);
        // The output started empty and must stay empty.
        EXPECT_TRUE(out.empty());
    }
}

// Nesting a real script may need still compiles.
TEST(CompileErrors, ModerateNestingCompiles) {
    // 50 parentheses inside 30 nested ifs, about 80 levels in all, must still compile, so the
    // depth limit lies above that.
    std::string script = "x = " + std::string(50, '(') + "1" + std::string(50, ')') + ";";
    for (int i = 0; i < 30; ++i)
        script = "if (a) { " + script + " }";
    std::vector<uint8_t> out;
    CompileError error;
    EXPECT_TRUE(CompileActionScript(script, out, error)) << error.text();
}

// 3000 assignments to a 28-character name need only about 22 bytes of code each to pass 65535
// bytes, which is the most the function's size field can hold.
TEST(CompileErrors, FunctionTooLargeForItsSizeField) {
    std::string body;
    for (int i = 0; i < 3000; ++i)
        body += "xxxxxxxxxxxxxxxxxxxxxxxxxxxx = 1;\n";
    std::vector<uint8_t> out;
    CompileError error;
    ASSERT_FALSE(CompileActionScript("function f() {\n" + body + "}", out, error));
    EXPECT_EQ(error.cause, "function too large: its code exceeds 65535 bytes");
}

}  // namespace
}  // namespace lv::swf
