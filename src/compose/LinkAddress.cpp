/*
 * Turns a deck's link address into one a movie may open and wraps it in a button script. SchemeOf
 * reads the scheme, MovieLinkAddress rejects disallowed schemes, then copies each code point or
 * percent-encodes it.
 */
#include "compose/LinkAddress.h"

#include <cctype>

#include "platform/Utf8.h"
#include "swf/actionscript/ActionScript.h"
#include "swf/actionscript/Windows1252.h"

namespace lv {

namespace {

bool IsSchemeStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool IsSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

// The scheme of an address as a browser reads it (lower case), or "" for a relative one.
// Browsers drop leading spaces and control characters, and tabs and line breaks anywhere,
// before they look for the scheme.
std::string SchemeOf(std::string_view address) {
    std::string cleaned;
    size_t i = 0;
    // Skips each byte up to 0x20 (spaces and control characters), but only at the start.
    while (i < address.size() && static_cast<unsigned char>(address[i]) <= 0x20)
        ++i;
    for (; i < address.size(); ++i) {
        char c = address[i];
        if (c != '\t' && c != '\n' && c != '\r')
            cleaned += c;
    }
    // Without a letter first there is no scheme, so the address is relative.
    if (cleaned.empty() || !IsSchemeStart(cleaned[0]))
        return "";
    // A character outside letters, digits, '+', '-' and '.' before any ':' makes it relative:
    // "a/b:c" gives "", as does an address with no ':'.
    for (size_t k = 1; k < cleaned.size(); ++k) {
        if (cleaned[k] == ':') {
            std::string scheme = cleaned.substr(0, k);
            for (char& c : scheme)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return scheme;
        }
        if (!IsSchemeChar(cleaned[k]))
            return "";
    }
    return "";
}

void AppendPercentEncoded(std::string& out, uint32_t code) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string bytes;
    // Each UTF-8 byte becomes %XX: U+0100 gives "%C4%80" and a line feed gives "%0A".
    AppendUtf8(bytes, code);
    for (unsigned char b : bytes) {
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
}

}  // namespace

std::optional<std::string> MovieLinkAddress(std::string_view address) {
    const std::string scheme = SchemeOf(address);
    if (!scheme.empty() && scheme != "http" && scheme != "https" && scheme != "mailto" &&
        scheme != "ftp")
        return std::nullopt;
    std::string out;
    size_t i = 0;
    while (i < address.size()) {
        const size_t from = i;
        // NextCodePoint moves i past one character, so the original bytes from `from` to i are
        // copied unchanged.
        const uint32_t code = NextCodePoint(address, i);
        uint8_t byte = 0;
        const bool control = code < 0x20 || code == 0x7F;
        // U+FFFD is always encoded, so a malformed byte is never copied raw.
        if (!control && code != 0xFFFD && swf::as::Windows1252Byte(code, byte))
            out.append(address.substr(from, i - from));
        else
            AppendPercentEncoded(out, code);
    }
    return out;
}

std::string OpenLinkScript(const std::string& movieAddress) {
    return "getURL(" + swf::QuoteActionScriptString(movieAddress) + ", \"_self\");";
}

}  // namespace lv
