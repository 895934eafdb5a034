#include "office/libreoffice/reader/DrawnText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "office/snapshot/ShapeKinds.h"
#include "platform/ArabicJoining.h"
#include "platform/Utf8.h"

namespace lv::office::reader {

namespace {

constexpr double kPoints = 72.0 / 2540.0;  // 1/100 mm to points
constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kBoldWeight = 600;  // a font this heavy or heavier is drawn bold

// A character as compared between drawing and text: a no-break space as a space, upper
// case folded (the office draws case-mapped text). Symbol codes (U+F0xx) stay as they are:
// a Wingdings bullet U+F06C is no "l".
char16_t Fold(char16_t c) {
    if (c == 0xA0)
        return u' ';
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x391 && c <= 0x3A9) || (c >= 0x410 && c <= 0x42F))
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 0x50);
    return c;
}

// Characters of the text the office may leave undrawn (breaks, tabs, soft hyphens,
// spaces at a line's end).
bool Undrawn(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\t' || c == 0xAD || c == 0x200B || c == 0x2028 ||
           c == 0x2029 || c == u' ' || c == 0xA0;
}

// Characters the office may draw that the text does not hold (a hyphen at a break).
bool Added(char16_t c) {
    return c == u' ' || c == 0xA0 || c == u'-' || c == 0x2010 || c == 0x2011 || c == u'\t';
}

bool Blank(const std::u16string& text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return Undrawn(c); });
}

// A paragraph as the matching sees it.
struct Unit {
    snapshot::ShapeRecord* shape = nullptr;
    size_t paragraph = 0;
    std::u16string text;
    std::vector<int> runOf;   // per character: the run it belongs to
    std::vector<char> field;  // per character: whether its run shows a text field
};

// A record matched to a stretch of a paragraph; map: per drawn character, the text
// position it draws, or -1.
struct Match {
    size_t start = 0, end = 0;
    std::vector<int> map;
};

std::optional<Match> Align(const Unit& unit, size_t from, const std::u16string& drawn) {
    const std::u16string& text = unit.text;
    Match match;
    match.map.assign(drawn.size(), -1);
    size_t i = 0, j = from, matched = 0;
    while (i < drawn.size()) {
        if (j < text.size() && Fold(drawn[i]) == Fold(text[j])) {
            if (matched == 0)
                match.start = j;
            match.map[i++] = static_cast<int>(j++);
            ++matched;
        } else if (j < text.size() && Undrawn(text[j])) {
            ++j;
        } else if (Added(drawn[i])) {
            ++i;
        } else {
            return std::nullopt;
        }
    }
    if (matched == 0)
        return std::nullopt;
    match.end = j;
    return match;
}

// A field draws its own value (a slide number, a date), which the text need not hold:
// a record drawn where a field starts is the field's.
std::optional<Match> AlignField(const Unit& unit, size_t from, const std::u16string& drawn) {
    size_t j = from;
    while (j < unit.text.size() && !unit.field[j] && Undrawn(unit.text[j]))
        ++j;
    if (j >= unit.text.size() || !unit.field[j] || Blank(drawn))
        return std::nullopt;
    size_t end = j;
    while (end < unit.text.size() && unit.field[end] && unit.runOf[end] == unit.runOf[j])
        ++end;
    Match match;
    match.start = j;
    match.end = end;
    match.map.assign(drawn.size(), -1);
    for (size_t i = 0; i < drawn.size() && j + i < end; ++i)
        match.map[i] = static_cast<int>(j + i);
    return match;
}

// Positions along and across a record's baseline (y grows downwards, the angle turns
// counter-clockwise).
double Along(const emf::TextRecord& r, double angle) {
    const double a = angle * kPi / 180.0;
    return r.x * std::cos(a) - r.y * std::sin(a);
}
double Across(const emf::TextRecord& r, double angle) {
    const double a = angle * kPi / 180.0;
    return r.x * std::sin(a) + r.y * std::cos(a);
}

double Sum(const std::vector<double>& values, size_t count) {
    double sum = 0;
    for (size_t i = 0; i < count && i < values.size(); ++i)
        sum += values[i];
    return sum;
}

