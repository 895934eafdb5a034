// Arabic letters turned into the joined forms their neighbours ask for.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ArabicJoining.h"
#include "platform/Utf8.h"

namespace lv {
namespace {

// Builds the UTF-8 form of a list of code points, so the cases can be written as code points and
// compared as bytes.
std::string Utf8(const std::u32string& codes) {
    std::string text;
    for (char32_t c : codes)
        AppendUtf8(text, c);
    return text;
}

// Glyph predicate that reports every form as drawable, so joining is limited only by the letters
// themselves.
bool Any(uint32_t) {
    return true;
}

TEST(ArabicJoining, LettersTakeTheFormTheirNeighboursAskFor) {
    // One joining case: the input text and its per-UTF-16-unit advances, and the expected text and
    // advances. An empty advances list means none were given, and none are expected back. The
    // before and after texts are the neighbouring runs; only their letters next to the edges
    // affect joining.
    struct Case {
        const char* what;
        std::u32string text;
        std::vector<double> advances;
        std::u32string joined;
        std::vector<double> joinedAdvances;
        std::u32string before = {}, after = {};
    };
    const Case cases[] = {
        {"a letter alone keeps its own character", U"\u0628", {9}, U"\u0628", {9}},
        {"initial and final", U"\u0628\u0628", {7, 9}, U"\uFE91\uFE90", {7, 9}},
        {"medial", U"\u0628\u0628\u0628", {}, U"\uFE91\uFE92\uFE90", {}},
        {"alef joins only the letter before it",
         U"\u0628\u0627\u0628",
         {},
         U"\uFE91\uFE8E\u0628",
         {}},
        {"dal and reh join only the letter before them",
         U"\u0628\u062F\u0631",
         {},
         U"\uFE91\uFEAA\u0631",
         {}},
        {"hamza joins nothing", U"\u0628\u0621\u0628", {}, U"\u0628\u0621\u0628", {}},
        {"a space ends the word", U"\u0628 \u0628", {}, U"\u0628 \u0628", {}},
        {"Latin letters join nothing", U"\u0628a\u0628", {}, U"\u0628a\u0628", {}},
        {"a mark between letters is passed over",
         U"\u0628\u0650\u0628",
         {7, 0, 9},
         U"\uFE91\u0650\uFE90",
         {7, 0, 9}},
        {"tatweel joins both ways", U"\u0640\u0628\u0640", {}, U"\u0640\uFE92\u0640", {}},
        {"alef maksura starts a word", U"\u0649\u0628", {}, U"\uFBE8\uFE90", {}},
        {"a Persian letter", U"\u067E\u06CC", {}, U"\uFB58\uFBFD", {}},
        {"lam-alef alone: one ligature with both advances",
         U"\u0644\u0627",
         {13, 7},
         U"\uFEFB",
         {20}},
        {"lam-alef after a joining letter: the final ligature",
         U"\u0633\u0644\u0627\u0645",
         {9, 14, 0, 15},
         U"\uFEB3\uFEFC\u0645",
         {9, 14, 15}},
        {"lam, mark, alef: the ligature keeps its mark",
         U"\u0644\u064E\u0627",
         {13, 0, 7},
         U"\uFEFB\u064E",
         {20, 0}},
        {"lam before alef with hamza below", U"\u0644\u0625", {}, U"\uFEF9", {}},
        {"a letter of the run before joins", U"\u0628", {}, U"\uFE90", {}, U"\u0628"},
        {"a letter of the run after joins", U"\u0628", {}, U"\uFE91", {}, U"", U"\u0628"},
        {"both runs join, marks between passed over",
         U"\u0628",
         {},
         U"\uFE92",
         {},
         U"\u0628\u064E",
         U"\u0650\u0628"},
        {"a run before ending in alef does not join", U"\u0628", {}, U"\u0628", {}, U"\u0627"},
        {"characters beyond the BMP keep their two advances",
         U"\U0001F600\u0628\u0628",
         {3, 0, 7, 9},
         U"\U0001F600\uFE91\uFE90",
         {3, 0, 7, 9}},
        {"Hebrew stays as it is", U"\u05E9\u05DC\u05D5\u05DD", {}, U"\u05E9\u05DC\u05D5\u05DD", {}},
    };
    // SCOPED_TRACE tags any failure with the case's description.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = Utf8(c.text);
        std::vector<double> advances = c.advances;
        // The advances change with the text. In the lam-alef case {13, 7} becomes {20}, because
        // the ligature takes the sum. In "salam" {9, 14, 0, 15} becomes {9, 14, 15}, because
        // alef's 0 is folded into the ligature's 14.
        JoinArabicLetters(text, advances, Any, Utf8(c.before), Utf8(c.after));
        EXPECT_EQ(text, Utf8(c.joined));
        EXPECT_EQ(advances, c.joinedAdvances);
    }
}

// A form the font cannot draw leaves its letter as it is; the others still join.
TEST(ArabicJoining, FormsTheFontLacksKeepTheirLetter) {
    // The predicate below rejects only the medial form of beh, so the middle letter keeps its base
    // character while its neighbours still take their initial and final forms.
    std::string text = Utf8(U"\u0628\u0628\u0628");
    std::vector<double> advances;
    JoinArabicLetters(text, advances, [](uint32_t c) { return c != 0xFE92; });
    EXPECT_EQ(text, Utf8(U"\uFE91\u0628\uFE90"));

    // Without the ligature, lam and alef join as two letters.
    text = Utf8(U"\u0644\u0627");
    advances = {13, 7};
    // Only code points below 0xFEF5 count as drawable, which leaves out the lam-alef ligatures.
    // Lam then takes its initial form and alef its final form, and the advances stay one per
    // letter.
    JoinArabicLetters(text, advances, [](uint32_t c) { return c < 0xFEF5; });
    EXPECT_EQ(text, Utf8(U"\uFEDF\uFE8E"));
    EXPECT_EQ(advances, (std::vector<double>{13, 7}));

    // Nothing drawable: the text stays.
    text = Utf8(U"\u0633\u0644\u0627\u0645");
    // With no form drawable, no letter changes.
    JoinArabicLetters(text, advances, [](uint32_t) { return false; });
    EXPECT_EQ(text, Utf8(U"\u0633\u0644\u0627\u0645"));
}

// Advances that are not one per UTF-16 unit stay as given (the text says they do not
// match); a text with nothing to join stays byte for byte, bytes that are no UTF-8 too.
TEST(ArabicJoining, OtherTextsAndAdvancesStayAsGiven) {
    // Three UTF-16 units but two advances: the text is still joined into the ligature, but the
    // mismatched advances are left untouched.
    std::string text = Utf8(U"\u0644\u0627\u0628");
    std::vector<double> advances = {13, 7};
    JoinArabicLetters(text, advances, Any);
    EXPECT_EQ(text, Utf8(U"\uFEFB\u0628"));
    EXPECT_EQ(advances, (std::vector<double>{13, 7}));

    // These bytes are not valid UTF-8, so both the text and its advances come back unchanged.
    text = "AB\xFF\xD9";
    advances = {1, 2, 3, 4};
    JoinArabicLetters(text, advances, Any);
    EXPECT_EQ(text, "AB\xFF\xD9");
    EXPECT_EQ(advances, (std::vector<double>{1, 2, 3, 4}));
}

TEST(ArabicJoining, AnAlefAfterLamIsInTheirLigature) {
    // Index layout: 0 lam, 1 alef, 2 space, 3 lam, 4 fatha, 5 alef with hamza, 6 space, 7 alef, 8
    // lam, 9 space, 10 lam, 11 beh.
    const std::u32string text = U"\u0644\u0627 \u0644\u064E\u0623 \u0627\u0644 \u0644\u0628";
    std::vector<size_t> inLigature;
    // The loop includes i == text.size(), so InLamAlef is also asked about the end position, which
    // must not count.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (InLamAlef(text, i))
            inLigature.push_back(i);
    }
    // Lam-alef, lam-fatha-alef with hamza; not alef-lam nor lam-beh.
    EXPECT_EQ(inLigature, (std::vector<size_t>{1, 5}));
}

