/*
 * Carves a shape's text frame into ranges over the snapshot's paragraph and run records, counting
 * UTF-16 units from 1 across the whole frame. A range is a list of pieces, each a paragraph and a
 * span of its runs. Paragraphs, Lines and Runs regroup those pieces through Select, while Words
 * and Characters cut a character span with Span, which also finds the runs it touches. Text, Start
 * and Length read the span when one is set and the pieces otherwise, every selection applies
 * Selection's defaults, and only the Text setter reaches the live document.
 */
#include "office/TextRange.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/Utf8.h"

namespace lv::office {

namespace {

// The items [first, last] (from 1) that a selection takes of count items, by the object
// model's rules: without start and length, all of them; with a start alone, that one item;
// with a length alone, from the first; a start past the end starts at the last item.
// first > last: nothing (only when there are no items).
std::pair<int32_t, int32_t> Selection(int32_t count, int32_t start, int32_t length) {
    if (start < 1 && length < 0)
        return {1, count};
    // max(count, 1) keeps first at 1 when there are no items, so the result is the empty {1, 0}.
    // Example: count 5, start 7 and no length give first 5, length 1, so {5, 5}.
    const int32_t first = start < 1 ? 1 : std::min(start, std::max(count, 1));
    if (length < 0)
        length = 1;
    // The sum is taken in 64 bits so a huge length cannot overflow before the clamp to count;
    // count 5, start 2, length 3 gives {2, 4}.
    const int32_t last =
        static_cast<int32_t>(std::min<int64_t>(count, int64_t{first} + length - 1));
    return {first, last};
}

// The loop has no step of its own, so it relies on NextCodePoint to move i past each sequence.
// Code points above U+FFFF become two units, e.g. U+1F600 becomes 0xD83D 0xDE00, so they count as
// two characters.
std::u16string ToUnits(std::string_view text) {
    std::u16string units;
    for (size_t i = 0; i < text.size();) {
        const uint32_t code = NextCodePoint(text, i);
        if (code >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(code);
        }
    }
    return units;
}

std::string FromUnits(std::u16string_view units) {
    std::string text;
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t code = units[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;  // half a pair, cut by the range
        }
        AppendUtf8(text, code);
    }
    return text;
}

// These characters end a word and are then taken into it as trailing space; \r is one of them, so
// a paragraph end belongs to the word before it.
bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x0B || c == 0xA0 ||
           c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
}

// Punctuation that makes a word of its own: ASCII's, the general punctuation block's,
// CJK and full-width marks, and the Arabic and Hebrew ones.
bool IsPunctuation(char16_t c) {
    // In ASCII this is every printable sign that is not a letter or digit, apostrophe and hyphen
    // included, so "don't" yields the words "don", "'" and "t".
    if (c < 0x80)
        return (c >= u'!' && c <= u'/') || (c >= u':' && c <= u'@') || (c >= u'[' && c <= u'`') ||
               (c >= u'{' && c <= u'~');
    return (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) ||
           (c >= 0x3001 && c <= 0x3003) || (c >= 0x3008 && c <= 0x3011) ||
           (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) || c == 0x060C ||
           c == 0x061B || c == 0x061F || c == 0x06D4 || c == 0x05BE || c == 0x05C0 || c == 0x05C3;
}

// These default records serve ranges with no runs or no paragraphs, so Font and ParagraphFormat
// still get a valid pointer.
const snapshot::FontRecord& DefaultFont() {
    static const snapshot::FontRecord font;
    return font;
}

const snapshot::ParagraphFormatRecord& DefaultFormat() {
    static const snapshot::ParagraphFormatRecord format;
    return format;
}

bool CoversParagraph(const TextRange::Piece& piece, const snapshot::ParagraphRecord& paragraph) {
    return piece.firstRun == 0 && piece.lastRun == static_cast<int32_t>(paragraph.runs.size()) - 1;
}

}  // namespace

TextRange::TextRange(ModelPtr model, const snapshot::ShapeRecord* shape, Unit unit,
                     std::vector<Piece> pieces)
    : model_(std::move(model)), shape_(shape), unit_(unit), pieces_(std::move(pieces)) {
    // The font of a range: its first run's, with the flags that differ among its runs
    // answered as mixed (-2).
    auto runs = RunRecords();
    // Only bold, italic and underline are merged; every other font field is the first run's. The
    // record is this range's own copy, so marking -2 leaves the snapshot's runs untouched.
    mixedFont_ =
        std::make_shared<snapshot::FontRecord>(runs.empty() ? DefaultFont() : runs.front()->font);
    for (const auto* run : runs) {
        if (run->font.bold != mixedFont_->bold)
            mixedFont_->bold = -2;
        if (run->font.italic != mixedFont_->italic)
            mixedFont_->italic = -2;
        if (run->font.underline != mixedFont_->underline)
            mixedFont_->underline = -2;
    }
}

