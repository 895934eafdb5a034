#include "compose/ComposeParagraphRuns.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "compose/LinkAddress.h"
#include "compose/RunLink.h"
#include "compose/SpreadLigatures.h"
#include "compose/TextDecoration.h"
#include "compose/TextFontLookup.h"
#include "compose/VisualOrder.h"
#include "platform/ArabicJoining.h"
#include "platform/Report.h"
#include "platform/Utf8.h"
#include "swf/Button.h"
#include "swf/Font.h"
#include "swf/Shape.h"
#include "swf/Text.h"
#include "swf/actionscript/ActionScript.h"

namespace lv {

namespace {

// A rectangle from (x, y), w wide and h high, filled with one colour and without a line.
std::shared_ptr<swf::Shape> FilledBox(double x, double y, double w, double h, swf::Rgba color) {
    auto shape = std::make_shared<swf::Shape>();
    shape->setNoLine();
    shape->setRightFill(shape->addSolidFill(color));
    shape->movePenTo(x, y);
    shape->drawLine(0, h);
    shape->drawLine(w, 0);
    shape->drawLine(0, -h);
    shape->drawLine(-w, 0);
    shape->end();
    return shape;
}

std::string DrawnText(const std::string& text) {
    std::string drawn = text;
    for (char& c : drawn) {
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    }
    return drawn;
}

// The width of `text` set in `font` at `size` points by the font's own advances and
// kerning.
double NaturalWidth(const swf::Font& font, const std::string& text, float size) {
    double width = 0;  // font units
    uint32_t previous = 0;
    size_t at = 0;
    uint32_t code = 0;
    while (at < text.size()) {
        if (!NextUtf8(text, at, code)) {
            ++at;  // a byte that is no UTF-8 draws nothing
            continue;
        }
        if (code > 0xFFFF)
            continue;
        const int glyph = font.glyphIndex(static_cast<uint16_t>(code));
        if (glyph >= 0)
            width += font.advance(glyph);
        if (previous != 0)
            width += font.kerning(static_cast<uint16_t>(previous), static_cast<uint16_t>(code));
        previous = code;
    }
    return width * size / 1024.0;
}

// Where a run starts: where the layout put it, or for a run whose text replaced the laid-out
// one, its new width aligned in the old run's box.
float RunLeft(const TextRunInfo& run, const swf::Font& font, const std::string& text, float size) {
    if (run.placeByWidth != 2 && run.placeByWidth != 3)
        return run.BoundLeft;
    const double spare = run.BoundWidth - NaturalWidth(font, text, size);
    return static_cast<float>(run.BoundLeft + (run.placeByWidth == 2 ? spare / 2 : spare));
}

// The text of the run `step` places from run r (-1: the one before it) when it is drawn on
// the same line: Arabic letters join across runs of one word (a colour change inside
// it). Empty otherwise.
std::string_view NeighbourText(const ParagraphInfo& paragraph, int r, int step) {
    const int n = r + step;
    if (n < 0 || n >= static_cast<int>(paragraph.runs.size()))
        return {};
    const TextRunInfo& neighbour = paragraph.runs[static_cast<size_t>(n)];
    if (neighbour.line != paragraph.runs[static_cast<size_t>(r)].line)
        return {};
    return neighbour.Text;
}

// The measures of the font the run is drawn in, from its laid-out box (ascent above the
// baseline, descent below it); zero where there was no layout.
RunFontMetrics MetricsOfRun(const TextRunInfo& run, float size) {
    RunFontMetrics metrics;
    metrics.em = size;
    if (run.baseline != 0 && run.BoundHeight > 0) {
        metrics.ascent = run.baseline - run.BoundTop;
        metrics.descent = run.BoundTop + run.BoundHeight - run.baseline;
    }
    return metrics;
}

// The width the run's lines cover: its text without the spaces that end its line, which
// the office draws no line under.
double DecoratedWidth(const ParagraphInfo& paragraph, int r, double width) {
    const TextRunInfo& run = paragraph.runs[static_cast<size_t>(r)];
    const bool endsLine = r + 1 >= static_cast<int>(paragraph.runs.size()) ||
                          paragraph.runs[static_cast<size_t>(r) + 1].line != run.line;
    if (!endsLine || run.advances.size() != run.Text.size())
        return width;
    for (size_t i = run.Text.size(); i > 0 && (run.Text[i - 1] == ' ' || run.Text[i - 1] == '\t' ||
                                               run.Text[i - 1] == '\r' || run.Text[i - 1] == '\n');
         --i)
        width -= run.advances[i - 1];
    return width > 0 ? width : 0;
}

std::string WhereText(const MovieComposer& composer) {
    return composer.currentSlide > 0 ? "Slide " + std::to_string(composer.currentSlide)
                                     : "A master";
}

// The button that opens the link, its hit area the rectangle given; nullptr (with a
// warning) if its script cannot be compiled.
std::shared_ptr<swf::Button> LinkButton(TextFrameComposition& frame, const RunLink& link, double x,
                                        double y, double w, double h) {
    swf::CompileOptions options;
    if (frame.composer.movie)
        options.swfVersion = frame.composer.movie->version();
    swf::Action action;
    swf::CompileError error;
    if (!swf::CompileActionScript(OpenLinkScript(link.address), options, action.records, error)) {
        frame.warn("the link \"" + link.address + "\" is left out: " + error.text());
        return nullptr;
    }
    auto button = std::make_shared<swf::Button>();
    button->addShape(FilledBox(x, y, w, h, swf::Rgba{255, 0, 0, 255}), swf::ButtonState::HitTest);
    button->addAction(action, swf::ButtonCondition::OverUpToOverDown);
    return button;
}

void ComposeRun(TextFrameComposition& frame, const ParagraphInfo& paragraph, int substep,
                const TextRunInfo& run, int r) {
    if (run.Text.empty())
        return;  // nothing to draw or to click
    // The laid-out size where there is one: a superscript's, or a shrunk-to-fit text's.
    const float size = run.drawnSize > 0 ? run.drawnSize : run.Font.Size;
    const float spaceWithin = paragraph.ParagraphFormat.SpaceWithin;
    const float baseline = run.baseline != 0 ? run.baseline : run.BoundTop + size * spaceWithin;
    // The layout gives the angle clockwise (vertical text: 90); display items turn
    // counter-clockwise.
    const float angle = -run.angle;
    const std::string text = DrawnText(run.Text);

    std::string refused;
    std::optional<RunLink> link = LinkOfRun(run, frame.shape, frame.layer.links, refused);
    if (!refused.empty()) {
        frame.warn("the link \"" + refused +
                   "\" is left out: the movie opens only http:, https:, mailto:, ftp: and "
                   "relative addresses.");
    }
    if (link) {
        // A turned run turns about its origin on the baseline, with everything of it.
        const double height = run.BoundHeight + spaceWithin;
        auto button = angle == 0 ? LinkButton(frame, *link, 0, 0, run.BoundWidth, height)
                                 : LinkButton(frame, *link, 0, run.BoundTop - baseline,
                                              run.BoundWidth, height);
        if (button) {
            frame.add(button, run.BoundLeft, angle == 0 ? run.BoundTop : baseline, link->order,
                      substep, angle);
        }
    }

    std::shared_ptr<const swf::Font> font =
        LookUpTextFont(*frame.composer.model, run.Font.Name, StyleFlagSet(run.Font.Bold),
                       StyleFlagSet(run.Font.Italic), text);
    if (!font) {
        frame.warn("text in the font \"" + run.Font.Name +
                   "\" is left out: no font of the presentation could be captured.");
        return;
    }
    auto character = std::make_shared<swf::Text>();
    character->setFont(font);
    swf::Rgba rgba = swf::FromColorRef(static_cast<uint32_t>(run.Font.Color.RGB));
    rgba.a =
        static_cast<uint8_t>(std::lround(255 * (1 - std::clamp(run.transparency, 0.0f, 1.0f))));
    character->setColor(rgba);
    character->setHeight(size);
    std::string drawn = text;
    std::vector<double> advances(run.advances.begin(), run.advances.end());
    JoinArabicLetters(
        drawn, advances,
        [&font](uint32_t code) {
            return code <= 0xFFFF && font->glyphIndex(static_cast<uint16_t>(code)) >= 0;
        },
        NeighbourText(paragraph, r, -1), NeighbourText(paragraph, r, +1));
    SpreadLigatures(drawn, advances, [&font](uint32_t code) {
        const int glyph = code <= 0xFFFF ? font->glyphIndex(static_cast<uint16_t>(code)) : -1;
        return glyph >= 0 ? static_cast<double>(font->advance(glyph)) : 0.0;
    });
    if (run.rightToLeft)
        ToVisualOrder(drawn, advances);
    if (advances.empty())
        character->addUtf8String(drawn);
    else
        character->addUtf8String(drawn, advances);
    const float left = RunLeft(run, *font, text, size);
    frame.add(character, left, baseline, frame.values.order, substep, angle);

    // Underline and strike-out, in the text's colour, over the width the text covers.
    const auto bars =
        TextDecorationBars(run.underlineStyle, run.strikeout, MetricsOfRun(run, size));
    if (!bars.empty()) {
        const double covered = run.placeByWidth == 2 || run.placeByWidth == 3
                                   ? NaturalWidth(*font, text, size)
                                   : DecoratedWidth(paragraph, r, run.BoundWidth);
        for (const DecorationBar& bar : bars) {
            frame.add(FilledBox(0, bar.top, covered, bar.thickness, rgba), left, baseline,
                      frame.values.order, substep, angle);
        }
    }
}

}  // namespace

void TextFrameComposition::add(std::shared_ptr<const swf::Character> character, float x, float y,
                               int order, int substep, float rotation) {
    LayerEntry entry;
    entry.character = std::move(character);
    entry.x = x;
    entry.y = y;
    entry.left = values.left;
    entry.top = values.top;
    entry.width = values.width;
    entry.height = values.height;
    entry.order = order;
    entry.step = values.step;
    entry.substep = substep;
    entry.effect = values.effect;
    entry.rotation = rotation;
    layer.entries.push_back(std::move(entry));
}

void TextFrameComposition::warn(const std::string& text) {
    if (!reported.insert(text).second)
        return;
    ReportError(WhereText(composer) + ": " + text, ReportKind::Warning);
}

bool ComposeParagraphRuns(TextFrameComposition& frame, const ParagraphInfo& paragraph,
                          int substep) {
    for (size_t r = 0; r < paragraph.runs.size(); ++r)
        ComposeRun(frame, paragraph, substep, paragraph.runs[r], static_cast<int>(r));
    return true;
}

}  // namespace lv
