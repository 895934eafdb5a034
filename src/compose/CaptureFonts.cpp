/*
 * Turns each font a presentation uses into a loaded font handle. CaptureFonts makes a private
 * temporary folder. For each fallback slot with text, and then for each used font, CaptureFont
 * collects the needed characters, writes a definition file, loads it into fontHandle and deletes
 * the file. The first failure reports an error and stops the rest.
 */
#include "compose/CaptureFonts.h"

#include <stdlib.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "compose/FontCapture.h"
#include "platform/ArabicJoining.h"
#include "platform/LiveTempPaths.h"
#include "platform/Report.h"
#include "swf/Font.h"

namespace lv {

namespace {

// Caps the escaped face name; the style suffix and ".fdb" come on top of it.
constexpr size_t kMaxSafeNameBytes = 200;

bool IsSafeFileNameByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '_' || c == '-';
}

// A folder of its own for this conversion's font files, so that conversions running at
// once never meet. Removed with everything in it when the capture ends, or by
// RemoveLiveTempPaths when the program ends at once during the capture.
class FontFolder {
public:
    bool create(std::string* error) {
        QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (cache.isEmpty()) {
            *error = "no per-user cache folder is known";
            return false;
        }
        std::string base = QDir(cache).absolutePath().toStdString();
        if (!QDir().mkpath(QString::fromStdString(base))) {
            *error = "can't create " + base;
            return false;
        }
        std::string pattern = base + "/fonts-XXXXXX";
        // mkdtemp replaces the six X's in place and creates the folder, so pattern then holds its
        // path.
        if (!::mkdtemp(pattern.data())) {
            *error = "can't create a folder in " + base + ": " + std::strerror(errno);
            return false;
        }
        path_ = pattern;
        AddLiveTempPath(path_);
        return true;
    }
    ~FontFolder() {
        if (path_.empty())
            return;
        QDir(QString::fromStdString(path_)).removeRecursively();
        DropLiveTempPath(path_);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

bool CaptureFont(FontUsage& usage, bool fallback, const std::string& folder) {
    std::string path = folder + "/" + FontDefinitionFileName(usage, fallback);
    FontCapture capture(usage.face, usage.italic != 0, usage.bold != 0);
    if (!capture.ok()) {
        ReportError("Can't capture the font \"" + usage.face + "\": " + capture.error());
        return false;
    }
    capture.AddCharacters(usage.text);
    // Arabic letters are drawn joined, in the forms their place in a word takes.
    for (const auto& [letter, form] : ArabicFormsOf(usage.text))
        capture.AddFormOf(letter, form);
    for (uint32_t code : usage.codes)
        capture.AddCode(code & 0xFFFF);
    if (capture.SkippedCharacters() > 0) {
        ReportError(std::to_string(capture.SkippedCharacters()) + " characters in the font \"" +
                        usage.face + "\" lie beyond the Basic Multilingual Plane and are left out.",
                    ReportKind::Warning);
    }
    std::string why;
    // The result isn't checked here. Whether the file can then be opened decides, and why is added
    // to that message.
    capture.WriteFontDefinition(path, &why);

    // The file is opened only to see that it exists and is readable.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        std::string text = "Can't open temporary file " + path;
        if (!why.empty())
            text += "\n" + why;
        ReportError(text);
        return false;
    }
    std::fclose(file);
    usage.fontHandle = swf::Font::FromDefinitionFile(path, &why);
    ::unlink(path.c_str());
    if (!usage.fontHandle) {
        ReportError("Can't load the font file " + path + ": " + why);
        return false;
    }
    return true;
}

}  // namespace

// Any nonzero flag counts as set; both set gives "_bi".
std::string FontStyleSuffix(int bold, int italic) {
    if (bold && italic)
        return "_bi";
    if (bold)
        return "_b";
    if (italic)
        return "_i";
    return "";
}

std::string FontDefinitionFileName(const FontUsage& usage, bool fallback) {
    std::string name;
    if (fallback) {
        name = "_default";
    } else {
        static const char kHex[] = "0123456789ABCDEF";
        for (unsigned char c : usage.face) {
            std::string piece = IsSafeFileNameByte(c)
                                    ? std::string(1, static_cast<char>(c))
                                    : std::string{'%', kHex[c >> 4], kHex[c & 15]};
            // A piece that would pass the cap ends the name, so an escape is never cut in half;
            // with 199 bytes, a three-byte escape is dropped.
            if (name.size() + piece.size() > kMaxSafeNameBytes)
                break;
            name += piece;
        }
        // A face of nothing but spaces, or none at all, still needs a visible name.
        if (name.find_first_not_of(' ') == std::string::npos)
            name = "%" + name;
    }
    return name + FontStyleSuffix(usage.bold, usage.italic) + ".fdb";
}

bool CaptureFonts(PresentationModel& model) {
    FontFolder folder;
    std::string why;
    if (!folder.create(&why)) {
        ReportError("Can't create the folder for font files: " + why);
        return false;
    }
    for (FontUsage& slot : model.fallbackFonts) {
        // A fallback slot with no text needs no font, so it is skipped.
        if (slot.text.empty())
            continue;
        if (!CaptureFont(slot, true, folder.path()))
            return false;
    }
    for (FontUsage& usage : model.fonts) {
        if (!CaptureFont(usage, false, folder.path()))
            return false;
    }
    return true;
}

}  // namespace lv
