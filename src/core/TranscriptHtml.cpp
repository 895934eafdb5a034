#include "core/TranscriptHtml.h"

#include <map>
#include <vector>

#include "compose/LinkAddress.h"
#include "core/HtmlText.h"
#include "office/ObjectModelValues.h"
#include "office/snapshot/LanguageIds.h"

namespace lv {

namespace {

using office::snapshot::IsRightToLeftLanguage;
using office::snapshot::ScriptOfText;
using office::snapshot::TagOfLanguageId;

constexpr int kDirectionRightToLeft = 2;  // ppDirectionRightToLeft
constexpr int kBulletNumbered = 2;        // ppBulletNumbered

bool IsTitle(const ShapeInfo& shape) {
    return shape.Type == office::msoPlaceholder &&
           (shape.placeholderType == office::ppPlaceholderTitle ||
            shape.placeholderType == office::ppPlaceholderCenterTitle ||
            shape.placeholderType == office::ppPlaceholderVerticalTitle);
}

// Footers, dates, slide numbers and headers belong to the master's frame, not the slide.
bool IsFrameField(const ShapeInfo& shape) {
    return shape.Type == office::msoPlaceholder &&
           shape.placeholderType >= office::ppPlaceholderSlideNumber &&
           shape.placeholderType <= office::ppPlaceholderDate;
}

using LanguageCounts = std::map<int32_t, size_t>;

// Adds the letters of a paragraph's runs to their languages' counts, for runs in a known
// language.
void CountLanguages(const ParagraphInfo& paragraph, LanguageCounts& counts) {
    for (const TextRunInfo& run : paragraph.runs) {
        if (ScriptOfText(run.Text) != 0 && !TagOfLanguageId(run.LanguageID).empty())
            counts[run.LanguageID] += run.Text.size();
    }
}

// The language with the most letters (the first of equals); `none` when nothing counted.
int32_t MostCounted(const LanguageCounts& counts, int32_t none) {
    int32_t best = none;
    size_t most = 0;
    for (const auto& [id, count] : counts) {
        if (count > most) {
            best = id;
            most = count;
        }
    }
    return best;
}

// The language of most of a paragraph's letters; 0 when it has none in a known language.
int32_t ParagraphLanguage(const ParagraphInfo& paragraph) {
    LanguageCounts counts;
    CountLanguages(paragraph, counts);
    return MostCounted(counts, 0);
}

// The lang and dir attributes of an element written in `language` (and right to left
// when `rightToLeft`) inside one written in `outer`, left to right.
std::string LanguageAttributes(int32_t language, int32_t outer, bool rightToLeft) {
    std::string out;
    if (language != 0 && language != outer) {
        const std::string tag = TagOfLanguageId(language);
        if (!tag.empty())
            out += " lang=\"" + EscapeHtml(tag) + "\"";
    }
    if (rightToLeft)
        out += " dir=\"rtl\"";
    return out;
}

// A deck text as HTML text: escaped, its line breaks (vertical tab, line feed, carriage
// return) as <br>, tabs as spaces, other control characters left out.
std::string TextHtml(const std::string& text) {
    std::string clean;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\v' || c == '\n' || c == '\r')
            clean += '\n';
        else if (c == '\t')
            clean += ' ';
        else if (byte >= 0x20 && byte != 0x7F)
            clean += c;
    }
    std::string out = EscapeHtml(clean);
    std::string withBreaks;
    for (char c : out) {
        if (c == '\n')
            withBreaks += "<br>";
        else
            withBreaks += c;
    }
    return withBreaks;
}

// The address a run's URL field opens on the page, as the movie opens it; empty for no
// link, a place inside the deck, or an address the movie refuses.
std::string LinkAddress(const TextRunInfo& run) {
    if (run.link.empty() || run.link.substr(0, run.link.find('#')).empty())
        return "";
    std::optional<std::string> address = MovieLinkAddress(run.link);
    return address ? *address : "";
}

// A paragraph's runs: runs of one link in one <a>, runs in another language than the
// paragraph's in a <span lang>.
std::string RunsHtml(const ParagraphInfo& paragraph, int32_t language) {
    std::string out;
    std::string openLink;
    for (const TextRunInfo& run : paragraph.runs) {
        const std::string link = LinkAddress(run);
        if (link != openLink) {
            if (!openLink.empty())
                out += "</a>";
            if (!link.empty())
                out += "<a href=\"" + EscapeHtml(link) + "\">";
            openLink = link;
        }
        const bool strong = ScriptOfText(run.Text) != 0;
        const std::string attributes =
            strong ? LanguageAttributes(run.LanguageID, language, false) : "";
        if (!attributes.empty())
            out += "<span" + attributes + ">" + TextHtml(run.Text) + "</span>";
        else
            out += TextHtml(run.Text);
    }
    if (!openLink.empty())
        out += "</a>";
    return out;
}

bool HasText(const ParagraphInfo& paragraph) {
    for (const TextRunInfo& run : paragraph.runs) {
        if (run.Text.find_first_not_of(" \t\r\n\v") != std::string::npos)
            return true;
    }
    return false;
}

bool IsListItem(const ParagraphInfo& paragraph) {
    const BulletInfo& bullet = paragraph.ParagraphFormat.Bullet;
    return bullet.Visible == -1 && bullet.Type != 0;
}

// The list element of a bulleted or numbered paragraph, with its numbering.
std::string ListOpening(const ParagraphInfo& paragraph) {
    const BulletInfo& bullet = paragraph.ParagraphFormat.Bullet;
    if (bullet.Type != kBulletNumbered)
        return "<ul>";
    std::string out = "<ol";
    switch (bullet.Style) {
        case 0:
        case 8:
        case 9:  // a. (a) a)
            out += " type=\"a\"";
            break;
        case 1:
        case 10:
        case 11:  // A. (A) A)
            out += " type=\"A\"";
            break;
        case 4:
        case 5:
        case 6:  // (i) i) i.
            out += " type=\"i\"";
            break;
        case 7:
        case 14:
        case 15:  // I. (I) I)
            out += " type=\"I\"";
            break;
        default:
            break;
    }
    if (bullet.StartValue > 1)
        out += " start=\"" + std::to_string(bullet.StartValue) + "\"";
    return out + ">";
}

// Writes a text frame's paragraphs: plain ones as <p>, runs of bulleted or numbered ones
// as lists nested by their indent level.
class FrameWriter {
public:
    FrameWriter(std::string& out, int32_t language) : out_(out), language_(language) {}

