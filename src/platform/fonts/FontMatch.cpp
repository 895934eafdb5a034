#include "platform/fonts/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace lv {

namespace {

// Faces that name a Chinese font: the fallback face SimSun, in Latin letters and
// in Chinese (宋体), and its usual companions.
bool IsChineseFace(const std::string& face) {
    static const char* const kFaces[] = {"SimSun", "NSimSun", "\xE5\xAE\x8B\xE4\xBD\x93", "SimHei",
                                         "\xE9\xBB\x91\xE4\xBD\x93"};
    for (const char* name : kFaces) {
        if (face == name)
            return true;
    }
    return false;
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

}  // namespace

bool MatchFont(const std::string& face, bool bold, bool italic, FontMatch& match,
               std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!FcInit())
        return fail("fontconfig could not load its configuration");

    PatternPtr pattern(FcPatternCreate());
    if (!pattern)
        return fail("out of memory");
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        static_cast<int>(FcWeightFromOpenTypeDouble(bold ? 800 : 400)));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (IsChineseFace(face)) {
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    }
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    // The sorted list, so that a bitmap-only best match can be passed over.
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, FontSetDeleter> sorted(
        FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted || sorted->nfont == 0)
        return fail("no fonts are configured (fontconfig found none for \"" + face + "\")");

    for (int i = 0; i < sorted->nfont; ++i) {
        FcBool outline = FcFalse;
        FcChar8* file = nullptr;
        if (FcPatternGetBool(sorted->fonts[i], FC_OUTLINE, 0, &outline) != FcResultMatch ||
            !outline)
            continue;
        if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
            continue;
        PatternPtr font(FcFontRenderPrepare(nullptr, pattern.get(), sorted->fonts[i]));
        if (!font)
            continue;

        match = FontMatch{};
        FcPatternGetString(font.get(), FC_FILE, 0, &file);
        match.file = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(font.get(), FC_INDEX, 0, &index) == FcResultMatch)
            match.index = index;
        FcChar8* family = nullptr;
        if (FcPatternGetString(font.get(), FC_FAMILY, 0, &family) == FcResultMatch && family)
            match.family = reinterpret_cast<const char*>(family);
        FcBool embolden = FcFalse;
        if (FcPatternGetBool(font.get(), FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
            match.embolden = embolden && bold;
        FcMatrix* m = nullptr;
        if (FcPatternGetMatrix(font.get(), FC_MATRIX, 0, &m) == FcResultMatch && m &&
            (m->xx != 1 || m->xy != 0 || m->yx != 0 || m->yy != 1)) {
            match.hasMatrix = true;
            match.xx = m->xx;
            match.xy = m->xy;
            match.yx = m->yx;
            match.yy = m->yy;
        }
        return true;
    }
    return fail("no outline font is configured (fontconfig offers only bitmap fonts for \"" + face +
                "\")");
}

}  // namespace lv
