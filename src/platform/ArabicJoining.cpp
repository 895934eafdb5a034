#include "platform/ArabicJoining.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/Utf8.h"

namespace lv {

namespace {

enum class JoiningType { None, Right, Dual, Causing, Transparent };

// Joining types of the Arabic block: dual-joining letters join on both sides,
// right-joining ones only to the letter before them.
JoiningType JoiningTypeOf(uint32_t c) {
    struct Range {
        uint32_t first, last;
        JoiningType type;
    };
    static constexpr Range kRanges[] = {
        {0x0620, 0x0620, JoiningType::Dual},    {0x0622, 0x0625, JoiningType::Right},
        {0x0626, 0x0626, JoiningType::Dual},    {0x0627, 0x0627, JoiningType::Right},
        {0x0628, 0x0628, JoiningType::Dual},    {0x0629, 0x0629, JoiningType::Right},
        {0x062A, 0x062E, JoiningType::Dual},    {0x062F, 0x0632, JoiningType::Right},
        {0x0633, 0x063F, JoiningType::Dual},    {0x0640, 0x0640, JoiningType::Causing},
        {0x0641, 0x0647, JoiningType::Dual},    {0x0648, 0x0648, JoiningType::Right},
        {0x0649, 0x064A, JoiningType::Dual},    {0x066E, 0x066F, JoiningType::Dual},
        {0x0671, 0x0673, JoiningType::Right},   {0x0675, 0x0677, JoiningType::Right},
        {0x0678, 0x0687, JoiningType::Dual},    {0x0688, 0x0699, JoiningType::Right},
        {0x069A, 0x06BF, JoiningType::Dual},    {0x06C0, 0x06C0, JoiningType::Right},
        {0x06C1, 0x06C2, JoiningType::Dual},    {0x06C3, 0x06CB, JoiningType::Right},
        {0x06CC, 0x06CC, JoiningType::Dual},    {0x06CD, 0x06CD, JoiningType::Right},
        {0x06CE, 0x06CE, JoiningType::Dual},    {0x06CF, 0x06CF, JoiningType::Right},
        {0x06D0, 0x06D1, JoiningType::Dual},    {0x06D2, 0x06D3, JoiningType::Right},
        {0x06D5, 0x06D5, JoiningType::Right},   {0x06EE, 0x06EF, JoiningType::Right},
        {0x06FA, 0x06FC, JoiningType::Dual},    {0x06FF, 0x06FF, JoiningType::Dual},
        {0x200D, 0x200D, JoiningType::Causing},
    };
    // Marks sit on a letter without breaking its joins.
    static constexpr Range kMarks[] = {
        {0x0300, 0x036F, JoiningType::Transparent}, {0x0610, 0x061A, JoiningType::Transparent},
        {0x064B, 0x065F, JoiningType::Transparent}, {0x0670, 0x0670, JoiningType::Transparent},
        {0x06D6, 0x06DC, JoiningType::Transparent}, {0x06DF, 0x06E4, JoiningType::Transparent},
        {0x06E7, 0x06E8, JoiningType::Transparent}, {0x06EA, 0x06ED, JoiningType::Transparent},
    };
    for (const Range& r : kRanges) {
        if (c >= r.first && c <= r.last)
            return r.type;
    }
    for (const Range& r : kMarks) {
        if (c >= r.first && c <= r.last)
            return r.type;
    }
    return JoiningType::None;
}

struct LetterForms {
    uint32_t letter;
    std::array<uint32_t, 4> forms;  // isolated, final, initial, medial; 0: none
};

// The presentation forms of each letter that has them (Unicode's <isolated>, <final>,
// <initial> and <medial> decompositions), by letter.
constexpr LetterForms kForms[] = {
    {0x0621, {0xFE80, 0, 0, 0}},                 // hamza
    {0x0622, {0xFE81, 0xFE82, 0, 0}},            // alef with madda above
    {0x0623, {0xFE83, 0xFE84, 0, 0}},            // alef with hamza above
    {0x0624, {0xFE85, 0xFE86, 0, 0}},            // waw with hamza above
    {0x0625, {0xFE87, 0xFE88, 0, 0}},            // alef with hamza below
    {0x0626, {0xFE89, 0xFE8A, 0xFE8B, 0xFE8C}},  // yeh with hamza above
    {0x0627, {0xFE8D, 0xFE8E, 0, 0}},            // alef
    {0x0628, {0xFE8F, 0xFE90, 0xFE91, 0xFE92}},  // beh
    {0x0629, {0xFE93, 0xFE94, 0, 0}},            // teh marbuta
    {0x062A, {0xFE95, 0xFE96, 0xFE97, 0xFE98}},  // teh
    {0x062B, {0xFE99, 0xFE9A, 0xFE9B, 0xFE9C}},  // theh
    {0x062C, {0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0}},  // jeem
    {0x062D, {0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4}},  // hah
    {0x062E, {0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8}},  // khah
    {0x062F, {0xFEA9, 0xFEAA, 0, 0}},            // dal
    {0x0630, {0xFEAB, 0xFEAC, 0, 0}},            // thal
    {0x0631, {0xFEAD, 0xFEAE, 0, 0}},            // reh
    {0x0632, {0xFEAF, 0xFEB0, 0, 0}},            // zain
    {0x0633, {0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4}},  // seen
    {0x0634, {0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8}},  // sheen
    {0x0635, {0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC}},  // sad
    {0x0636, {0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0}},  // dad
    {0x0637, {0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4}},  // tah
    {0x0638, {0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8}},  // zah
    {0x0639, {0xFEC9, 0xFECA, 0xFECB, 0xFECC}},  // ain
    {0x063A, {0xFECD, 0xFECE, 0xFECF, 0xFED0}},  // ghain
    {0x0641, {0xFED1, 0xFED2, 0xFED3, 0xFED4}},  // feh
    {0x0642, {0xFED5, 0xFED6, 0xFED7, 0xFED8}},  // qaf
    {0x0643, {0xFED9, 0xFEDA, 0xFEDB, 0xFEDC}},  // kaf
    {0x0644, {0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0}},  // lam
    {0x0645, {0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4}},  // meem
    {0x0646, {0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8}},  // noon
    {0x0647, {0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC}},  // heh
    {0x0648, {0xFEED, 0xFEEE, 0, 0}},            // waw
    {0x0649, {0xFEEF, 0xFEF0, 0xFBE8, 0xFBE9}},  // alef maksura
    {0x064A, {0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4}},  // yeh
    {0x0671, {0xFB50, 0xFB51, 0, 0}},            // alef wasla
    {0x0677, {0xFBDD, 0, 0, 0}},                 // u with hamza above
    {0x0679, {0xFB66, 0xFB67, 0xFB68, 0xFB69}},  // tteh
    {0x067A, {0xFB5E, 0xFB5F, 0xFB60, 0xFB61}},  // tteheh
    {0x067B, {0xFB52, 0xFB53, 0xFB54, 0xFB55}},  // beeh
    {0x067E, {0xFB56, 0xFB57, 0xFB58, 0xFB59}},  // peh
    {0x067F, {0xFB62, 0xFB63, 0xFB64, 0xFB65}},  // teheh
    {0x0680, {0xFB5A, 0xFB5B, 0xFB5C, 0xFB5D}},  // beheh
    {0x0683, {0xFB76, 0xFB77, 0xFB78, 0xFB79}},  // nyeh
    {0x0684, {0xFB72, 0xFB73, 0xFB74, 0xFB75}},  // dyeh
    {0x0686, {0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D}},  // tcheh
    {0x0687, {0xFB7E, 0xFB7F, 0xFB80, 0xFB81}},  // tcheheh
    {0x0688, {0xFB88, 0xFB89, 0, 0}},            // ddal
    {0x068C, {0xFB84, 0xFB85, 0, 0}},            // dahal
    {0x068D, {0xFB82, 0xFB83, 0, 0}},            // ddahal
    {0x068E, {0xFB86, 0xFB87, 0, 0}},            // dul
    {0x0691, {0xFB8C, 0xFB8D, 0, 0}},            // rreh
    {0x0698, {0xFB8A, 0xFB8B, 0, 0}},            // jeh
    {0x06A4, {0xFB6A, 0xFB6B, 0xFB6C, 0xFB6D}},  // veh
    {0x06A6, {0xFB6E, 0xFB6F, 0xFB70, 0xFB71}},  // peheh
    {0x06A9, {0xFB8E, 0xFB8F, 0xFB90, 0xFB91}},  // keheh
    {0x06AD, {0xFBD3, 0xFBD4, 0xFBD5, 0xFBD6}},  // ng
    {0x06AF, {0xFB92, 0xFB93, 0xFB94, 0xFB95}},  // gaf
    {0x06B1, {0xFB9A, 0xFB9B, 0xFB9C, 0xFB9D}},  // ngoeh
    {0x06B3, {0xFB96, 0xFB97, 0xFB98, 0xFB99}},  // gueh
    {0x06BA, {0xFB9E, 0xFB9F, 0, 0}},            // noon ghunna
    {0x06BB, {0xFBA0, 0xFBA1, 0xFBA2, 0xFBA3}},  // rnoon
    {0x06BE, {0xFBAA, 0xFBAB, 0xFBAC, 0xFBAD}},  // heh doachashmee
    {0x06C0, {0xFBA4, 0xFBA5, 0, 0}},            // heh with yeh above
    {0x06C1, {0xFBA6, 0xFBA7, 0xFBA8, 0xFBA9}},  // heh goal
    {0x06C5, {0xFBE0, 0xFBE1, 0, 0}},            // kirghiz oe
    {0x06C6, {0xFBD9, 0xFBDA, 0, 0}},            // oe
    {0x06C7, {0xFBD7, 0xFBD8, 0, 0}},            // u
    {0x06C8, {0xFBDB, 0xFBDC, 0, 0}},            // yu
    {0x06C9, {0xFBE2, 0xFBE3, 0, 0}},            // kirghiz yu
    {0x06CB, {0xFBDE, 0xFBDF, 0, 0}},            // ve
    {0x06CC, {0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF}},  // farsi yeh
    {0x06D0, {0xFBE4, 0xFBE5, 0xFBE6, 0xFBE7}},  // e
    {0x06D2, {0xFBAE, 0xFBAF, 0, 0}},            // yeh barree
    {0x06D3, {0xFBB0, 0xFBB1, 0, 0}},            // yeh barree with hamza above
};

const LetterForms* FormsOf(uint32_t letter) {
    const auto* end = std::end(kForms);
    const auto* at = std::lower_bound(
        std::begin(kForms), end, letter,
        [](const LetterForms& entry, uint32_t value) { return entry.letter < value; });
    return at != end && at->letter == letter ? at : nullptr;
}

constexpr uint32_t kLam = 0x0644;

// The lam-alef ligature of lam followed by `alef`: its final form when the lam joins the
// letter before it, else its isolated one; 0 for no alef.
uint32_t LamAlefOf(uint32_t alef, bool joined) {
    switch (alef) {
        case 0x0622:
            return joined ? 0xFEF6 : 0xFEF5;
        case 0x0623:
            return joined ? 0xFEF8 : 0xFEF7;
        case 0x0625:
            return joined ? 0xFEFA : 0xFEF9;
        case 0x0627:
            return joined ? 0xFEFC : 0xFEFB;
        default:
            return 0;
    }
}

bool JoinsBefore(JoiningType t) {  // to the character before it in the text
    return t == JoiningType::Right || t == JoiningType::Dual || t == JoiningType::Causing;
}

bool JoinsAfter(JoiningType t) {  // to the character after it in the text
    return t == JoiningType::Dual || t == JoiningType::Causing;
}

std::u32string Decode(std::string_view text) {
    std::u32string codes;
    for (size_t i = 0; i < text.size();)
        codes += static_cast<char32_t>(NextCodePoint(text, i));
    return codes;
}

}  // namespace

uint32_t ArabicFormOf(uint32_t letter, JoiningForm form) {
    const LetterForms* forms = FormsOf(letter);
    return forms ? forms->forms[static_cast<size_t>(form)] : 0;
}

std::vector<JoiningForm> ArabicJoiningForms(const std::u32string& text,
                                            const std::u32string& before,
                                            const std::u32string& after) {
    // The text with its neighbours: each character's joining type.
    std::u32string all = before + text + after;
    std::vector<JoiningType> types(all.size());
    for (size_t i = 0; i < all.size(); ++i)
        types[i] = JoiningTypeOf(all[i]);
    std::vector<JoiningForm> forms(text.size(), JoiningForm::Isolated);
    for (size_t k = 0; k < text.size(); ++k) {
        const size_t i = before.size() + k;
        const JoiningType type = types[i];
        if (type == JoiningType::Transparent || type == JoiningType::None)
            continue;
        size_t p = i;
        while (p > 0 && types[p - 1] == JoiningType::Transparent)
            --p;
        size_t n = i + 1;
        while (n < all.size() && types[n] == JoiningType::Transparent)
            ++n;
        const bool joinsPrevious = JoinsBefore(type) && p > 0 && JoinsAfter(types[p - 1]);
        const bool joinsNext = JoinsAfter(type) && n < all.size() && JoinsBefore(types[n]);
        forms[k] = joinsPrevious ? (joinsNext ? JoiningForm::Medial : JoiningForm::Final)
                                 : (joinsNext ? JoiningForm::Initial : JoiningForm::Isolated);
    }
    return forms;
}

bool InLamAlef(const std::u32string& text, size_t i) {
    if (i >= text.size() || LamAlefOf(text[i], false) == 0)
        return false;
    size_t p = i;
    while (p > 0 && JoiningTypeOf(text[p - 1]) == JoiningType::Transparent)
        --p;
    return p > 0 && text[p - 1] == kLam;
}

void JoinArabicLetters(std::string& text, std::vector<double>& advances,
                       const std::function<bool(uint32_t)>& drawable, std::string_view before,
                       std::string_view after) {
    const std::u32string codes = Decode(text);
    const std::vector<JoiningForm> forms = ArabicJoiningForms(codes, Decode(before), Decode(after));
    // The advances by character (those of a character beyond the BMP summed).
    std::vector<double> own(codes.size(), 0.0);
    size_t units = 0;
    for (size_t k = 0; k < codes.size(); ++k) {
        for (size_t u = 0; u < (codes[k] >= 0x10000 ? 2u : 1u); ++u, ++units) {
            if (units < advances.size())
                own[k] += advances[units];
        }
    }
    std::string joined;
    std::vector<double> joinedAdvances;
    std::vector<bool> merged(codes.size(), false);  // an alef drawn in its lam's ligature
    bool changed = false;
    for (size_t k = 0; k < codes.size(); ++k) {
        if (merged[k])
            continue;
        uint32_t code = codes[k];
        double advance = own[k];
        size_t alef = k + 1;
        while (alef < codes.size() && JoiningTypeOf(codes[alef]) == JoiningType::Transparent)
            ++alef;
        const bool joinsBefore = forms[k] == JoiningForm::Final || forms[k] == JoiningForm::Medial;
        const uint32_t ligature =
            code == kLam && alef < codes.size() ? LamAlefOf(codes[alef], joinsBefore) : 0;
        if (ligature != 0 && drawable(ligature)) {
            code = ligature;
            advance += own[alef];
            merged[alef] = true;
        } else if (forms[k] != JoiningForm::Isolated) {
            const uint32_t form = ArabicFormOf(code, forms[k]);
            if (form != 0 && drawable(form))
                code = form;
        }
        changed = changed || code != codes[k];
        AppendUtf8(joined, code);
        joinedAdvances.push_back(advance);
        if (code >= 0x10000)
            joinedAdvances.push_back(0.0);
    }
    if (!changed)
        return;  // the text as it was, bytes that are no UTF-8 included
    text = std::move(joined);
    if (advances.size() == units)
        advances = std::move(joinedAdvances);
}

std::vector<std::pair<uint32_t, uint32_t>> ArabicFormsOf(std::string_view text) {
    std::vector<std::pair<uint32_t, uint32_t>> found;
    const std::u32string codes = Decode(text);
    for (char32_t c : codes) {
        if (const LetterForms* forms = FormsOf(c)) {
            for (uint32_t form : forms->forms) {
                if (form != 0)
                    found.emplace_back(c, form);
            }
        }
    }
    if (codes.find(static_cast<char32_t>(kLam)) != std::u32string::npos) {
        for (char32_t c : codes) {
            for (bool joined : {false, true}) {
                if (uint32_t ligature = LamAlefOf(c, joined))
                    found.emplace_back(kLam, ligature);
            }
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace lv
