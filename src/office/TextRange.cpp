#include "office/TextRange.h"

#include <algorithm>

namespace lv::office {

namespace {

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

int32_t TextRange::Count() const {
    return unit_ == Unit::Whole ? 1 : static_cast<int32_t>(pieces_.size());
}

TextRange TextRange::Select(Unit unit, int32_t start, int32_t length) const {
    std::vector<Piece> items;
    for (const Piece& piece : pieces_) {
        const auto& paragraph = Para(piece.paragraph);
        if (unit == Unit::Paragraph) {
            if (!items.empty() && items.back().paragraph == piece.paragraph) {
                items.back().lastRun = piece.lastRun;
            } else {
                items.push_back(piece);
            }
        } else if (unit == Unit::Run) {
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
    const int32_t first = start < 1 ? 1 : start;
    const int32_t last = length < 0 ? count : std::min<int64_t>(count, int64_t{first} + length - 1);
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
    if (!model_->live) {
        throw AutomationError(ErrorCode::Failed, "cannot change the text of a shape in " +
                                                     model_->fileName +
                                                     ": the presentation is closed");
    }
    model_->live->SetText(*shape_, Start(), Length(), text);
}

int32_t TextRange::Start() const {
    if (pieces_.empty())
        return 1;
    const Piece& piece = pieces_.front();
    const auto& paragraph = Para(piece.paragraph);
    if (piece.firstRun == 0 || piece.lastRun < piece.firstRun)
        return paragraph.start;
    return paragraph.runs[static_cast<size_t>(piece.firstRun)].start;
}

int32_t TextRange::Length() const {
    if (pieces_.empty())
        return 0;
    const Piece& piece = pieces_.back();
    const auto& paragraph = Para(piece.paragraph);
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

const snapshot::ParagraphRecord* TextRange::FirstParagraphRecord() const {
    return pieces_.empty() ? nullptr : &Para(pieces_.front().paragraph);
}

TextRange::Box TextRange::Bounds() const {
    Box box{0, 0, 0, 0, true};
    for (const auto* run : RunRecords()) {
        if (run->boundWidth <= 0 && run->boundHeight <= 0)
            continue;
        const float right = run->boundLeft + run->boundWidth;
        const float bottom = run->boundTop + run->boundHeight;
        if (box.empty) {
            box = {run->boundLeft, run->boundTop, right, bottom, false};
        } else {
            box.left = std::min(box.left, run->boundLeft);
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