const snapshot::ParagraphRecord& TextRange::Para(int32_t index) const {
    return shape_->textFrame.paragraphs[static_cast<size_t>(index)];
}

// Word ranges rescan their text on each call; Paragraph, Line and Run ranges count the items
// Select chose.
int32_t TextRange::Count() const {
    if (unit_ == Unit::Character)
        return spanLength_;
    if (unit_ == Unit::Word)
        return static_cast<int32_t>(WordSpans().size());
    return unit_ == Unit::Whole ? 1 : static_cast<int32_t>(pieces_.size());
}

// There is no \r after the last paragraph, so position p (from 1) is units[p - 1]; WordSpans and
// Span compare this numbering with paragraph and run starts. Paragraphs "ab" and "cd" give
// "ab\rcd".
std::u16string TextRange::FrameUnits() const {
    std::u16string units;
    const auto& paragraphs = shape_->textFrame.paragraphs;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            units += u'\r';
        units += ToUnits(paragraphs[i].text);
    }
    return units;
}

std::vector<std::pair<int32_t, int32_t>> TextRange::WordSpans() const {
    const std::u16string units = FrameUnits();
    // Words are cut at the range's end, so a range ending mid-word gives a shortened last word;
    // the clamp keeps at() inside the string.
    const int32_t end =
        std::min<int32_t>(Start() + Length(), static_cast<int32_t>(units.size()) + 1);
    auto at = [&units](int32_t position) { return units[static_cast<size_t>(position - 1)]; };
    std::vector<std::pair<int32_t, int32_t>> words;
    // Scanning "Hi, you" from 1 gives (1, 2) "Hi", (3, 2) ", " and (5, 3) "you". Leading spaces
    // form a word of spaces alone, because the letter loop then takes nothing.
    for (int32_t i = std::max(Start(), 1); i < end;) {
        const int32_t first = i;
        if (IsPunctuation(at(i))) {
            ++i;
        } else {
            while (i < end && !IsSpace(at(i)) && !IsPunctuation(at(i)))
                ++i;
        }
        while (i < end && IsSpace(at(i)))
            ++i;
        words.emplace_back(first, i - first);
    }
    return words;
}

// A paragraph whose characters or \r overlap [start, start + length) becomes a piece holding the
// runs that overlap; a paragraph touched only at its \r gets no runs. With "ab" and "cd" starting
// at 1 and 4, Span(3, 2) gives a run-less piece plus the "cd" run, and Text reads "\rc".
TextRange TextRange::Span(Unit unit, int32_t start, int32_t length) const {
    std::vector<Piece> pieces;
    const int64_t end = int64_t{start} + length;
    const auto& paragraphs = shape_->textFrame.paragraphs;
    for (size_t p = 0; p < paragraphs.size() && length > 0; ++p) {
        const auto& paragraph = paragraphs[p];
        // A paragraph's characters and its end.
        if (paragraph.start >= end || int64_t{paragraph.start} + paragraph.length + 1 <= start)
            continue;
        Piece piece{static_cast<int32_t>(p), 0, -1};
        bool found = false;
        for (size_t r = 0; r < paragraph.runs.size(); ++r) {
            const auto& run = paragraph.runs[r];
            if (run.start >= end || int64_t{run.start} + run.length <= start)
                continue;
            if (!found)
                piece.firstRun = static_cast<int32_t>(r);
            piece.lastRun = static_cast<int32_t>(r);
            found = true;
        }
        pieces.push_back(piece);
    }
    // The span fields, set after construction, take over Text, Start, Length and Count; the merged
    // font has already been taken from the whole runs.
    TextRange range(model_, shape_, unit, std::move(pieces));
    range.spanStart_ = start;
    range.spanLength_ = length;
    return range;
}

TextRange TextRange::Characters(int32_t start, int32_t length) const {
    const int32_t count = Length();
    const auto [first, last] = Selection(count, start, length);
    if (first > last)
        return Span(Unit::Character, Start() + count, 0);
    // On a range starting at 5, Characters(3, 4) selects items 3 to 6, which is Span(7, 4).
    return Span(Unit::Character, Start() + first - 1, last - first + 1);
}