// A record drawn before a paragraph's first line is its label when it ends left of the
// line's start, no further than a wide hanging indent, near its baseline.
bool LabelBeside(const emf::TextRecord& label, const emf::TextRecord& line) {
    const double height = std::max(label.height, line.height);
    const double width =
        Sum(label.advances, label.text.empty() ? 0 : label.text.size() - 1);  // last is wrong
    const double gap = Along(line, line.angle) - Along(label, line.angle) - width;
    return gap >= -0.25 * height && gap <= 10 * height &&
           std::fabs(Across(label, line.angle) - Across(line, line.angle)) <= 1.5 * height;
}

// Whether a record may belong to a shape other than the one being drawn: its origin lies in
// the shape's box (turned as the shape is), widened by half the box and two lines each
// way, as text overflowing its box still starts near it. Without this, a stray record (a
// character of text drawn where no paragraph expects it) would pass over every paragraph
// up to the next one that starts with the same letter.
bool NearShape(const emf::TextRecord& record, const snapshot::ShapeRecord& shape) {
    const double a = shape.rotation * kPi / 180.0;
    const double halfWidth =
        (std::fabs(shape.width * std::cos(a)) + std::fabs(shape.height * std::sin(a))) / 2;
    const double halfHeight =
        (std::fabs(shape.width * std::sin(a)) + std::fabs(shape.height * std::cos(a))) / 2;
    const double centreX = shape.left + shape.width / 2, centreY = shape.top + shape.height / 2;
    const double line = 2 * record.height * kPoints;
    return std::fabs(record.x * kPoints - centreX) <= 1.5 * halfWidth + line &&
           std::fabs(record.y * kPoints - centreY) <= 1.5 * halfHeight + line;
}

void CollectUnits(std::vector<snapshot::ShapeRecord>& shapes, std::vector<Unit>& units) {
    for (auto& shape : shapes) {
        CollectUnits(shape.groupItems, units);
        if (shape.hasTextFrame == 0)
            continue;
        auto& paragraphs = shape.textFrame.paragraphs;
        for (size_t p = 0; p < paragraphs.size(); ++p) {
            const auto& paragraph = paragraphs[p];
            Unit unit;
            unit.shape = &shape;
            unit.paragraph = p;
            unit.text = ToUtf16(paragraph.text);
            unit.runOf.assign(unit.text.size(), -1);
            unit.field.assign(unit.text.size(), 0);
            for (size_t r = 0; r < paragraph.runs.size(); ++r) {
                const auto& run = paragraph.runs[r];
                const int64_t first = int64_t{run.start} - paragraph.start;
                for (int64_t j = std::max<int64_t>(first, 0);
                     j < first + run.length && j < static_cast<int64_t>(unit.text.size()); ++j) {
                    unit.runOf[static_cast<size_t>(j)] = static_cast<int>(r);
                    unit.field[static_cast<size_t>(j)] = run.field != 0;
                }
            }
            // Characters outside every run (there should be none) go with their neighbour.
            for (size_t j = 0; j < unit.runOf.size(); ++j) {
                if (unit.runOf[j] < 0)
                    unit.runOf[j] = j > 0 ? unit.runOf[j - 1] : 0;
            }
            units.push_back(std::move(unit));
        }
    }
}

struct Item {
    size_t record = 0;
    Match match;
    int line = 0;
    double width = 0;  // the record's drawn width, its last advance mended
    // Where a right-to-left record's characters drawn from its left end stop: before the
    // spaces that end its line, which the office hangs past the line's right end.
    double rightToLeftEnd = 0;
};