    void Write(const TextFrameInfo& frame) {
        for (const ParagraphInfo& paragraph : frame.paragraphs) {
            if (!HasText(paragraph))
                continue;
            const int32_t language = ParagraphLanguage(paragraph);
            const bool rightToLeft =
                paragraph.ParagraphFormat.TextDirection == kDirectionRightToLeft ||
                IsRightToLeftLanguage(language);
            const std::string attributes = LanguageAttributes(language, language_, rightToLeft);
            const int32_t inner = language != 0 ? language : language_;
            if (!IsListItem(paragraph)) {
                CloseLists(0);
                out_ += "<p" + attributes + ">" + RunsHtml(paragraph, inner) + "</p>\n";
                continue;
            }
            const int level =
                paragraph.runs.empty() ? 1 : std::max(1, paragraph.runs.front().IndentLevel);
            const std::string opening = ListOpening(paragraph);
            CloseLists(level);
            if (!lists_.empty() && lists_.back().level == level && lists_.back().opening != opening)
                CloseLists(level - 1);
            if (!lists_.empty() && lists_.back().level == level) {
                out_ += "</li>\n";
            } else {
                out_ += opening + "\n";
                lists_.push_back({level, opening});
            }
            out_ += "<li" + attributes + ">" + RunsHtml(paragraph, inner);
        }
        CloseLists(0);
    }

private:
    struct OpenList {
        int level;
        std::string opening;
    };

    // Closes the lists deeper than `level`.
    void CloseLists(int level) {
        while (!lists_.empty() && lists_.back().level > level) {
            out_ += "</li>\n";
            out_ += lists_.back().opening.rfind("<ol", 0) == 0 ? "</ol>\n" : "</ul>\n";
            lists_.pop_back();
        }
    }

