/*
 * Converts between BCP 47 tags and Windows language ids through the single kLanguages table, and
 * classifies ids by writing direction and text by script. LanguageIdOfTag splits a tag into a
 * lowercased language and region and scans the table, where each language's first row is its
 * default; TagOfLanguageId scans the same rows by id. IsRightToLeftLanguage looks only at the
 * primary-language bits. ScriptOfText walks UTF-8 text one code point at a time until one has a
 * script that is not weak.
 */
#include "office/snapshot/LanguageIds.h"

#include <cctype>

#include "platform/Utf8.h"

namespace lv::office::snapshot {

namespace {

struct Language {
    const char* tag;  // language, or language-REGION
    int32_t id;
};

// Each language's first entry is its default (what the tag without a region gives).
constexpr Language kLanguages[] = {
    {"en-US", 0x0409}, {"en-GB", 0x0809}, {"en-AU", 0x0C09}, {"en-CA", 0x1009}, {"en-NZ", 0x1409},
    {"en-IE", 0x1809}, {"en-ZA", 0x1C09}, {"en-IN", 0x4009}, {"de-DE", 0x0407}, {"de-CH", 0x0807},
    {"de-AT", 0x0C07}, {"de-LU", 0x1007}, {"fr-FR", 0x040C}, {"fr-BE", 0x080C}, {"fr-CA", 0x0C0C},
    {"fr-CH", 0x100C}, {"es-ES", 0x0C0A}, {"es-MX", 0x080A}, {"es-AR", 0x2C0A}, {"es-US", 0x540A},
    {"it-IT", 0x0410}, {"it-CH", 0x0810}, {"pt-BR", 0x0416}, {"pt-PT", 0x0816}, {"nl-NL", 0x0413},
    {"nl-BE", 0x0813}, {"sv-SE", 0x041D}, {"sv-FI", 0x081D}, {"da-DK", 0x0406}, {"nb-NO", 0x0414},
    {"nn-NO", 0x0814}, {"fi-FI", 0x040B}, {"is-IS", 0x040F}, {"pl-PL", 0x0415}, {"cs-CZ", 0x0405},
    {"sk-SK", 0x041B}, {"hu-HU", 0x040E}, {"ro-RO", 0x0418}, {"bg-BG", 0x0402}, {"hr-HR", 0x041A},
    {"sl-SI", 0x0424}, {"et-EE", 0x0425}, {"lv-LV", 0x0426}, {"lt-LT", 0x0427}, {"ru-RU", 0x0419},
    {"uk-UA", 0x0422}, {"be-BY", 0x0423}, {"el-GR", 0x0408}, {"tr-TR", 0x041F}, {"ca-ES", 0x0403},
    {"eu-ES", 0x042D}, {"gl-ES", 0x0456}, {"ga-IE", 0x083C}, {"cy-GB", 0x0452}, {"mt-MT", 0x043A},
    {"sq-AL", 0x041C}, {"mk-MK", 0x042F}, {"sr-RS", 0x241A}, {"id-ID", 0x0421}, {"ms-MY", 0x043E},
    {"vi-VN", 0x042A}, {"th-TH", 0x041E}, {"he-IL", 0x040D}, {"yi", 0x043D},    {"ar-SA", 0x0401},
    {"ar-IQ", 0x0801}, {"ar-EG", 0x0C01}, {"ar-LY", 0x1001}, {"ar-DZ", 0x1401}, {"ar-MA", 0x1801},
    {"ar-TN", 0x1C01}, {"ar-JO", 0x2C01}, {"ar-LB", 0x3001}, {"ar-AE", 0x3801}, {"fa-IR", 0x0429},
    {"ur-PK", 0x0420}, {"hi-IN", 0x0439}, {"bn-IN", 0x0445}, {"ta-IN", 0x0449}, {"te-IN", 0x044A},
    {"ja-JP", 0x0411}, {"ko-KR", 0x0412}, {"zh-CN", 0x0804}, {"zh-TW", 0x0404}, {"zh-HK", 0x0C04},
    {"zh-SG", 0x1004}, {"zh-MO", 0x1404}, {"sw-KE", 0x0441}, {"af-ZA", 0x0436}, {"ka-GE", 0x0437},
    {"hy-AM", 0x042B}, {"kk-KZ", 0x043F},
};

// LanguageIdOfTag returns this for "zxx"; no table row has it, so TagOfLanguageId gives "" for it.
constexpr int32_t kNoProofing = 0x0400;

// Lowercases byte by byte; the unsigned char cast keeps bytes above 0x7F from reaching tolower as
// negative values, which is undefined.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string LanguageOf(const std::string& tag) {
    // Takes the text before the first '-', or the whole tag when there is none: "zh-Hant-TW" gives
    // "zh", and "he" gives "he".
    return Lower(tag.substr(0, tag.find('-')));
}

// The region of a tag: the first two-letter or three-digit subtag after the language.
std::string RegionOf(const std::string& tag) {
    // Example "zh-Hant-TW": the first subtag "Hant" has four letters and is skipped, then "TW"
    // returns "tw". "es-419" returns "419", and a tag with no '-' returns "". Table tags go
    // through the same function, so letter case never blocks a match.
    size_t at = tag.find('-');
    while (at != std::string::npos) {
        const size_t next = tag.find('-', at + 1);
        const std::string part =
            tag.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        if (part.size() == 2 ||
            (part.size() == 3 && std::isdigit(static_cast<unsigned char>(part[0]))))
            return Lower(part);
        at = next;
    }
    return "";
}

// Bounds are inclusive; count is the number of pairs, not of values.
bool InRanges(uint32_t code, const uint32_t (*ranges)[2], size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (code >= ranges[i][0] && code <= ranges[i][1])
            return true;
    }
    return false;
}