// The character of OpenSymbol the office draws for a bullet's symbol code in Wingdings or
// Monotype Sorts: the office recodes these fonts into OpenSymbol's own private
// characters, whose pictures sit where the original font has them (the round Wingdings
// bullet U+F06C as U+E437, higher on the line than OpenSymbol's U+25CF); 0 for a face or
// code not known here.
char16_t RecodedInOpenSymbol(const std::string& face, char16_t c) {
    static const std::map<char16_t, char16_t> wingdings = {
        {0xF06C, 0xE437}, {0xF06E, 0xE439}, {0xF06F, 0xE43A}, {0xF071, 0xE43C}, {0xF075, 0xE440},
        {0xF076, 0xE441}, {0xF09F, 0xE467}, {0xF0A7, 0xE46F}, {0xF0A8, 0xE470}, {0xF0D8, 0xE49E},
        {0xF0E0, 0xE4A6}, {0xF0E8, 0xE4AE}, {0xF0F0, 0xE4B6}, {0xF0FB, 0xE4C1}, {0xF0FC, 0xE4C2},
    };
    static const std::map<char16_t, char16_t> monotypeSorts = {
        {0xF033, 0xE209}, {0xF034, 0xE20A}, {0xF06C, 0xE226}, {0xF06D, 0xE227},
        {0xF06E, 0xE228}, {0xF06F, 0xE229}, {0xF071, 0xE22B}, {0xF075, 0xE22D},
        {0xF076, 0xE22E}, {0xF0A8, 0xE241}, {0xF0D8, 0xE25D},
    };
    std::string lower;
    for (char ch : face)
        lower += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    const auto* codes = lower == "wingdings"        ? &wingdings
                        : lower == "monotype sorts" ? &monotypeSorts
                                                    : nullptr;
    if (!codes)
        return 0;
    auto found = codes->find(c);
    return found == codes->end() ? 0 : found->second;
}

std::string LabelText(const emf::TextRecord& record) {
    const std::string face = ToUtf8(record.face);
    std::u16string text;
    for (char16_t c : record.text) {
        const char16_t recoded = RecodedInOpenSymbol(face, c);
        const int32_t code = recoded ? recoded : snapshot::BulletCharacter(c, face);
        if (code > 0 && code < 0x10000)
            text += static_cast<char16_t>(code);
    }
    return Blank(text) ? std::string() : ToUtf8(text);
}

// The face the office drew a label in. Private-use symbol codes (U+F0xx) of the picture
// fonts Wingdings, Webdings, Monotype Sorts and the office's own StarSymbol are recoded
// and drawn with OpenSymbol, the office's symbol font, as LabelText recodes them to
// Unicode; the Symbol face keeps its own font, which holds its codes.
std::string LabelFace(const emf::TextRecord& record) {
    const std::string face = ToUtf8(record.face);
    std::string lower;
    for (char c : face)
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    const bool picture = lower.rfind("wingdings", 0) == 0 || lower == "webdings" ||
                         lower == "monotype sorts" || lower == "starsymbol";
    const bool symbolCodes = std::any_of(record.text.begin(), record.text.end(),
                                         [](char16_t c) { return c >= 0xF000 && c <= 0xF0FF; });
    return picture && symbolCodes ? "OpenSymbol" : face;
}

// The record's origin moved to its baseline's left end, whatever alignment drew it.
emf::TextRecord AtBaselineStart(emf::TextRecord record, FontMeasure& fonts) {
    const uint32_t vertical = record.align & emf::kAlignBaseline;
    const uint32_t horizontal = record.align & emf::kAlignCenter;
    if (vertical == emf::kAlignBaseline && horizontal == 0)
        return record;
    const auto metric = fonts.Measure(record.face, record.weight, record.italic);
    const double em =
        record.cellHeight ? record.height / (metric.ascent + metric.descent) : record.height;
    double along = 0, across = 0;  // the shift in the record's own frame
    if (vertical == 0)
        across = metric.ascent * em;  // top: the baseline lies an ascent lower
    else if (vertical == emf::kAlignBottom)
        across = -metric.descent * em;
    const double width = Sum(record.advances, record.advances.size());
    if (horizontal == emf::kAlignCenter)
        along = -width / 2;
    else if (horizontal == emf::kAlignRight)
        along = -width;
    const double a = record.angle * kPi / 180.0;
    record.x += along * std::cos(a) + across * std::sin(a);
    record.y += -along * std::sin(a) + across * std::cos(a);
    return record;
}

