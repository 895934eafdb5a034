#pragma once

#include <string>

namespace lv::swf::as {

struct Token {
    enum class Kind { End, Identifier, Number, String, Punctuator };

    Kind kind = Kind::End;
    // Identifier name, punctuator spelling, or the decoded value of a string literal.
    std::string text;
    double number = 0;
    int line = 1;
    int column = 1;
    // A line break separates this token from the one before it (semicolons may be left out
    // at line ends).
    bool newlineBefore = false;

    bool is(const char* punctuator) const { return kind == Kind::Punctuator && text == punctuator; }
    bool isWord(const char* word) const { return kind == Kind::Identifier && text == word; }
};

}  // namespace lv::swf::as