// The script of one character: 0 weak (digits, spaces, punctuation, symbols), else as
// ScriptOfText.
int32_t ScriptOf(uint32_t code) {
    static const uint32_t kAsian[][2] = {{0x1100, 0x11FF}, {0x2E80, 0x2FDF},  {0x3040, 0x31FF},
                                         {0x3200, 0x4DBF}, {0x4E00, 0x9FFF},  {0xA960, 0xA97F},
                                         {0xAC00, 0xD7FF}, {0xF900, 0xFAFF},  {0xFE30, 0xFE4F},
                                         {0xFF00, 0xFFEF}, {0x20000, 0x3FFFF}};
    static const uint32_t kComplex[][2] = {{0x0590, 0x08FF}, {0x0900, 0x0DFF}, {0x0E00, 0x0FFF},
                                           {0x1000, 0x109F}, {0x1780, 0x17FF}, {0xFB1D, 0xFDFF},
                                           {0xFE70, 0xFEFF}};
    if (InRanges(code, kAsian, sizeof kAsian / sizeof *kAsian))
        return 2;
    if (InRanges(code, kComplex, sizeof kComplex / sizeof *kComplex))
        return 3;
    // Below 0x80, only ASCII letters are strong. Above it, 0x80 to 0xBF, 0x2000 to 0x2BFF and
    // 0x3000 to 0x303F are weak, and every other code outside the two range lists counts as
    // Western. So 'A' gives 1, '5' gives 0 and U+00E9 gives 1.
    const bool weak = code < 0x80
                          ? !std::isalpha(static_cast<int>(code))
                          : (code >= 0x80 && code <= 0xBF) || (code >= 0x2000 && code <= 0x2BFF) ||
                                (code >= 0x3000 && code <= 0x303F);
    return weak ? 0 : 1;
}

}  // namespace

// Trace "de-AT": the language is "de" and the region "at". de-DE is the first "de" row and becomes
// the fallback 0x0407, de-CH fails the region test, and de-AT returns 0x0C07. "de" alone or
// "de-XX" never matches a region and returns 0x0407; an unlisted language leaves fallback at 0 and
// returns 0.
int32_t LanguageIdOfTag(const std::string& tag) {
    const std::string language = LanguageOf(tag);
    if (language.empty())
        return 0;
    if (language == "zxx")
        return kNoProofing;
    const std::string region = RegionOf(tag);
    int32_t fallback = 0;
    for (const Language& entry : kLanguages) {
        const std::string known = entry.tag;
        if (LanguageOf(known) != language)
            continue;
        // The first row of a language is kept as its default, so the table's order decides which
        // sub-language that is.
        if (fallback == 0)
            fallback = entry.id;
        if (!region.empty() && RegionOf(known) == region)
            return entry.id;
    }
    return fallback;
}

std::string TagOfLanguageId(int32_t id) {
    for (const Language& entry : kLanguages) {
        if (entry.id == id)
            return entry.tag;
    }
    return "";
}

bool IsRightToLeftLanguage(int32_t id) {
    // The low 10 bits are the primary language, so every sub-language gets the same answer: 0x0C01
    // & 0x3FF is 0x01, Arabic.
    switch (id & 0x3FF) {
        case 0x01:  // Arabic
        case 0x0D:  // Hebrew
        case 0x20:  // Urdu
        case 0x29:  // Persian
        case 0x3D:  // Yiddish
        case 0x5A:  // Syriac
        case 0x65:  // Divehi
            return true;
        default:
            return false;
    }
}

int32_t ScriptOfText(const std::string& utf8) {
    // The loop never advances i itself; NextCodePoint must move it past each character. Empty
    // text, or text of only weak characters, gives 0.
    for (size_t i = 0; i < utf8.size();) {
        const int32_t script = ScriptOf(NextCodePoint(utf8, i));
        if (script != 0)
            return script;
    }
    return 0;
}

}  // namespace lv::office::snapshot