class Placer {
public:
    Placer(const std::vector<emf::TextRecord>& records, FontMeasure& fonts)
        : records_(records), fonts_(fonts) {}

    void Place(Unit& unit, std::vector<Item>& items, const emf::TextRecord* label) {
        auto& paragraph = unit.shape->textFrame.paragraphs[unit.paragraph];
        if (label) {
            const auto metric = fonts_.Measure(label->face, label->weight, label->italic);
            const double em = Em(*label, metric);
            paragraph.labelText = LabelText(*label);
            paragraph.labelFont = LabelFace(*label);
            paragraph.labelBold = label->weight >= kBoldWeight ? -1 : 0;
            paragraph.labelItalic = label->italic ? -1 : 0;
            paragraph.labelSize = static_cast<float>(em * kPoints);
            paragraph.labelLeft = static_cast<float>(label->x * kPoints);
            paragraph.labelBaseline = static_cast<float>(label->y * kPoints);
            paragraph.labelTop = static_cast<float>((label->y - metric.ascent * em) * kPoints);
        }
        if (items.empty())
            return;
        NumberLines(unit, items);
        const size_t n = unit.text.size();
        std::vector<int> owner(n, -1);  // per character: its item
        std::vector<double> pos(n, 0), advance(n, 0);
        for (size_t t = 0; t < items.size(); ++t) {
            const Item& item = items[t];
            const emf::TextRecord& record = records_[item.record];
            std::vector<double> dx = record.advances;
            dx.resize(record.text.size(), 0.0);
            if (!dx.empty())
                dx.back() = LastAdvance(unit, items, t);
            double cursor = 0;
            int last = -1;
            for (size_t i = 0; i < dx.size(); ++i) {
                const int j = item.match.map[i];
                if (j >= 0 && owner[static_cast<size_t>(j)] < 0) {
                    owner[static_cast<size_t>(j)] = static_cast<int>(t);
                    pos[static_cast<size_t>(j)] = cursor;
                    advance[static_cast<size_t>(j)] = dx[i];
                    last = j;
                } else if (last >= 0) {
                    advance[static_cast<size_t>(last)] += dx[i];  // a drawn extra (a hyphen)
                }
                cursor += dx[i];
            }
            items[t].width = items[t].rightToLeftEnd = cursor;
            const bool lastOnLine = t + 1 == items.size() || items[t + 1].line != items[t].line;
            if ((record.align & emf::kAlignRtlReading) != 0 && lastOnLine) {
                for (size_t i = dx.size(); i > 0 && record.text[i - 1] == u' '; --i)
                    items[t].rightToLeftEnd -= dx[i - 1];
            }
        }
        FillUndrawn(items, owner, pos, advance);
        Cut(unit, paragraph, items, owner, pos, advance);
    }

private:
    static double Em(const emf::TextRecord& record, const FontMeasure::Metric& metric) {
        return record.cellHeight ? record.height / (metric.ascent + metric.descent) : record.height;
    }

    void NumberLines(const Unit& unit, std::vector<Item>& items) {
        int line = 0;
        for (size_t t = 0; t < items.size(); ++t) {
            if (t > 0) {
                const Item& previous = items[t - 1];
                const emf::TextRecord& a = records_[previous.record];
                const emf::TextRecord& b = records_[items[t].record];
                const double angle = b.angle;
                bool broken = false;
                for (size_t j = previous.match.end; j < items[t].match.start; ++j) {
                    const char16_t c = unit.text[j];
                    broken = broken || c == u'\n' || c == u'\r' || c == 0x2028;
                }
                // (Without its last advance, which the office writes wrong.)
                const double end =
                    Along(a, angle) + Sum(a.advances, a.text.empty() ? 0 : a.text.size() - 1);
                const double rise = Across(b, angle) - Across(a, angle);
                const double high = std::max(a.height, b.height);
                const double low = std::min(a.height, b.height);
                // A new line: after a break, where the text goes back with the baseline
                // moved (a superscript's shift alone is no new line), or where the
                // baseline drops by most of a line.
                if (broken ||
                    (Along(b, angle) < end - 0.25 * high && std::fabs(rise) > 0.3 * low) ||
                    rise > 0.75 * high)
                    ++line;
            }
            items[t].line = line;
        }
    }

