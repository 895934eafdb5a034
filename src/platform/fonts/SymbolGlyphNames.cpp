/*
 * Lists the glyph names under which a font may hold the drawing of a symbol-font code, so the
 * glyph can be looked up by name. A code outside the symbol range yields nothing. Otherwise the
 * list starts with the byte's name from the Symbol table, for faces not read as Wingdings. Names
 * from the bullet table for the code's Unicode equivalent follow, then a "uniXXXX" name built from
 * that equivalent.
 */
#include "platform/fonts/SymbolGlyphNames.h"

#include <cstdio>

#include "platform/fonts/SymbolCodes.h"

namespace lv {

namespace {

// The Symbol font's glyph names, bytes 0x20..0xFF (nullptr: no glyph in the encoding).
const char* const kSymbolNames[224] = {
    // 0x20
    "space", "exclam", "universal", "numbersign", "existential", "percent", "ampersand", "suchthat",
    "parenleft", "parenright", "asteriskmath", "plus", "comma", "minus", "period", "slash",
    // 0x30
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "colon",
    "semicolon", "less", "equal", "greater", "question",
    // 0x40
    "congruent", "Alpha", "Beta", "Chi", "Delta", "Epsilon", "Phi", "Gamma", "Eta", "Iota",
    "theta1", "Kappa", "Lambda", "Mu", "Nu", "Omicron",
    // 0x50
    "Pi", "Theta", "Rho", "Sigma", "Tau", "Upsilon", "sigma1", "Omega", "Xi", "Psi", "Zeta",
    "bracketleft", "therefore", "bracketright", "perpendicular", "underscore",
    // 0x60
    "radicalex", "alpha", "beta", "chi", "delta", "epsilon", "phi", "gamma", "eta", "iota", "phi1",
    "kappa", "lambda", "mu", "nu", "omicron",
    // 0x70
    "pi", "theta", "rho", "sigma", "tau", "upsilon", "omega1", "omega", "xi", "psi", "zeta",
    "braceleft", "bar", "braceright", "similar", nullptr,
    // 0x80..0x9F: unused
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr,
    // 0xA0
    "Euro", "Upsilon1", "minute", "lessequal", "fraction", "infinity", "florin", "club", "diamond",
    "heart", "spade", "arrowboth", "arrowleft", "arrowup", "arrowright", "arrowdown",
    // 0xB0
    "degree", "plusminus", "second", "greaterequal", "multiply", "proportional", "partialdiff",
    "bullet", "divide", "notequal", "equivalence", "approxequal", "ellipsis", "arrowvertex",
    "arrowhorizex", "carriagereturn",
    // 0xC0
    "aleph", "Ifraktur", "Rfraktur", "weierstrass", "circlemultiply", "circleplus", "emptyset",
    "intersection", "union", "propersuperset", "reflexsuperset", "notsubset", "propersubset",
    "reflexsubset", "element", "notelement",
    // 0xD0
    "angle", "gradient", "registerserif", "copyrightserif", "trademarkserif", "product", "radical",
    "dotmath", "logicalnot", "logicaland", "logicalor", "arrowdblboth", "arrowdblleft",
    "arrowdblup", "arrowdblright", "arrowdbldown",
    // 0xE0
    "lozenge", "angleleft", "registersans", "copyrightsans", "trademarksans", "summation",
    "parenlefttp", "parenleftex", "parenleftbt", "bracketlefttp", "bracketleftex", "bracketleftbt",
    "bracelefttp", "braceleftmid", "braceleftbt", "braceex",
    // 0xF0
    nullptr, "angleright", "integral", "integraltp", "integralex", "integralbt", "parenrighttp",
    "parenrightex", "parenrightbt", "bracketrighttp", "bracketrightex", "bracketrightbt",
    "bracerighttp", "bracerightmid", "bracerightbt", nullptr};

// Adobe glyph-list names of the bullet characters that are not named "uniXXXX".
struct Named {
    // A Unicode character listed in kBulletNames, compared against the value SymbolCodeToUnicode
    // returns.
    uint16_t unicode;
    const char* name;
};
// Searched in full for each code; each character appears here once, so at most one name comes from
// this table.
const Named kBulletNames[] = {{0x00B7, "periodcentered"}, {0x2022, "bullet"}, {0x25A0, "filledbox"},
                              {0x25A1, "H22073"},         {0x25AA, "H18543"}, {0x25CB, "circle"},
                              {0x25CF, "H18533"}};

}  // namespace

std::vector<std::string> SymbolGlyphNames(uint32_t code, const std::string& face) {
    std::vector<std::string> names;
    if (!IsSymbolCode(code))
        return names;
    // 0 when the byte has no Unicode equivalent; the Symbol name below is still offered in that
    // case.
    uint32_t unicode = SymbolCodeToUnicode(code, face);
    // The Symbol font's names stand for its bytes only in faces read with its table.
    uint8_t byte = static_cast<uint8_t>(code & 0xFF);
    // Bytes below 0x20 fall before the table, and nullptr entries (0x7F, 0x80..0x9F, 0xF0, 0xFF)
    // have no name. For 0xF0B7 the index is 0xB7 - 0x20 = 151, which holds "bullet".
    if (!IsWingdingsFace(face) && byte >= 0x20 && kSymbolNames[byte - 0x20])
        names.push_back(kSymbolNames[byte - 0x20]);
    if (!unicode)
        return names;
    for (const Named& n : kBulletNames) {
        // Checking against the first name keeps a name from appearing twice. If
        // SymbolCodeToUnicode maps 0xF0B7 to U+2022 in a Symbol face, "bullet" is already first
        // and is not added again, giving {"bullet", "uni2022"}.
        if (n.unicode == unicode && (names.empty() || names.front() != n.name))
            names.push_back(n.name);
    }
    char uni[16];
    // Prints at least four upper-case hex digits, so U+00B7 becomes "uni00B7"; the buffer holds
    // the longest name a 32-bit value can print.
    std::snprintf(uni, sizeof uni, "uni%04X", static_cast<unsigned>(unicode));
    names.push_back(uni);
    return names;
}

}  // namespace lv
