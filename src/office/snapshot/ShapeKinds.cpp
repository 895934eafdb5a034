/*
 * Classifies LibreOffice shapes for the object model by shape type, MsoAutoShapeType, placeholder
 * type and a connector mark. KindOf decides by the shape's service name: it checks the
 * presentation placeholder prefix first, then a chain of name suffixes. Custom shapes go through
 * AutoShapeTypeOf, which strips any "ooxml-" prefix from the geometry name, maps it to a type, and
 * gives kNotPrimitive when it knows none. BulletCharacter separately turns symbol-font bullet
 * codes from the 0xF000 block into ordinary characters. All lookup maps are function-local statics
 * built on first use.
 */
#include "office/snapshot/ShapeKinds.h"

#include <map>

namespace lv::office::snapshot {

namespace {

// The auto-shape type for a geometry that AutoShapeTypeOf does not know; KindOf turns it into
// shape type 5, as it does for polygon and Bezier shapes.
constexpr int32_t kNotPrimitive = 138;

bool EndsWith(const std::string& text, const std::string& tail) {
    // The size check comes first so that the subtraction below cannot wrap around when the tail is
    // longer than the text.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Both naming schemes map to the same number, so "round-rectangle", "roundRect" and
// "ooxml-roundRect" all give 5. Some types, such as 112, 116, 120 and 137, have only an "mso-sptN"
// name, and 138 has no entry at all. Any unlisted name, "mso-spt100" among them, gives
// kNotPrimitive.
int32_t AutoShapeTypeOf(const std::string& geometryType) {
    // Every preset with an MsoAutoShapeType, by LibreOffice's own name (the binary
    // format's shape numbers as "mso-sptN" where LibreOffice has no word for them) and by
    // its OOXML preset name ("ooxml-" + preset). PowerPoint 97's shapes that the object
    // model has no type for (the notched circular arrow, "mso-spt100", among them) stay
    // freeforms.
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
        {"mso-spt19", 25},
        {"arc", 25},
        {"bracket-pair", 26},
        {"bracketPair", 26},
        {"brace-pair", 27},
        {"bracePair", 27},
        {"mso-spt21", 28},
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
        {"mso-spt182", 40},
        {"leftRightUpArrow", 40},
        {"mso-spt91", 41},
        {"bentArrow", 41},
        {"mso-spt101", 42},
        {"uturnArrow", 42},
        {"mso-spt89", 43},
        {"leftUpArrow", 43},
        {"mso-spt90", 44},
        {"bentUpArrow", 44},
        {"mso-spt102", 45},
        {"curvedRightArrow", 45},
        {"mso-spt103", 46},
        {"curvedLeftArrow", 46},
        {"mso-spt104", 47},
        {"curvedUpArrow", 47},
        {"mso-spt105", 48},
        {"curvedDownArrow", 48},
        {"striped-right-arrow", 49},
        {"stripedRightArrow", 49},
        {"notched-right-arrow", 50},
        {"notchedRightArrow", 50},
        {"pentagon-right", 51},
        {"homePlate", 51},
        {"chevron", 52},
        {"right-arrow-callout", 53},
        {"rightArrowCallout", 53},
        {"left-arrow-callout", 54},
        {"leftArrowCallout", 54},
        {"up-arrow-callout", 55},
        {"upArrowCallout", 55},
        {"down-arrow-callout", 56},
        {"downArrowCallout", 56},
        {"left-right-arrow-callout", 57},
        {"leftRightArrowCallout", 57},
        {"up-down-arrow-callout", 58},
        {"upDownArrowCallout", 58},
        {"quad-arrow-callout", 59},
        {"quadArrowCallout", 59},
        {"circular-arrow", 60},
        {"circularArrow", 60},
        {"flowchart-process", 61},
        {"flowChartProcess", 61},
        {"flowchart-alternate-process", 62},
        {"flowChartAlternateProcess", 62},
        {"flowchart-decision", 63},
        {"flowChartDecision", 63},
        {"flowchart-data", 64},
        {"flowChartInputOutput", 64},
        {"flowchart-predefined-process", 65},
        {"flowChartPredefinedProcess", 65},
        {"flowchart-internal-storage", 66},
        {"flowChartInternalStorage", 66},
        {"flowchart-document", 67},
        {"flowChartDocument", 67},
        {"flowchart-multidocument", 68},
        {"flowChartMultidocument", 68},
        {"flowchart-terminator", 69},
        {"flowChartTerminator", 69},
        {"flowchart-preparation", 70},
        {"flowChartPreparation", 70},
        {"flowchart-manual-input", 71},
        {"flowChartManualInput", 71},
        {"flowchart-manual-operation", 72},
        {"flowChartManualOperation", 72},
        {"flowchart-connector", 73},
        {"flowChartConnector", 73},
        {"flowchart-off-page-connector", 74},
        {"flowChartOffpageConnector", 74},
        {"flowchart-card", 75},
        {"flowChartPunchedCard", 75},
        {"flowchart-punched-tape", 76},
        {"flowChartPunchedTape", 76},
        {"flowchart-summing-junction", 77},
        {"flowChartSummingJunction", 77},
        {"flowchart-or", 78},
        {"flowChartOr", 78},
        {"flowchart-collate", 79},
        {"flowChartCollate", 79},
        {"flowchart-sort", 80},
        {"flowChartSort", 80},
        {"flowchart-extract", 81},
        {"flowChartExtract", 81},
        {"flowchart-merge", 82},
        {"flowChartMerge", 82},
        {"flowchart-stored-data", 83},
        {"flowChartOnlineStorage", 83},
        {"flowchart-delay", 84},
        {"flowChartDelay", 84},
        {"flowchart-sequential-access", 85},
        {"flowChartMagneticTape", 85},
        {"flowchart-magnetic-disk", 86},
        {"flowChartMagneticDisk", 86},
        {"flowchart-direct-access-storage", 87},
        {"flowChartMagneticDrum", 87},
        {"flowchart-display", 88},
        {"flowChartDisplay", 88},
        {"mso-spt71", 89},
        {"irregularSeal1", 89},
        {"bang", 90},
        {"irregularSeal2", 90},
        {"star4", 91},
        {"star5", 92},
        {"star8", 93},
        {"mso-spt59", 94},
        {"star16", 94},
        {"star24", 95},
        {"mso-spt60", 96},
        {"star32", 96},
        {"mso-spt54", 97},
        {"ribbon2", 97},
        {"mso-spt53", 98},
        {"ribbon", 98},
        {"mso-spt108", 99},
        {"ellipseRibbon2", 99},
        {"mso-spt107", 100},
        {"ellipseRibbon", 100},
        {"vertical-scroll", 101},
        {"verticalScroll", 101},
        {"horizontal-scroll", 102},
        {"horizontalScroll", 102},
        {"mso-spt64", 103},
        {"wave", 103},
        {"mso-spt188", 104},
        {"doubleWave", 104},
        {"rectangular-callout", 105},
        {"wedgeRectCallout", 105},
        {"round-rectangular-callout", 106},
        {"wedgeRoundRectCallout", 106},
        {"round-callout", 107},
        {"wedgeEllipseCallout", 107},
        {"cloud-callout", 108},
        {"cloudCallout", 108},
        {"line-callout-1", 109},
        {"borderCallout1", 109},
        {"line-callout-2", 110},
        {"borderCallout2", 110},
        {"mso-spt49", 111},
        {"borderCallout3", 111},
        {"mso-spt180", 112},
        {"mso-spt44", 113},
        {"accentCallout1", 113},
        {"mso-spt45", 114},
        {"accentCallout2", 114},
        {"mso-spt46", 115},
        {"accentCallout3", 115},
        {"mso-spt179", 116},
        {"mso-spt41", 117},
        {"callout1", 117},
        {"mso-spt42", 118},
        {"callout2", 118},
        {"mso-spt43", 119},
        {"callout3", 119},
        {"mso-spt178", 120},
        {"mso-spt50", 121},
        {"accentBorderCallout1", 121},
        {"mso-spt51", 122},
        {"accentBorderCallout2", 122},
        {"mso-spt52", 123},
        {"accentBorderCallout3", 123},
        {"line-callout-3", 124},
        {"mso-spt189", 125},
        {"actionButtonBlank", 125},
        {"mso-spt190", 126},
        {"actionButtonHome", 126},
        {"mso-spt191", 127},
        {"actionButtonHelp", 127},
        {"mso-spt192", 128},
        {"actionButtonInformation", 128},
        {"mso-spt194", 129},
        {"actionButtonBackPrevious", 129},
        {"mso-spt193", 130},
        {"actionButtonForwardNext", 130},
        {"mso-spt196", 131},
        {"actionButtonBeginning", 131},
        {"mso-spt195", 132},
        {"actionButtonEnd", 132},
        {"mso-spt197", 133},
        {"actionButtonReturn", 133},
        {"mso-spt198", 134},
        {"actionButtonDocument", 134},
        {"mso-spt199", 135},
        {"actionButtonSound", 135},
        {"mso-spt200", 136},
        {"actionButtonMovie", 136},
        {"mso-spt17", 137},
        {"mso-spt129", 139},
        {"flowChartOfflineStorage", 139},
        {"leftRightRibbon", 140},
        {"diagStripe", 141},
        {"pie", 142},
        {"nonIsoscelesTrapezoid", 143},
        {"decagon", 144},
        {"heptagon", 145},
        {"dodecagon", 146},
        {"star6", 147},
        {"star7", 148},
        {"star10", 149},
        {"star12", 150},
        {"round1Rect", 151},
        {"round2SameRect", 152},
        {"round2DiagRect", 153},
        {"snipRoundRect", 154},
        {"snip1Rect", 155},
        {"snip2SameRect", 156},
        {"snip2DiagRect", 157},
        {"frame", 158},
        {"halfFrame", 159},
        {"teardrop", 160},
        {"chord", 161},
        {"corner", 162},
        {"mathPlus", 163},
        {"mathMinus", 164},
        {"mathMultiply", 165},
        {"mathDivide", 166},
        {"mathEqual", 167},
        {"mathNotEqual", 168},
        {"cornerTabs", 169},
        {"squareTabs", 170},
        {"plaqueTabs", 171},
        {"gear6", 172},
        {"gear9", 173},
        {"funnel", 174},
        {"pieWedge", 175},
        {"leftCircularArrow", 176},
        {"leftRightCircularArrow", 177},
        {"swooshArrow", 178},
        {"cloud", 179},
        {"chartX", 180},
        {"chartStar", 181},
        {"chartPlus", 182},
        {"lineInv", 183},
    };
    std::string name = geometryType;
    // rfind from position 0 is a starts-with test. Only one leading "ooxml-" is cut, so
    // "ooxml-ooxml-rect" looks up "ooxml-rect" and misses.
    if (name.rfind("ooxml-", 0) == 0)
        name = name.substr(6);
    auto found = types.find(name);
    return found == types.end() ? kNotPrimitive : found->second;
}

// The presentation prefix is tested before any suffix, so a presentation GraphicObjectShape or
// TableShape becomes a placeholder, not a picture or a table. The suffix tests then run in order
// and the first hit wins. The leading dot in ".LineShape" keeps "PolyLineShape" out of the line
// branch, which comes earlier, and "PolyPolygonBezierShape" is already caught by the "BezierShape"
// test.
ShapeKind KindOf(const std::string& service, const std::string& geometryType, bool fontwork,
                 bool titleSlide) {
    // Fields that a branch does not set keep ShapeKind's defaults, as autoShapeType does for
    // groups, lines and connectors.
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
        // The part after the prefix, such as "TitleTextShape", picks the placeholder type.
        auto found = placeholders.find(service.substr(presentation.size()));
        // Every placeholder is shape type 14 with auto-shape type 1, whatever its kind.
        kind.type = 14;
        kind.autoShapeType = 1;
        // An unlisted presentation kind gets 7, the same value as OLE2Shape and PageShape.
        kind.placeholderType = found == placeholders.end() ? 7 : found->second;
        // A title placeholder on a title slide is reported as 3 instead of 1; other kinds ignore
        // titleSlide.
        if (kind.placeholderType == 1 && titleSlide)
            kind.placeholderType = 3;
        return kind;
    }
    // Groups and 3D scenes both become type 6, with no auto-shape type set.
    if (EndsWith(service, ".GroupShape") || EndsWith(service, ".Shape3DSceneObject")) {
        kind.type = 6;
    } else if (EndsWith(service, ".CustomShape")) {
        // Fontwork is tested first, by the flag or by a geometry name starting with "fontwork", so
        // such a shape never reaches the table even if its name is listed there.
        if (fontwork || geometryType.rfind("fontwork", 0) == 0) {
            kind.type = 15;
            kind.autoShapeType = 1;
        } else if (geometryType == "mso-spt202") {
            // PowerPoint 97's text box, as LibreOffice imports it.
            kind.type = 17;
            kind.autoShapeType = 1;
        } else {
            // Example: "chevron" gives 52 and type 1; "mso-spt100" gives kNotPrimitive and so type
            // 5, a freeform.
            kind.autoShapeType = AutoShapeTypeOf(geometryType);
            kind.type = kind.autoShapeType == kNotPrimitive ? 5 : 1;
        }
    } else if (EndsWith(service, ".TextShape")) {
        // Gives the same result as PowerPoint 97's text box above: type 17 with auto-shape type 1.
        kind.type = 17;
        kind.autoShapeType = 1;
    } else if (EndsWith(service, ".LineShape")) {
        kind.type = 9;
    } else if (EndsWith(service, ".ConnectorShape")) {
        kind.type = 9;
        // Connectors share type 9 with lines; the -1 in connector is what tells them apart.
        kind.connector = -1;
    } else if (EndsWith(service, ".RectangleShape")) {
        // Rectangle and ellipse shapes get auto-shape types 1 and 9, the same values
        // AutoShapeTypeOf gives "rectangle" and "ellipse".
        kind.type = 1;
        kind.autoShapeType = 1;
    } else if (EndsWith(service, ".EllipseShape")) {
        kind.type = 1;
        kind.autoShapeType = 9;
    } else if (EndsWith(service, "PolyLineShape") || EndsWith(service, "PolyPolygonShape") ||
               EndsWith(service, "BezierShape") || EndsWith(service, "FreeHandShape") ||
               EndsWith(service, "PolyPolygonBezierShape")) {
        // Paths carry kNotPrimitive, matching a custom shape whose geometry has no auto-shape
        // type.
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
        // Media and plugin shapes both become type 16.
        kind.type = 16;
        kind.autoShapeType = 1;
    } else {
        // A kind the layer does not know: a picture, drawn by export.
        kind.type = 13;
        kind.autoShapeType = 1;
    }
    return kind;
}

// Codes outside 0xF000 to 0xF0FF pass through unchanged. Inside that range, the low byte is looked
// up by font. "Wingdings" fonts use the first map and fall back to 0x2022; any other font uses the
// second map and falls back to the low byte itself. Examples: 0xF0B7 in "Symbol" gives 0x2022,
// 0xF0FC in "Wingdings" gives 0x2713, 0xF041 in "Symbol" gives 0x41, and 0x2022 in any font stays
// 0x2022.
int32_t BulletCharacter(int32_t code, const std::string& font) {
    if (code < 0xF000 || code > 0xF0FF)
        return code;
    const int32_t low = code - 0xF000;
    // This is a case-sensitive substring test, so "Wingdings 2" and "Wingdings 3" also use this
    // map; an empty font name takes the other branch.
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
