/*
 * Turns source text into tokens in one forward pass. run() skips white space and comments, records
 * each token's line and column, and then picks a reader by the first character: identifier,
 * number, string or punctuator. The position state (byte offset, line, column) moves only through
 * advance(), except when a byte order mark is skipped, so errors can name where the offending
 * token or character starts. String literals are decoded into UTF-8, and each character is checked
 * against the movie's version. Numbers are converted to double here, so later stages see values,
 * not spellings.
 */
#include "swf/actionscript/Lexer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/Utf8.h"
#include "swf/actionscript/CompileFailure.h"
#include "swf/actionscript/Windows1252.h"

namespace lv::swf::as {
namespace {

// Longest spellings first, so that ">>>=" is not read as ">>" and ">=".
constexpr const char* kPunctuators[] = {
    ">>>=", "===", "!==", ">>>", "<<=", ">>=", "==", "!=", "<=", ">=", "&&", "||",
    "++",   "--",  "+=",  "-=",  "*=",  "/=",  "%=", "&=", "|=", "^=", "<<", ">>",
    "{",    "}",   "(",   ")",   "[",   "]",   ";",  ",",  "<",  ">",  "+",  "-",
    "*",    "/",   "%",   "&",   "|",   "^",   "!",  "~",  "?",  ":",  "=",  ".",
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Only ASCII letters, '_' and '$' start identifiers. A non-ASCII byte outside a string reaches
// punctuator() and is reported as an unexpected byte.
bool IsIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}
bool IsIdentifierPart(char c) {
    return IsIdentifierStart(c) || IsDigit(c);
}
// Assumes c is a hex digit; every caller checks with IsHexDigit first.
int HexValue(char c) {
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

class Lexer {
public:
    Lexer(std::string_view source, int swfVersion) : source_(source), swfVersion_(swfVersion) {}

    // The line-break flag collects across skipped space and comments and is cleared once it is
    // given to a token. So newlineBefore tells whether any line break separates this token from
    // the one before, which the parser uses to end statements. The End token is always pushed
    // last, at the position just past the text.
    std::vector<Token> run() {
        std::vector<Token> tokens;
        bool newline = false;
        for (;;) {
            newline = skipSpaceAndComments() || newline;
            Token token;
            token.line = line_;
            token.column = column_;
            token.newlineBefore = newline;
            newline = false;
            if (atEnd()) {
                tokens.push_back(token);
                return tokens;
            }
            const char c = peek();
            if (IsIdentifierStart(c)) {
                token.kind = Token::Kind::Identifier;
                while (!atEnd() && IsIdentifierPart(peek()))
                    token.text += advance();
            } else if (IsDigit(c) || (c == '.' && IsDigit(peek(1)))) {
                token.kind = Token::Kind::Number;
                token.number = number(token);
            } else if (c == '"' || c == '\'') {
                token.kind = Token::Kind::String;
                token.text = string(token);
            } else {
                token.kind = Token::Kind::Punctuator;
                token.text = punctuator(token);
            }
            tokens.push_back(std::move(token));
        }
    }

private:
    bool atEnd() const { return pos_ >= source_.size(); }
    char peek(size_t ahead = 0) const {
        return pos_ + ahead < source_.size() ? source_[pos_ + ahead] : '\0';
    }

    // Moves one byte on; columns count characters, so UTF-8 continuation bytes do not count.
    char advance() {
        const char c = source_[pos_++];
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column_;
        }
        return c;
    }

    [[noreturn]] void fail(int line, int column, const std::string& cause) const {
        throw CompileFailure(line, column, cause);
    }

    // Returns whether a line break was skipped.
    bool skipSpaceAndComments() {
        bool newline = false;
        while (!atEnd()) {
            const char c = peek();
            if (c == '\n') {
                newline = true;
                advance();
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                advance();
            } else if (c == '/' && peek(1) == '/') {
                while (!atEnd() && peek() != '\n')
                    advance();
            } else if (c == '/' && peek(1) == '*') {
                // An unclosed block comment is reported where it starts. Line breaks inside a
                // block comment still count as a break between the tokens around it.
                const int line = line_, column = column_;
                advance();
                advance();
                for (;;) {
                    if (atEnd())
                        fail(line, column, "unterminated comment");
                    if (peek() == '*' && peek(1) == '/')
                        break;
                    if (advance() == '\n')
                        newline = true;
                }
                advance();
                advance();
            } else if (static_cast<unsigned char>(c) == 0xEF &&
                       static_cast<unsigned char>(peek(1)) == 0xBB &&
                       static_cast<unsigned char>(peek(2)) == 0xBF) {
                // A UTF-8 byte order mark, as some editors write at the start of a file.
                pos_ += 3;
            } else {
                break;
            }
        }
        return newline;
    }

    // Hexadecimal literals are built up digit by digit: '0x1F' gives 1*16+15 = 31. Decimal ones
    // are only scanned here and are converted by from_chars below. Neither form takes a sign,
    // since a leading '-' is a separate punctuator. A trailing '.' with no digits, as in '5.', is
    // accepted.
    double number(const Token& token) {
        const size_t start = pos_;
        double value = 0;
        if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
            advance();
            advance();
            if (!IsHexDigit(peek()))
                fail(token.line, token.column, "invalid hexadecimal number");
            while (IsHexDigit(peek()))
                value = value * 16 + HexValue(advance());
        } else {
            while (IsDigit(peek()))
                advance();
            if (peek() == '.') {
                advance();
                while (IsDigit(peek()))
                    advance();
            }
            if (peek() == 'e' || peek() == 'E') {
                advance();
                if (peek() == '+' || peek() == '-')
                    advance();
                if (!IsDigit(peek()))
                    fail(token.line, token.column, "invalid number");
                while (IsDigit(peek()))
                    advance();
            }
            // from_chars, unlike strtod, ignores the process locale (Qt sets it from the
            // environment, and some locales write a decimal comma).
            const char* first = source_.data() + start;
            const char* last = source_.data() + pos_;
            // A leading '.' gets a '0' in front of it, so '.5' is converted as '0.5'.
            const std::string text = (*first == '.' ? "0" : "") + std::string(first, last);
            const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
            // When the result is out of range, from_chars leaves value untouched, so it is set
            // here: '1e400' becomes HUGE_VAL and '1e-400' becomes 0.
            if (result.ec == std::errc::result_out_of_range) {
                // Beyond a double: Infinity, or 0 for a tiny negative exponent.
                value = text.find("e-") != std::string::npos || text.find("E-") != std::string::npos
                            ? 0.0
                            : HUGE_VAL;
            }
        }
        // A letter or digit right after a number is an error, so '12px' or '0x1G' fails instead of
        // splitting into two tokens.
        if (IsIdentifierPart(peek()))
            fail(token.line, token.column, "invalid number");
        return value;
    }