    // The office writes a wrong advance for a record's last character: it is the gap to
    // the next record when that continues the same line right after it, else the font's
    // for the character as drawn (an Arabic letter joined to its neighbours).
    double LastAdvance(const Unit& unit, const std::vector<Item>& items, size_t t) {
        const emf::TextRecord& record = records_[items[t].record];
        const size_t count = record.text.size();
        const double rest = Sum(record.advances, count - 1);
        const double drawn = count <= record.advances.size() ? record.advances[count - 1] : 0;
        const bool lineGoesOn = t + 1 < items.size() && items[t + 1].line == items[t].line;
        if (lineGoesOn && items[t + 1].match.start == items[t].match.end) {
            const emf::TextRecord& next = records_[items[t + 1].record];
            if (std::fabs(next.angle - record.angle) < 0.5) {
                const double gap = Along(next, record.angle) - Along(record, record.angle) - rest;
                if (gap >= 0 && gap <= 2 * std::max(record.height, drawn))
                    return gap;
            }
        }
        const std::u32string text(record.text.begin(), record.text.end());
        if (InLamAlef(text, count - 1))
            return 0;
        // The text beside the record on its line joins with it.
        std::u32string before, after;
        const size_t start = items[t].match.start;
        for (size_t j = start;
             t > 0 && items[t - 1].line == items[t].line && j > 0 && before.size() < 4; --j)
            before.insert(before.begin(), unit.text[j - 1]);
        for (size_t j = items[t].match.end; lineGoesOn && j < unit.text.size() && after.size() < 4;
             ++j)
            after += unit.text[j];
        char16_t character = record.text.back();
        const JoiningForm form = ArabicJoiningForms(text, before, after).back();
        const uint32_t joined = form != JoiningForm::Isolated ? ArabicFormOf(character, form) : 0;
        if (joined != 0)
            character = static_cast<char16_t>(joined);
        const double perEm = fonts_.Advance(record.face, record.weight, record.italic, character);
        if (perEm < 0)
            return drawn;
        const auto metric = fonts_.Measure(record.face, record.weight, record.italic);
        return perEm * Em(record, metric);
    }

    // Characters the office did not draw (tabs, breaks, spaces at a line end) join the
    // drawn text before them, at its end; a tab's advance reaches the next drawn text on
    // its line.
    void FillUndrawn(const std::vector<Item>& items, std::vector<int>& owner,
                     std::vector<double>& pos, std::vector<double>& advance) {
        const size_t n = owner.size();
        size_t a = 0;
        while (a < n) {
            if (owner[a] >= 0) {
                ++a;
                continue;
            }
            size_t b = a;
            while (b < n && owner[b] < 0)
                ++b;
            if (a > 0) {
                const size_t p = a - 1;
                const int t = owner[p];
                double start = pos[p] + advance[p];
                double gap = 0;
                if (b < n && items[static_cast<size_t>(owner[b])].line ==
                                 items[static_cast<size_t>(t)].line) {
                    const emf::TextRecord& from = records_[items[static_cast<size_t>(t)].record];
                    const emf::TextRecord& to =
                        records_[items[static_cast<size_t>(owner[b])].record];
                    gap = Along(to, from.angle) + pos[b] - Along(from, from.angle) - start;
                }
                for (size_t j = a; j < b; ++j) {
                    owner[j] = t;
                    pos[j] = start;
                    advance[j] = j == a ? std::max(gap, 0.0) : 0.0;
                    start += advance[j];
                }
            } else if (b < n) {
                for (size_t j = a; j < b; ++j) {
                    owner[j] = owner[b];
                    pos[j] = pos[b];
                    advance[j] = 0;
                }
            }
            a = b;
        }
    }