TextRange TextRange::Words(int32_t start, int32_t length) const {
    const auto words = WordSpans();
    const int32_t count = static_cast<int32_t>(words.size());
    const auto [first, last] = Selection(count, start, length);
    if (first > last)
        return Span(Unit::Word, Start() + Length(), 0);
    const auto& from = words[static_cast<size_t>(first - 1)];
    const auto& to = words[static_cast<size_t>(last - 1)];
    // The span runs from the first chosen word's start to the last one's end, trailing spaces
    // included; on the "Hi, you" words, Words(1, 2) spans (1, 4), which is "Hi, ".
    return Span(Unit::Word, from.first, to.first + to.second - from.first);
}

// Only the pieces' runs carry over, not the span. Paragraphs, lines or runs taken of a word or
// character range therefore hold the whole runs its characters lie in.
TextRange TextRange::Select(Unit unit, int32_t start, int32_t length) const {
    std::vector<Piece> items;
    for (const Piece& piece : pieces_) {
        const auto& paragraph = Para(piece.paragraph);
        if (unit == Unit::Paragraph) {
            // Pieces of one paragraph that arrive one by one, as from a Runs or Lines range, merge
            // back into a single item.
            if (!items.empty() && items.back().paragraph == piece.paragraph) {
                items.back().lastRun = piece.lastRun;
            } else {
                items.push_back(piece);
            }
        } else if (unit == Unit::Run) {
            // A run-less piece adds nothing here, so empty paragraphs have no runs to select.
            for (int32_t run = piece.firstRun; run <= piece.lastRun; ++run)
                items.push_back({piece.paragraph, run, run});
        } else if (piece.lastRun < piece.firstRun) {
            items.push_back(piece);  // an empty paragraph is one empty line
        } else {
            for (int32_t run = piece.firstRun; run <= piece.lastRun; ++run) {
                const int32_t line = paragraph.runs[static_cast<size_t>(run)].line;
                if (!items.empty() && items.back().paragraph == piece.paragraph &&
                    items.back().lastRun == run - 1 &&
                    paragraph.runs[static_cast<size_t>(run - 1)].line == line) {
                    items.back().lastRun = run;
                } else {
                    items.push_back({piece.paragraph, run, run});
                }
            }
        }
    }
    // The object model's defaults: from the first item, and to the last.
    const int32_t count = static_cast<int32_t>(items.size());
    const auto [first, last] = Selection(count, start, length);
    std::vector<Piece> chosen;
    for (int32_t i = first; i <= last; ++i)
        chosen.push_back(items[static_cast<size_t>(i - 1)]);
    return TextRange(model_, shape_, unit, std::move(chosen));
}

TextRange TextRange::Paragraphs(int32_t start, int32_t length) const {
    return Select(Unit::Paragraph, start, length);
}

TextRange TextRange::Lines(int32_t start, int32_t length) const {
    return Select(Unit::Line, start, length);
}

TextRange TextRange::Runs(int32_t start, int32_t length) const {
    return Select(Unit::Run, start, length);
}

std::string TextRange::Text() const {
    if (spanLength_ >= 0) {
        const std::u16string units = FrameUnits();
        // The clamp makes a span starting past the text give an empty string, since substr throws
        // when its position exceeds the size.
        const size_t from =
            std::min(units.size(), static_cast<size_t>(std::max(spanStart_, 1) - 1));
        return FromUnits(std::u16string_view(units).substr(from, static_cast<size_t>(spanLength_)));
    }
    std::string text;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& piece = pieces_[i];
        const auto& paragraph = Para(piece.paragraph);
        if (i > 0 && pieces_[i - 1].paragraph != piece.paragraph)
            text += '\r';
        if (CoversParagraph(piece, paragraph) || piece.lastRun < piece.firstRun) {
            text += paragraph.text;
        } else {
            for (int32_t run = piece.firstRun; run <= piece.lastRun; ++run)
                text += paragraph.runs[static_cast<size_t>(run)].text;
        }
    }
    return text;
}

void TextRange::Text(const std::string& text) const {
    // Without a live document the edit has nowhere to go. Start and Length give the live call the
    // UTF-16 span to replace.
    if (!model_->live) {
        throw AutomationError(ErrorCode::Failed, "cannot change the text of a shape in " +
                                                     model_->fileName +
                                                     ": the presentation is closed");
    }
    model_->live->SetText(*shape_, Start(), Length(), text);
}

int32_t TextRange::Start() const {
    if (spanLength_ >= 0)
        return spanStart_;
    if (pieces_.empty())
        return 1;
    const Piece& piece = pieces_.front();
    const auto& paragraph = Para(piece.paragraph);
    // A range starting at its paragraph's first run, or holding no runs, starts where the
    // paragraph does; otherwise it starts at its first run.
    if (piece.firstRun == 0 || piece.lastRun < piece.firstRun)
        return paragraph.start;
    return paragraph.runs[static_cast<size_t>(piece.firstRun)].start;
}