    // Reads a quoted literal and consumes its closing quote. Both quote kinds work the same way,
    // and the other kind of quote needs no escape inside. A raw line break is an error reported at
    // the opening quote, while errors inside the literal name the position of the character
    // concerned.
    std::string string(const Token& token) {
        const char quote = advance();
        std::string value;
        for (;;) {
            if (atEnd() || peek() == '\n' || peek() == '\r') {
                fail(token.line, token.column, "unterminated string");
            }
            // This is the start of the current character or escape, so errors point at the
            // offending character rather than the literal.
            const int line = line_, column = column_;
            if (peek() == quote) {
                advance();
                break;
            }
            if (peek() != '\\') {
                appendCode(value, sourceCharacter(line, column), line, column);
                continue;
            }
            advance();
            if (atEnd())
                fail(token.line, token.column, "unterminated string");
            if (static_cast<unsigned char>(peek()) >= 0x80) {
                // An escaped character outside ASCII stands for itself.
                appendCode(value, sourceCharacter(line, column), line, column);
                continue;
            }
            const char e = advance();
            switch (e) {
                case 'n':
                    value += '\n';
                    break;
                case 'r':
                    value += '\r';
                    break;
                case 't':
                    value += '\t';
                    break;
                case 'b':
                    value += '\b';
                    break;
                case 'f':
                    value += '\f';
                    break;
                case 'x':
                    appendCode(value, hexDigits(2, line, column), line, column);
                    break;
                case 'u': {
                    uint32_t code = hexDigits(4, line, column);
                    if (code >= 0xD800 && code <= 0xDBFF && peek() == '\\' && peek(1) == 'u') {
                        const int lowLine = line_, lowColumn = column_;
                        advance();
                        advance();
                        const uint32_t low = hexDigits(4, lowLine, lowColumn);
                        if (low < 0xDC00 || low > 0xDFFF) {
                            fail(lowLine, lowColumn, "invalid \\u escape: unpaired surrogate");
                        }
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xD800 && code <= 0xDFFF) {
                        fail(line, column, "invalid \\u escape: unpaired surrogate");
                    }
                    appendCode(value, code, line, column);
                    break;
                }
                case '\n':
                case '\r':
                    fail(token.line, token.column, "unterminated string");
                default:
                    // \" \' \\ and any other escaped character stand for themselves.
                    appendCode(value, static_cast<unsigned char>(e), line, column);
            }
        }
        return value;
    }