    void Cut(const Unit& unit, snapshot::ParagraphRecord& paragraph, const std::vector<Item>& items,
             const std::vector<int>& owner, const std::vector<double>& pos,
             const std::vector<double>& advance) {
        std::vector<snapshot::RunRecord> runs;
        const size_t n = unit.text.size();
        size_t a = 0;
        while (a < n) {
            // Characters placed after a right-to-left record's drawn ones (the spaces
            // hanging at its line's end, undrawn ones) make runs of their own. One without
            // an advance (a mark, an alef in its lam's ligature) stays with the letter
            // before it, even at the end.
            auto after = [&](size_t j) {
                if (owner[j] < 0)
                    return false;
                const Item& item = items[static_cast<size_t>(owner[j])];
                const double end = item.rightToLeftEnd;
                return (records_[item.record].align & emf::kAlignRtlReading) != 0 &&
                       (advance[j] > 0 ? pos[j] >= end : pos[j] > end);
            };
            size_t b = a + 1;
            while (b < n && unit.runOf[b] == unit.runOf[a] && owner[b] == owner[a] &&
                   after(b) == after(a))
                ++b;
            const size_t source = static_cast<size_t>(unit.runOf[a]);
            snapshot::RunRecord run =
                source < paragraph.runs.size() ? paragraph.runs[source] : snapshot::RunRecord{};
            run.text = ToUtf8(unit.text.substr(a, b - a));
            run.start = paragraph.start + static_cast<int32_t>(a);
            run.length = static_cast<int32_t>(b - a);
            run.advances.clear();
            if (owner[a] >= 0) {
                const Item& item = items[static_cast<size_t>(owner[a])];
                const emf::TextRecord& record = records_[item.record];
                const auto metric = fonts_.Measure(record.face, record.weight, record.italic);
                const double em = Em(record, metric);
                const double angle = record.angle * kPi / 180.0;
                double width = 0;
                for (size_t j = a; j < b; ++j) {
                    run.advances.push_back(static_cast<float>(advance[j] * kPoints));
                    width += advance[j];
                }
                // Drawn from right to left, the record's origin is the left end of its
                // last character: the run ends where the record's characters before it
                // start.
                double along = pos[a];
                const bool rightToLeft = (record.align & emf::kAlignRtlReading) != 0 && !after(a);
                if (rightToLeft)
                    along = item.rightToLeftEnd - pos[a] - width;
                const double x = record.x + along * std::cos(angle);
                const double y = record.y - along * std::sin(angle);
                run.rightToLeft = rightToLeft ? -1 : 0;
                run.line = item.line;
                run.boundLeft = static_cast<float>(x * kPoints);
                run.baseline = static_cast<float>(y * kPoints);
                run.boundTop = static_cast<float>((y - metric.ascent * em) * kPoints);
                run.boundWidth = static_cast<float>(width * kPoints);
                run.boundHeight =
                    static_cast<float>((metric.ascent + metric.descent) * em * kPoints);
                run.drawnSize = static_cast<float>(em * kPoints);
                run.angle = record.angle == 0 ? 0.0f : static_cast<float>(-record.angle);
            }
            runs.push_back(std::move(run));
            a = b;
        }
        paragraph.runs = std::move(runs);
    }

    const std::vector<emf::TextRecord>& records_;
    FontMeasure& fonts_;
};

}  // namespace

