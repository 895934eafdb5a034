#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Arabic letters join their neighbours: each is drawn in the form its place in the word
// asks for (isolated, final, initial, medial), and lam followed by alef is drawn as one
// ligature. Fonts that carry these forms give each its own character in the Arabic
// presentation forms (U+FB50-FDFF, U+FE70-FEFF), the glyphs an office's text shaping
// draws too; a text whose letters are turned into them draws joined with nothing but a
// character-to-glyph map.
//
// Joining follows the letters' joining types: dual-joining letters (beh, seen, lam, ...)
// join on both sides, right-joining ones (alef, dal, reh, waw, ...) only to the letter
// before them, non-joining characters (spaces, Latin, hamza) to neither; marks (harakat)
// are skipped over, and tatweel and the zero-width joiner join both ways.

namespace lv {

enum class JoiningForm { Isolated, Final, Initial, Medial };

// The presentation-form character of `letter` in `form`, or 0 when the letter has no
// such character (or is no Arabic letter).
uint32_t ArabicFormOf(uint32_t letter, JoiningForm form);

// The form each character of `text` takes in its word, in the text's order (characters
// that do not join are Isolated). `before` and `after` are the characters drawn next to
// the text on its line (another run of the same word), which join with it; they may be
// empty.
std::vector<JoiningForm> ArabicJoiningForms(const std::u32string& text,
                                            const std::u32string& before = {},
                                            const std::u32string& after = {});

// Whether text[i] is an alef that the lam before it (marks between them passed over)
// takes into their ligature: the office gives the ligature's advance to the lam, none to
// the alef.
bool InLamAlef(const std::u32string& text, size_t i);

// Turns the Arabic letters of the UTF-8 `text` into their joined forms, in the text's
// order: lam with the alef after it becomes their ligature, each other letter the form
// its place asks for. Only characters `drawable` accepts are used; a letter whose form
// is not drawable keeps its own character (and a lam whose ligature is not, joins its
// alef as two letters). `advances` (one per UTF-16 unit of the text) follow the
// characters: a ligature takes the sum of its two letters'; a list of another length is
// left as it is. `before` and `after` are the texts drawn next to this one on its line.
void JoinArabicLetters(std::string& text, std::vector<double>& advances,
                       const std::function<bool(uint32_t)>& drawable, std::string_view before = {},
                       std::string_view after = {});

// Every presentation form the Arabic letters of `text` may take, whatever their
// neighbours (ligatures for each lam-alef pair whose letters the text holds), each with
// the letter it draws: what a font needs beside the letters to draw the text joined.
std::vector<std::pair<uint32_t, uint32_t>> ArabicFormsOf(std::string_view text);

}  // namespace lv