    std::string& out_;
    int32_t language_;
    std::vector<OpenList> lists_;
};

// What a picture says to those who cannot see it: its description, else its title, never
// its name.
std::string AlternativeText(const ShapeInfo& shape) {
    return !shape.AlternativeText.empty() ? shape.AlternativeText : shape.Title;
}

bool FrameHasText(const TextFrameInfo& frame) {
    for (const ParagraphInfo& paragraph : frame.paragraphs) {
        if (HasText(paragraph))
            return true;
    }
    return false;
}

void WriteShapes(const std::vector<ShapeInfo>& shapes, int32_t language, const ShapeInfo* title,
                 std::string& out);

void WriteShape(const ShapeInfo& shape, int32_t language, std::string& out) {
    if (shape.Type == office::msoGroup) {
        WriteShapes(shape.children, language, nullptr, out);
        return;
    }
    if (!shape.cells.empty() && shape.tableColumns > 0) {
        std::string rows;
        for (size_t i = 0; i < shape.cells.size(); ++i) {
            if (i % static_cast<size_t>(shape.tableColumns) == 0)
                rows += i == 0 ? "<tr>" : "</tr>\n<tr>";
            std::string cell;
            FrameWriter(cell, language).Write(shape.cells[i].TextFrame);
            rows += "<td>" + cell + "</td>";
        }
        out += "<table>\n" + rows + "</tr>\n</table>\n";
        return;
    }
    if (FrameHasText(shape.TextFrame)) {
        FrameWriter(out, language).Write(shape.TextFrame);
        return;
    }
    if (shape.Type == office::msoTextEffect && !shape.TextEffect.Text.empty()) {
        out += "<p>" + TextHtml(shape.TextEffect.Text) + "</p>\n";
        return;
    }
    // A shape without text says what it shows through its alternative text; one without
    // any is decoration, and readers skip it.
    const std::string alternative = AlternativeText(shape);
    if (!alternative.empty())
        out += "<p class=\"lumivane-picture\">" + TextHtml(alternative) + "</p>\n";
}

void WriteShapes(const std::vector<ShapeInfo>& shapes, int32_t language, const ShapeInfo* title,
                 std::string& out) {
    for (const ShapeInfo& shape : shapes) {
        if (&shape == title || shape.Visible == 0 || IsFrameField(shape))
            continue;
        WriteShape(shape, language, out);
    }
}

// The plain text of a frame, its paragraphs joined by spaces.
std::string PlainText(const TextFrameInfo& frame) {
    std::string text;
    for (const ParagraphInfo& paragraph : frame.paragraphs) {
        std::string line;
        for (const TextRunInfo& run : paragraph.runs)
            line += run.Text;
        if (line.find_first_not_of(" \t\r\n\v") == std::string::npos)
            continue;
        if (!text.empty())
            text += ' ';
        text += line;
    }
    return text;
}

// The title placeholder the slide shows, if any.
const ShapeInfo* FindTitle(const SlideInfo& slide) {
    for (const ShapeInfo& shape : slide.Shapes) {
        if (IsTitle(shape) && shape.Visible != 0 && FrameHasText(shape.TextFrame))
            return &shape;
    }
    return nullptr;
}

// The English words of the page, marked so when the page is in another language.
std::string English(const std::string& words, int32_t pageLanguage) {
    if ((pageLanguage & 0x3FF) == 0x09)
        return words;
    return "<span lang=\"en\">" + words + "</span>";
}

}  // namespace

int32_t DeckLanguage(const PresentationModel& model) {
    LanguageCounts counts;
    auto countFrame = [&counts](const TextFrameInfo& frame) {
        for (const ParagraphInfo& paragraph : frame.paragraphs)
            CountLanguages(paragraph, counts);
    };
    std::vector<const ShapeInfo*> pending;
    for (const SlideInfo& slide : model.slides) {
        for (const ShapeInfo& shape : slide.Shapes)
            pending.push_back(&shape);
        for (const SlideInfo& notes : slide.notesPages) {
            for (const ShapeInfo& shape : notes.Shapes)
                pending.push_back(&shape);
        }
    }
    while (!pending.empty()) {
        const ShapeInfo* shape = pending.back();
        pending.pop_back();
        countFrame(shape->TextFrame);
        for (const ShapeInfo& child : shape->children)
            pending.push_back(&child);
        for (const ShapeInfo& cell : shape->cells)
            pending.push_back(&cell);
    }
    return MostCounted(counts, 1033);
}

std::string SlideTranscriptHtml(const SlideInfo& slide, int number, TranscriptStyle style,
                                int32_t pageLanguage) {
    if (style == TranscriptStyle::None)
        return "";
    const ShapeInfo* title = FindTitle(slide);
    std::string heading = English("Slide " + std::to_string(number), pageLanguage);
    if (title) {
        const ParagraphInfo& first = title->TextFrame.paragraphs.front();
        const int32_t language = ParagraphLanguage(first);
        const bool rightToLeft = IsRightToLeftLanguage(language) ||
                                 first.ParagraphFormat.TextDirection == kDirectionRightToLeft;
        const std::string attributes = LanguageAttributes(language, pageLanguage, rightToLeft);
        const std::string text = TextHtml(PlainText(title->TextFrame));
        heading +=
            ": " + (attributes.empty() ? text : "<span" + attributes + ">" + text + "</span>");
    }
    std::string body;
    WriteShapes(slide.Shapes, pageLanguage, title, body);
    std::string notes;
    for (const SlideInfo& page : slide.notesPages) {
        for (const ShapeInfo& shape : page.Shapes) {
            if (shape.Visible == 0 || IsFrameField(shape) || !FrameHasText(shape.TextFrame))
                continue;
            FrameWriter(notes, pageLanguage).Write(shape.TextFrame);
        }
    }
    if (!notes.empty())
        body += "<h3>" + English("Notes", pageLanguage) + "</h3>\n" + notes;
    std::string out = "<section class=\"lumivane-slide\">\n<h2>" + heading + "</h2>\n";
    if (!body.empty()) {
        if (style == TranscriptStyle::Collapsed)
            out += "<details>\n<summary>" +
                   English("Text of slide " + std::to_string(number), pageLanguage) +
                   "</summary>\n" + body + "</details>\n";
        else
            out += body;
    }
    return out + "</section>\n";
}

}  // namespace lv