void MatchDrawnText(const std::vector<emf::TextRecord>& drawn,
                    std::vector<snapshot::ShapeRecord>& shapes, FontMeasure& fonts) {
    std::vector<emf::TextRecord> records;
    records.reserve(drawn.size());
    for (const auto& record : drawn) {
        if (!record.text.empty())
            records.push_back(AtBaselineStart(record, fonts));
    }
    std::vector<Unit> units;
    CollectUnits(shapes, units);
    std::vector<std::vector<Item>> items(units.size());
    std::vector<const emf::TextRecord*> labels(units.size(), nullptr);

    size_t u = 0, c = 0;
    auto candidates = [&] {
        std::vector<std::pair<size_t, size_t>> list;
        if (u < units.size()) {
            const auto& text = units[u].text;
            if (c < text.size() && !Blank(text.substr(c)))
                list.emplace_back(u, c);
        }
        for (size_t v = u + 1; v < units.size(); ++v) {
            if (!Blank(units[v].text))
                list.emplace_back(v, 0);
        }
        return list;
    };
    bool started = false;  // whether a record has been matched (u, c name its end)
    for (size_t k = 0; k < records.size(); ++k) {
        const emf::TextRecord& record = records[k];
        if (Blank(record.text))
            continue;
        // Paragraphs of the shape being drawn are open to any record; another shape's
        // only to records drawn near it.
        auto list = candidates();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const std::pair<size_t, size_t>& candidate) {
                                      const Unit& unit = units[candidate.first];
                                      return !(started && unit.shape == units[u].shape) &&
                                             !NearShape(record, *unit.shape);
                                  }),
                   list.end());
        const size_t near = std::min<size_t>(list.size(), 2);
        std::optional<std::pair<size_t, Match>> found;
        // 1. The text continues where the last record ended.
        if (started && !list.empty() && list[0].first == u && list[0].second == c) {
            if (auto match = Align(units[u], c, record.text))
                found.emplace(u, std::move(*match));
        }
        // 2. A bullet or number, followed by the start of its paragraph (before a match
        // at a paragraph's start: a bullet "o" would pass for the start of "overview").
        if (!found && k + 1 < records.size()) {
            bool label = false;
            for (size_t i = 0; i < near && !label; ++i) {
                const size_t v = list[i].first;
                const auto& format =
                    units[v].shape->textFrame.paragraphs[units[v].paragraph].format;
                if (list[i].second != 0 || labels[v] != nullptr || !items[v].empty() ||
                    format.bullet.visible == 0)
                    continue;  // (only a paragraph with a bullet or number has a label)
                auto next = Align(units[v], 0, records[k + 1].text);
                if (next && next->start <= 1 && LabelBeside(record, records[k + 1])) {
                    labels[v] = &record;
                    u = v;
                    c = 0;
                    started = true;
                    label = true;
                }
            }
            if (label)
                continue;
        }
        // 3. The text starts the next paragraph with text (or continues the current one).
        for (size_t i = 0; i < near && !found; ++i) {
            if (auto match = Align(units[list[i].first], list[i].second, record.text))
                found.emplace(list[i].first, std::move(*match));
        }
        // 4. Further on: paragraphs or shapes the office did not draw are passed over.
        for (size_t i = near; i < list.size() && !found; ++i) {
            if (auto match = Align(units[list[i].first], list[i].second, record.text))
                found.emplace(list[i].first, std::move(*match));
        }
        // 5. Last, a field showing a value of its own, here or at the next paragraph's
        // start (before that, a bullet could pass for a slide number).
        for (size_t i = 0; i < near && !found; ++i) {
            if (auto match = AlignField(units[list[i].first], list[i].second, record.text))
                found.emplace(list[i].first, std::move(*match));
        }
        if (!found)
            continue;  // text that belongs to no paragraph (a chart, a table, a prompt)
        u = found->first;
        c = found->second.end;
        started = true;
        items[u].push_back(Item{k, std::move(found->second), 0});
    }
    Placer placer(records, fonts);
    for (size_t i = 0; i < units.size(); ++i) {
        if (!items[i].empty() || labels[i] != nullptr)
            placer.Place(units[i], items[i], labels[i]);
    }
}

std::string ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        AppendUtf8(out, code);
    }
    return out;
}

std::u16string ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        size_t extra = byte < 0x80         ? 0
                       : (byte >> 5) == 6  ? 1
                       : (byte >> 4) == 14 ? 2
                       : (byte >> 3) == 30 ? 3
                                           : 4;
        uint32_t code = extra == 0   ? byte
                        : extra == 1 ? byte & 0x1F
                        : extra == 2 ? byte & 0x0F
                                     : byte & 0x07;
        bool valid = extra < 4;
        for (size_t k = 1; valid && k <= extra; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += extra + 1;
    }
    return out;
}

}  // namespace lv::office::reader
