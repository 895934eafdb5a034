/*
 * Checks and shapes the names decks are stored under. CleanUploadName reduces a browser's file
 * name to a safe base plus a lower-case presentation extension. ClientChosenName keeps a decoded
 * header name as sent, but only when it is a single valid component. Both compare extensions
 * through DeckExtension, which expects lower case, and both signal refusal as an empty result with
 * the reason in error.
 */
#include "service/UploadName.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "core/HtmlText.h"

namespace lv {
namespace {

constexpr size_t kMaxBaseLength = 100;

bool DeckExtension(const std::string& extension) {
    for (const char* known : {"ppt", "pps", "pptx", "ppsx", "pptm", "odp"}) {
        if (extension == known)
            return true;
    }
    return false;
}

// E.g. "..deck. " becomes "deck"; a text of only dots and spaces becomes empty.
std::string Trim(std::string text) {
    const auto edge = [](char c) { return c == '.' || c == ' '; };
    while (!text.empty() && edge(text.back()))
        text.pop_back();
    size_t first = 0;
    while (first < text.size() && edge(text[first]))
        ++first;
    return text.substr(first);
}

// Whether `text` is UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool ValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int more = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1, code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2, code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3, code = c & 0x07;
        } else {
            return false;
        }
        // The sequence's last byte is at i + more, which must lie inside the text.
        if (i + more >= text.size())
            return false;
        for (int k = 1; k <= more; ++k) {
            const unsigned char n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (n & 0x3F);
        }
        // Overlong forms show up as too small a code point; e.g. ED A0 80 decodes to 0xD800, a
        // surrogate, and is refused.
        if ((more == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (more == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += more + 1;
    }
    return true;
}

}  // namespace

std::string ClientChosenName(const std::string& header, bool deckExtension, std::string& error) {
    std::string name;
    if (!PercentDecode(header, name)) {
        error = "a name header holds a malformed %-escape";
        return "";
    }
    // Bytes from 0x80 up pass here and are judged by ValidUtf8.
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (name.empty() || name.size() > 255 || name == "." || name == ".." ||
        name.find('/') != std::string::npos || control || !ValidUtf8(name)) {
        error = "a name header must hold one file name: UTF-8, no '/', no control characters";
        return "";
    }
    if (deckExtension) {
        const size_t dot = name.find_last_of('.');
        std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!DeckExtension(extension)) {
            error = "the deck's name must end in .ppt, .pps, .pptx, .ppsx, .pptm or .odp";
            return "";
        }
    }
    return name;
}

std::string CleanUploadName(const std::string& sent, std::string& error) {
    // Browsers on Windows send whole paths with backslashes.
    const size_t slash = sent.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? sent : sent.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!DeckExtension(extension)) {
        error = "the file's name must end in .ppt, .pps, .pptx, .ppsx, .pptm or .odp";
        return "";
    }
    std::string base = name.substr(0, dot);
    for (char& c : base) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are replaced whatever isalnum says in the current locale, so a
        // two-byte letter becomes "__"; e.g. "C:\decks\Q&A talk.PPTX" yields "Q_A talk.pptx".
        if (!std::isalnum(u) || u >= 0x80) {
            if (c != '-' && c != '_' && c != '.' && c != ' ')
                c = '_';
        }
    }
    base = Trim(base);
    // The cut is trimmed again so it cannot end in a dot or space.
    if (base.size() > kMaxBaseLength)
        base = Trim(base.substr(0, kMaxBaseLength));
    // E.g. ".pptx" has its dot at 0, so its base is empty and the result is "presentation.pptx".
    if (base.empty())
        base = "presentation";
    return base + "." + extension;
}

}  // namespace lv
