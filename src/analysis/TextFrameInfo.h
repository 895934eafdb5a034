#pragma once

#include <string>
#include <vector>

#include "analysis/ColorInfo.h"

namespace lv {

// A font as a run, paragraph or bullet uses it. Texts are UTF-8.
struct FontInfo {
    ColorInfo Color;
    int AutoRotateNumbers = 0, Bold = 0, Embeddable = 0, Embedded = 0, Emboss = 0, Italic = 0;
    std::string Name, NameAscii, NameComplexScript, NameFarEast, NameOther;
    int Shadow = 0;
    float Size = 0;  // points
    int Subscript = 0, Superscript = 0, Underline = 0;
};

struct BulletInfo {
    FontInfo Font;
    int Character = 0;
    float RelativeSize = 0;
    int StartValue = 0, Style = 0, Type = 0, UseTextColor = 0, UseTextFont = 0, Visible = 0;
};

struct ParagraphFormatInfo {
    BulletInfo Bullet;
    int Alignment = 0, BaseLineAlignment = 0, FarEastLineBreakControl = 0, HangingPunctuation = 0;
    int LineRuleAfter = 0, LineRuleBefore = 0, LineRuleWithin = 0;
    float SpaceAfter = 0, SpaceBefore = 0, SpaceWithin = 0;
    int TextDirection = 0, WordWrap = 0;
};

// A stretch of one laid-out line in one font, with the box the layout gave it.
struct TextRunInfo {
    FontInfo Font;
    float BoundHeight = 0, BoundLeft = 0, BoundTop = 0, BoundWidth = 0;  // points
    int IndentLevel = 0, LanguageID = 0, Length = 0, Start = 0;
    std::string Text;
    // Beyond the object model, as the reader gives them (0 or empty when it gives none):
    // Bound* hold the run's box as laid out; BoundLeft is where its baseline starts. A
    // rotated run's box is its own, turned by `angle` about (BoundLeft, baseline).
    int line = 0;                 // the laid-out line of the paragraph, from 0
    float baseline = 0;           // the exact baseline, points from the page's top
    std::vector<float> advances;  // each character's advance, points
    float angle = 0;              // the run's rotation, degrees clockwise (vertical: 90)
    float drawnSize = 0;          // the size it is drawn at, points (superscript, shrunk text)
    std::string link;             // the address of the link the run belongs to
    int field = 0;                // -1 when the run shows a text field (number, date, URL, ...)
    int fieldKind = 0;            // a field the page fills in: 1 number, 2 footer, 3 header, 4 date
    // Not 0 when the run's text replaced the text laid out (a field showing a slide's own
    // value): the new text is placed by its own width within the old run's box
    // (BoundLeft to BoundLeft + BoundWidth), aligned as here (ppAlign: 1 left, 2 centred,
    // 3 right).
    int placeByWidth = 0;
    // Drawn from right to left (Hebrew, Arabic): the first character at the box's right
    // end; the advances stay in the text's order.
    bool rightToLeft = false;
    // The lines drawn with the text, as the office numbers their kinds (underline: 1
    // single, 2 double, 12 bold, others patterned; strike-out: 1 single, 2 double, 4
    // bold), and the transparency of the text's colour (0 opaque .. 1 clear).
    int underlineStyle = 0;
    int strikeout = 0;
    float transparency = 0;
};

struct ParagraphInfo {
    std::vector<TextRunInfo> runs;  // line by line
    ParagraphFormatInfo ParagraphFormat;
    FontInfo Font;
    float BoundLeft = 0, BoundTop = 0;
    // Beyond the object model: the bullet or number as laid out, empty when the reader
    // gives none: its text, the start of its baseline (labelLeft, labelBaseline) and the
    // top of its box, in points; its size (points) and the font the office drew it in
    // (face, and -1 or 0 for bold and italic).
    std::string labelText;
    float labelLeft = 0, labelTop = 0;
    float labelBaseline = 0, labelSize = 0;
    std::string labelFont;
    int labelBold = 0, labelItalic = 0;
};

struct RulerLevelInfo {
    float FirstMargin = 0, LeftMargin = 0;
};

struct TabStopInfo {
    float Position = 0;
    int Type = 0;
};

struct TextFrameInfo {
    std::vector<RulerLevelInfo> rulerLevels;
    std::vector<TabStopInfo> tabStops;
    std::vector<ParagraphInfo> paragraphs;
    int AutoSize = 0, HasText = 0, HorizontalAnchor = 0;
    float MarginBottom = 0, MarginLeft = 0, MarginRight = 0, MarginTop = 0;
    int Orientation = 0, VerticalAnchor = 0, WordWrap = 0;
};

}  // namespace lv