    // Reads exactly count digits; fewer is an error at the backslash of the escape. Two digits
    // give at most 0xFF, and four give at most 0xFFFF.
    uint32_t hexDigits(int count, int line, int column) {
        uint32_t code = 0;
        for (int i = 0; i < count; ++i) {
            if (!IsHexDigit(peek())) {
                fail(line, column,
                     count == 2 ? "invalid \\x escape: two hexadecimal digits expected"
                                : "invalid \\u escape: four hexadecimal digits "
                                  "expected");
            }
            code = code * 16 + HexValue(advance());
        }
        return code;
    }

    // Reads one character of the source, which must be UTF-8.
    uint32_t sourceCharacter(int line, int column) {
        size_t next = pos_;
        uint32_t code = 0;
        if (!NextUtf8(source_, next, code))
            fail(line, column, "a string holds bytes that are not UTF-8");
        // Steps over the decoded bytes with advance() so that line and column stay in step with
        // pos_.
        while (pos_ < next)
            advance();
        return code;
    }

    // Adds a character to a string literal's value, if the movie can store it.
    void appendCode(std::string& value, uint32_t code, int line, int column) {
        if (code == 0)
            fail(line, column, "a string cannot contain a NUL character");
        uint8_t byte = 0;
        if (swfVersion_ < kFirstUtf8Version && !Windows1252Byte(code, byte))
            fail(line, column, NotInWindows1252(code, swfVersion_));
        AppendUtf8(value, code);
    }

    std::string punctuator(const Token& token) {
        for (const char* p : kPunctuators) {
            const std::string_view spelling(p);
            if (source_.substr(pos_, spelling.size()) == spelling) {
                for (size_t i = 0; i < spelling.size(); ++i)
                    advance();
                return std::string(spelling);
            }
        }
        // Nothing matched. Printable ASCII is shown quoted and anything else as hex: byte 0xC3
        // shows as 'byte 0xC3', built from kHex[0xC] and kHex[3].
        const unsigned char c = static_cast<unsigned char>(peek());
        std::string shown;
        if (c >= 0x21 && c < 0x7F) {
            shown = std::string("'") + static_cast<char>(c) + "'";
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            shown = std::string("byte 0x") + kHex[c >> 4] + kHex[c & 15];
        }
        fail(token.line, token.column, "unexpected character " + shown);
    }

    // A view, not a copy: the source must outlive the Lexer, which Tokenize keeps within one call.
    std::string_view source_;
    int swfVersion_;
    // pos_ is a byte offset into source_. line_ and column_ are 1-based and follow it through
    // advance().
    size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

}  // namespace

// Builds a fresh Lexer on each call, so no position carries over from one script to the next.
std::vector<Token> Tokenize(std::string_view source, int swfVersion) {
    return Lexer(source, swfVersion).run();
}

}  // namespace lv::swf::as