TEST(ArabicJoining, FormsOfATextAreEveryFormItsLettersMayTake) {
    using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;
    // A text with no Arabic letters yields no pairs.
    EXPECT_EQ(ArabicFormsOf("Latin \xD7\xA9"), Pairs{});
    // Beh has four forms, alef two; lam and alef together their ligatures too.
    EXPECT_EQ(ArabicFormsOf(Utf8(U"\u0628\u0627")), (Pairs{{0x0627, 0xFE8D},
                                                           {0x0627, 0xFE8E},
                                                           {0x0628, 0xFE8F},
                                                           {0x0628, 0xFE90},
                                                           {0x0628, 0xFE91},
                                                           {0x0628, 0xFE92}}));
    // The alef and lam here are separated by a space, yet lam's ligature forms are listed. The
    // ligatures depend on both letters being in the text, not on their being adjacent.
    EXPECT_EQ(ArabicFormsOf(Utf8(U"\u0627 \u0644")), (Pairs{{0x0627, 0xFE8D},
                                                            {0x0627, 0xFE8E},
                                                            {0x0644, 0xFEDD},
                                                            {0x0644, 0xFEDE},
                                                            {0x0644, 0xFEDF},
                                                            {0x0644, 0xFEE0},
                                                            {0x0644, 0xFEFB},
                                                            {0x0644, 0xFEFC}}));
    // Alef joins only to the letter before it, so it has no initial form. A Latin letter has no
    // forms at all. In both cases the lookup returns 0.
    EXPECT_EQ(ArabicFormOf(0x0627, JoiningForm::Initial), 0u);
    EXPECT_EQ(ArabicFormOf(0x0041, JoiningForm::Final), 0u);
}

}  // namespace
}  // namespace lv
