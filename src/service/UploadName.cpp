#include "service/UploadName.h"

#include <algorithm>
#include <cctype>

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

std::string Trim(std::string text) {
    const auto edge = [](char c) { return c == '.' || c == ' '; };
    while (!text.empty() && edge(text.back()))
        text.pop_back();
    size_t first = 0;
    while (first < text.size() && edge(text[first]))
        ++first;
    return text.substr(first);
}

}  // namespace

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
        if (!std::isalnum(u) || u >= 0x80) {
            if (c != '-' && c != '_' && c != '.' && c != ' ')
                c = '_';
        }
    }
    base = Trim(base);
    if (base.size() > kMaxBaseLength)
        base = Trim(base.substr(0, kMaxBaseLength));
    if (base.empty())
        base = "presentation";
    return base + "." + extension;
}

}  // namespace lv
