/*
 * Provides the text conversions used by the pages and the preview server: percent-encoding a path
 * for a URL, decoding %XX escapes and escaping HTML. Encoding and escaping accept any input;
 * decoding reports a malformed escape through its return value.
 */
#include "core/HtmlText.h"

namespace lv {

std::string PercentEncodeUrlPath(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    // The bytes are unsigned, so a UTF-8 byte such as 0xC3 becomes "%C3" through c >> 4 == 12 and
    // c & 15 == 3.
    for (unsigned char c : path) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

bool PercentDecode(const std::string& text, std::string& out) {
    // Cleared first, so on a false return `out` holds only the bytes decoded before the bad
    // escape.
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie before the end. In "ab%4", i + 2 == size, so high is -1 and
        // decoding fails. In "%41", the digits give 4*16+1 = 65, 'A'.
        const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            return false;
        out += static_cast<char>(high * 16 + low);
        // This moves i to the second digit, and the loop's ++i then steps past it.
        i += 2;
    }
    return true;
}

std::string EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                // Every other byte, UTF-8 included, passes through unchanged.
                out += c;
        }
    }
    return out;
}

}  // namespace lv