int32_t TextRange::Length() const {
    if (spanLength_ >= 0)
        return spanLength_;
    if (pieces_.empty())
        return 0;
    const Piece& piece = pieces_.back();
    const auto& paragraph = Para(piece.paragraph);
    // The end leaves out the paragraph's \r. Paragraphs "ab" and "cd" starting at 1 and 4 read 6 -
    // 1 = 5, with the \r between them counted.
    int32_t end = paragraph.start + paragraph.length;
    if (piece.lastRun >= piece.firstRun && !CoversParagraph(piece, paragraph)) {
        const auto& run = paragraph.runs[static_cast<size_t>(piece.lastRun)];
        end = run.start + run.length;
    }
    return end - Start();
}

int32_t TextRange::IndentLevel() const {
    return pieces_.empty() ? 1 : Para(pieces_.front().paragraph).indentLevel;
}

Font TextRange::Font() const {
    // The font object keeps the range's merged font alive beside the model.
    struct Holder {
        ModelPtr model;
        std::shared_ptr<snapshot::FontRecord> font;
    };
    auto holder = std::make_shared<Holder>(Holder{model_, mixedFont_});
    // The aliasing constructor shares the Holder's ownership while pointing at the model. The Font
    // therefore keeps both the model and this range's merged font alive after the range is gone.
    return {ModelPtr(holder, holder->model.get()), mixedFont_.get()};
}

ParagraphFormat TextRange::ParagraphFormat() const {
    if (pieces_.empty())
        return {model_, &DefaultFormat()};
    return {model_, &Para(pieces_.front().paragraph).format};
}

std::vector<const snapshot::RunRecord*> TextRange::RunRecords() const {
    std::vector<const snapshot::RunRecord*> runs;
    for (const Piece& piece : pieces_) {
        const auto& paragraph = Para(piece.paragraph);
        for (int32_t run = piece.firstRun; run <= piece.lastRun; ++run)
            runs.push_back(&paragraph.runs[static_cast<size_t>(run)]);
    }
    return runs;
}

int32_t TextRange::LanguageID() const {
    int32_t id = 0;
    bool first = true;
    for (const auto* run : RunRecords()) {
        if (first)
            id = run->languageId;
        else if (run->languageId != id)
            return -2;  // msoLanguageIDMixed
        first = false;
    }
    // Any disagreement returns -2 at once; first still being true means the range had no runs.
    return first ? 1033 : id;
}

const snapshot::ParagraphRecord* TextRange::FirstParagraphRecord() const {
    return pieces_.empty() ? nullptr : &Para(pieces_.front().paragraph);
}

// Runs with neither width nor height above 0 are skipped as not laid out. With none left the box
// stays all zeros, so every Bound value reads 0.
TextRange::Box TextRange::Bounds() const {
    Box box{0, 0, 0, 0, true};
    for (const auto* run : RunRecords()) {
        if (run->boundWidth <= 0 && run->boundHeight <= 0)
            continue;
        float left = run->boundLeft;
        float right = run->boundLeft + run->boundWidth;
        const float bottom = run->boundTop + run->boundHeight;
        // Words and characters: the part of an unrotated run they cover, by its advances.
        const int32_t from = std::max(spanStart_, run->start) - run->start;
        const int32_t to =
            std::min(spanStart_ + spanLength_, run->start + run->length) - run->start;
        if (spanLength_ >= 0 && run->angle == 0 && from < to &&
            static_cast<size_t>(to) <= run->advances.size()) {
            // Advances before from move left; from there on they extend right. For left 10,
            // advances 5, 6, 7, from 1 and to 3, left becomes 15 and right 28. Rotated runs, and
            // runs with too few advances, keep their full width.
            for (int32_t i = 0; i < to; ++i) {
                const float advance = run->advances[static_cast<size_t>(i)];
                if (i < from)
                    left += advance;
                else
                    right = (i == from ? left : right) + advance;
            }
        }
        if (box.empty) {
            box = {left, run->boundTop, right, bottom, false};
        } else {
            box.left = std::min(box.left, left);
            box.top = std::min(box.top, run->boundTop);
            box.right = std::max(box.right, right);
            box.bottom = std::max(box.bottom, bottom);
        }
    }
    return box;
}

float TextRange::BoundLeft() const {
    return Bounds().left;
}
float TextRange::BoundTop() const {
    return Bounds().top;
}
float TextRange::BoundWidth() const {
    Box box = Bounds();
    return box.right - box.left;
}
float TextRange::BoundHeight() const {
    Box box = Bounds();
    return box.bottom - box.top;
}

}  // namespace lv::office
