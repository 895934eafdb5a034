#include "office/snapshot/ShapeKinds.h"

#include <map>

namespace lv::office::snapshot {

namespace {

constexpr int32_t kNotPrimitive = 138;

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int32_t AutoShapeTypeOf(const std::string& geometryType) {
    // LibreOffice's own names and the OOXML preset names ("ooxml-" + preset).
    static const std::map<std::string, int32_t> types = {
        {"rectangle", 1},
        {"rect", 1},
        {"parallelogram", 2},
        {"trapezoid", 3},
        {"diamond", 4},
        {"round-rectangle", 5},
        {"roundRect", 5},
        {"octagon", 6},
        {"isosceles-triangle", 7},
        {"triangle", 7},
        {"right-triangle", 8},
        {"rtTriangle", 8},
        {"ellipse", 9},
        {"hexagon", 10},
        {"cross", 11},
        {"plus", 11},
        {"pentagon", 12},
        {"can", 13},
        {"cube", 14},
        {"quad-bevel", 15},
        {"bevel", 15},
        {"paper", 16},
        {"foldedCorner", 16},
        {"smiley", 17},
        {"smileyFace", 17},
        {"ring", 18},
        {"donut", 18},
        {"forbidden", 19},
        {"noSmoking", 19},
        {"block-arc", 20},
        {"blockArc", 20},
        {"heart", 21},
        {"lightning", 22},
        {"lightningBolt", 22},
        {"sun", 23},
        {"moon", 24},
        {"arc", 25},
        {"bracket-pair", 26},
        {"bracketPair", 26},
        {"brace-pair", 27},
        {"bracePair", 27},
        {"plaque", 28},
        {"left-bracket", 29},
        {"leftBracket", 29},
        {"right-bracket", 30},
        {"rightBracket", 30},
        {"left-brace", 31},
        {"leftBrace", 31},
        {"right-brace", 32},
        {"rightBrace", 32},
        {"right-arrow", 33},
        {"rightArrow", 33},
        {"left-arrow", 34},
        {"leftArrow", 34},
        {"up-arrow", 35},
        {"upArrow", 35},
        {"down-arrow", 36},
        {"downArrow", 36},
        {"left-right-arrow", 37},
        {"leftRightArrow", 37},
        {"up-down-arrow", 38},
        {"upDownArrow", 38},
        {"quad-arrow", 39},
        {"quadArrow", 39},
        {"pentagon-right", 51},
        {"homePlate", 51},
        {"chevron", 52},
        {"flowchart-process", 61},
        {"flowChartProcess", 61},
        {"flowchart-alternate-process", 62},
        {"flowChartAlternateProcess", 62},
        {"flowchart-decision", 63},
        {"flowChartDecision", 63},
        {"flowchart-data", 64},
        {"flowChartInputOutput", 64},
        {"flowchart-terminator", 69},
        {"flowChartTerminator", 69},
        {"star4", 91},
        {"star5", 92},
        {"star8", 93},
        {"star16", 94},
        {"star24", 95},
        {"star32", 96},
        {"wave", 103},
        {"doubleWave", 104},
        {"rectangular-callout", 105},
        {"wedgeRectCallout", 105},
        {"round-rectangular-callout", 106},
        {"wedgeRoundRectCallout", 106},
        {"round-callout", 107},
        {"wedgeEllipseCallout", 107},
        {"cloud-callout", 108},
        {"cloudCallout", 108},
        {"frame", 158},
    };
    std::string name = geometryType;
    if (name.rfind("ooxml-", 0) == 0)
        name = name.substr(6);
    auto found = types.find(name);
    return found == types.end() ? kNotPrimitive : found->second;
}

ShapeKind KindOf(const std::string& service, const std::string& geometryType, bool fontwork,
                 bool titleSlide) {
    ShapeKind kind;
    const std::string presentation = "com.sun.star.presentation.";
    if (service.rfind(presentation, 0) == 0) {
        // Placeholders: the presentation object kinds.
        static const std::map<std::string, int32_t> placeholders = {
            {"TitleTextShape", 1},     {"OutlinerShape", 2},     {"SubtitleShape", 4},
            {"GraphicObjectShape", 9}, {"OLE2Shape", 7},         {"ChartShape", 8},
            {"OrgChartShape", 11},     {"TableShape", 12},       {"CalcShape", 12},
            {"MediaShape", 10},        {"SlideNumberShape", 13}, {"HeaderShape", 14},
            {"FooterShape", 15},       {"DateTimeShape", 16},    {"NotesShape", 2},
            {"PageShape", 7},
        };
        auto found = placeholders.find(service.substr(presentation.size()));
        kind.type = 14;
        kind.autoShapeType = 1;
        kind.placeholderType = found == placeholders.end() ? 7 : found->second;
        if (kind.placeholderType == 1 && titleSlide)
            kind.placeholderType = 3;
        return kind;
    }
    if (EndsWith(service, ".GroupShape") || EndsWith(service, ".Shape3DSceneObject")) {
        kind.type = 6;
    } else if (EndsWith(service, ".CustomShape")) {
        if (fontwork || geometryType.rfind("fontwork", 0) == 0) {
            kind.type = 15;
            kind.autoShapeType = 1;
        } else if (geometryType == "mso-spt202") {
            // PowerPoint 97's text box, as LibreOffice imports it.
            kind.type = 17;
            kind.autoShapeType = 1;
        } else {
            kind.autoShapeType = AutoShapeTypeOf(geometryType);
            kind.type = kind.autoShapeType == kNotPrimitive ? 5 : 1;
        }
    } else if (EndsWith(service, ".TextShape")) {
        kind.type = 17;
        kind.autoShapeType = 1;
    } else if (EndsWith(service, ".LineShape")) {
        kind.type = 9;
    } else if (EndsWith(service, ".ConnectorShape")) {
        kind.type = 9;
        kind.connector = -1;
    } else if (EndsWith(service, ".RectangleShape")) {
        kind.type = 1;
        kind.autoShapeType = 1;
    } else if (EndsWith(service, ".EllipseShape")) {
        kind.type = 1;
        kind.autoShapeType = 9;
    } else if (EndsWith(service, "PolyLineShape") || EndsWith(service, "PolyPolygonShape") ||
               EndsWith(service, "BezierShape") || EndsWith(service, "FreeHandShape") ||
               EndsWith(service, "PolyPolygonBezierShape")) {
        kind.type = 5;
        kind.autoShapeType = kNotPrimitive;
    } else if (EndsWith(service, ".GraphicObjectShape")) {
        kind.type = 13;
        kind.autoShapeType = 1;
    } else if (EndsWith(service, ".OLE2Shape")) {
        kind.type = 7;
        kind.autoShapeType = 1;
    } else if (EndsWith(service, ".TableShape")) {
        kind.type = 19;
        kind.autoShapeType = 1;
    } else if (EndsWith(service, ".MediaShape") || EndsWith(service, ".PluginShape")) {
        kind.type = 16;
        kind.autoShapeType = 1;
    } else {
        // A kind the layer does not know: a picture, drawn by export.
        kind.type = 13;
        kind.autoShapeType = 1;
    }
    return kind;
}

int32_t BulletCharacter(int32_t code, const std::string& font) {
    if (code < 0xF000 || code > 0xF0FF)
        return code;
    const int32_t low = code - 0xF000;
    if (font.find("Wingdings") != std::string::npos) {
        static const std::map<int32_t, int32_t> wingdings = {
            {0x6C, 0x25CF}, {0x6E, 0x25A0}, {0x6F, 0x25A1}, {0x71, 0x2751}, {0x75, 0x25C6},
            {0x76, 0x2756}, {0x9F, 0x2022}, {0xA7, 0x25AA}, {0xA8, 0x25FB}, {0xD8, 0x27A2},
            {0xE0, 0x2192}, {0xE8, 0x2794}, {0xF0, 0x21E8}, {0xFC, 0x2713}, {0xFB, 0x2717},
        };
        auto found = wingdings.find(low);
        return found == wingdings.end() ? 0x2022 : found->second;
    }
    // "Symbol" and its kin: the code is the font's own character.
    static const std::map<int32_t, int32_t> symbol = {
        {0xB7, 0x2022}, {0xA8, 0x2666}, {0xAE, 0x2192}, {0xDE, 0x21D2}, {0x2D, 0x2212},
        {0xD7, 0x22C5}, {0xB0, 0x00B0}, {0xA7, 0x2663}, {0xA9, 0x2665}, {0xAA, 0x2660},
    };
    auto found = symbol.find(low);
    return found == symbol.end() ? low : found->second;
}

}  // namespace lv::office::snapshot
