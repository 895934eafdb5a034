#pragma once

#include <string>
#include <vector>

#include "office/Font.h"
#include "office/ParagraphFormat.h"

namespace lv::office {

// A stretch of a text frame's text: the whole text, or some of its paragraphs, laid-out
// lines, runs, words or characters. Paragraphs are separated by "\r" in Text, as in the
// object model. Start and Length count UTF-16 units from 1, as the object model does.
// Every selection (Paragraphs, Words, ...) counts from 1 within the range it is taken
// of, as the object model selects: no start and no length take all items, a start alone
// takes one item, a length alone starts at the first, and a start past the end starts at
// the last item.
class TextRange {
public:
    // The pieces a range is made of: a paragraph and a span of its runs.
    struct Piece {
        int32_t paragraph = 0;
        int32_t firstRun = 0, lastRun = -1;  // inclusive; lastRun < firstRun: no runs
    };
    enum class Unit { Whole, Paragraph, Line, Run, Word, Character };

    TextRange(ModelPtr model, const snapshot::ShapeRecord* shape, Unit unit,
              std::vector<Piece> pieces);

    // The number of paragraphs, lines, runs, words or characters this range was taken as
    // (1 for a whole text or a single paragraph, line or run).
    int32_t Count() const;
    TextRange Paragraphs(int32_t start = -1, int32_t length = -1) const;
    TextRange Lines(int32_t start = -1, int32_t length = -1) const;
    TextRange Runs(int32_t start = -1, int32_t length = -1) const;
    // A word is a stretch of letters, digits and other signs with the spaces (and the
    // paragraph end) after it; a punctuation mark is a word of its own, with its spaces.
    TextRange Words(int32_t start = -1, int32_t length = -1) const;
    // Characters are UTF-16 units; a paragraph end is one character ("\r").
    TextRange Characters(int32_t start = -1, int32_t length = -1) const;

    std::string Text() const;
    // Replaces the range's characters in the open document, never in the file (a live call).
    void Text(const std::string& text) const;
    int32_t Start() const;
    int32_t Length() const;
    int32_t IndentLevel() const;
    // The Windows language id of the range's runs (the locale of the script each is
    // written in); -2 (msoLanguageIDMixed) when they differ, 1033 for a range of no runs.
    int32_t LanguageID() const;

    office::Font Font() const;
    office::ParagraphFormat ParagraphFormat() const;

    // The box of the range's runs as laid out, in points (0 when no layout was taken).
    float BoundLeft() const;
    float BoundTop() const;
    float BoundWidth() const;
    float BoundHeight() const;

    // Beyond the object model: the runs of the range, for their URL and box.
    std::vector<const snapshot::RunRecord*> RunRecords() const;
    // Beyond the object model: the range's first paragraph (its bullet or number as laid
    // out); null for an empty range.
    const snapshot::ParagraphRecord* FirstParagraphRecord() const;

private:
    const snapshot::ParagraphRecord& Para(int32_t index) const;
    TextRange Select(Unit unit, int32_t start, int32_t length) const;
    // A stretch of the frame's characters (from 1, frame-wide) as a range of `unit`.
    TextRange Span(Unit unit, int32_t start, int32_t length) const;
    // The frame's whole text in UTF-16 units, paragraphs ended by "\r".
    std::u16string FrameUnits() const;
    // The words of this range: each one's start (frame-wide, from 1) and length.
    std::vector<std::pair<int32_t, int32_t>> WordSpans() const;
    struct Box {
        float left, top, right, bottom;
        bool empty;
    };
    Box Bounds() const;

    ModelPtr model_;
    const snapshot::ShapeRecord* shape_;
    Unit unit_;
    std::vector<Piece> pieces_;
    // For words and characters: the characters the range holds (frame-wide, from 1); the
    // pieces then hold the runs those characters lie in. spanLength_ < 0: no span.
    int32_t spanStart_ = 1, spanLength_ = -1;
    std::shared_ptr<snapshot::FontRecord> mixedFont_;
};

}  // namespace lv::office
