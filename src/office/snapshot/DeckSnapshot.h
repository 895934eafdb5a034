#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole object model of one deck as plain records, in the object model's units and
// values (points, tri-states -1/0/-2, the object model's enumeration codes, colours as
// 0x00BBGGRR). A backend fills it once per deck (LibreOffice: inside the office process,
// in one pass); the layer's objects (Slide, Shape, TextRange, ...) read from it.
//
// Each record lists its fields once in Fields(), which the binary codec and the JSON
// writer both walk: a field added there travels everywhere.

namespace lv::office::snapshot {

struct ColorRecord {
    int32_t type = 1;  // msoColorTypeRGB: LibreOffice keeps no colour schemes
    uint32_t rgb = 0;  // 0x00BBGGRR
    int32_t schemeColor = 0;
    template <class V>
    void Fields(V& v) {
        v("Type", type);
        v("RGB", rgb);
        v("SchemeColor", schemeColor);
    }
};

struct FillRecord {
    int32_t type = 0;        // MsoFillType: 1 solid, 2 patterned, 3 gradient, 4 textured, 5
                             // background, 6 picture; 0 when not filled
    int32_t visible = 0;     // tri-state
    float transparency = 0;  // 0 .. 1
    ColorRecord foreColor, backColor;
    int32_t gradientColorType = 0;  // MsoGradientColorType: 1 one colour, 2 two colours
    float gradientDegree = 0;
    int32_t gradientStyle = 0;  // MsoGradientStyle: 1 horizontal, 2 vertical, ...
    int32_t gradientVariant = 0;
    int32_t presetGradientType = 0;
    int32_t pattern = 0;
    int32_t textureType = 0;
    int32_t presetTexture = 0;
    template <class V>
    void Fields(V& v) {
        v("Type", type);
        v("Visible", visible);
        v("Transparency", transparency);
        v("ForeColor", foreColor);
        v("BackColor", backColor);
        v("GradientColorType", gradientColorType);
        v("GradientDegree", gradientDegree);
        v("GradientStyle", gradientStyle);
        v("GradientVariant", gradientVariant);
        v("PresetGradientType", presetGradientType);
        v("Pattern", pattern);
        v("TextureType", textureType);
        v("PresetTexture", presetTexture);
    }
};

struct LineRecord {
    int32_t visible = 0;
    float weight = 0;  // points
    ColorRecord foreColor, backColor;
    int32_t dashStyle = 1;  // MsoLineDashStyle: 1 solid, 4 dash, 3 round dot, ...
    int32_t style = 1;      // MsoLineStyle: 1 single
    float transparency = 0;
    int32_t pattern = 0;
    int32_t beginArrowheadStyle = 1, beginArrowheadLength = 2, beginArrowheadWidth = 2;
    int32_t endArrowheadStyle = 1, endArrowheadLength = 2, endArrowheadWidth = 2;
    template <class V>
    void Fields(V& v) {
        v("Visible", visible);
        v("Weight", weight);
        v("ForeColor", foreColor);
        v("BackColor", backColor);
        v("DashStyle", dashStyle);
        v("Style", style);
        v("Transparency", transparency);
        v("Pattern", pattern);
        v("BeginArrowheadStyle", beginArrowheadStyle);
        v("BeginArrowheadLength", beginArrowheadLength);
        v("BeginArrowheadWidth", beginArrowheadWidth);
        v("EndArrowheadStyle", endArrowheadStyle);
        v("EndArrowheadLength", endArrowheadLength);
        v("EndArrowheadWidth", endArrowheadWidth);
    }
};

struct ShadowRecord {
    int32_t visible = 0;
    int32_t type = 0;  // MsoShadowType; 0 when there is none
    float offsetX = 0, offsetY = 0;
    ColorRecord foreColor;
    float transparency = 0;
    int32_t obscured = 0;
    template <class V>
    void Fields(V& v) {
        v("Visible", visible);
        v("Type", type);
        v("OffsetX", offsetX);
        v("OffsetY", offsetY);
        v("ForeColor", foreColor);
        v("Transparency", transparency);
        v("Obscured", obscured);
    }
};

struct FontRecord {
    std::string name;
    float size = 18;
    int32_t bold = 0, italic = 0, underline = 0, shadow = 0, emboss = 0;
    int32_t subscript = 0, superscript = 0;
    float baselineOffset = 0;  // -1 .. 1, from the escapement
    ColorRecord color;
    // Beyond the object model: the lines the office draws with the text and the
    // transparency of its colour.
    int32_t underlineStyle = 0;  // FontUnderline: 0 none, 1 single, 2 double, 12 bold, ...
    int32_t strikeout = 0;       // FontStrikeout: 0 none, 1 single, 2 double, 4 bold, ...
    float transparency = 0;      // 0 (opaque) .. 1
    template <class V>
    void Fields(V& v) {
        v("Name", name);
        v("Size", size);
        v("Bold", bold);
        v("Italic", italic);
        v("Underline", underline);
        v("Shadow", shadow);
        v("Emboss", emboss);
        v("Subscript", subscript);
        v("Superscript", superscript);
        v("BaselineOffset", baselineOffset);
        v("Color", color);
        v("UnderlineStyle", underlineStyle);
        v("Strikeout", strikeout);
        v("Transparency", transparency);
    }
};

struct BulletRecord {
    int32_t visible = 0;
    int32_t type = 0;       // PpBulletType: 0 none, 1 unnumbered, 2 numbered, 3 picture
    int32_t character = 0;  // Unicode; private-use symbol codes are mapped
    int32_t style = 0;      // PpNumberedBulletStyle for numbered bullets
    int32_t startValue = 1;
    float relativeSize = 1;
    int32_t useTextColor = -1, useTextFont = -1;
    FontRecord font;
    template <class V>
    void Fields(V& v) {
        v("Visible", visible);
        v("Type", type);
        v("Character", character);
        v("Style", style);
        v("StartValue", startValue);
        v("RelativeSize", relativeSize);
        v("UseTextColor", useTextColor);
        v("UseTextFont", useTextFont);
        v("Font", font);
    }
};

struct ParagraphFormatRecord {
    int32_t alignment = 1;  // PpParagraphAlignment: 1 left, 2 centre, 3 right, 4 justify
    float spaceBefore = 0, spaceAfter = 0, spaceWithin = 1;
    int32_t lineRuleBefore = 0, lineRuleAfter = 0, lineRuleWithin = -1;  // -1: in lines
    int32_t baseLineAlignment = 1;
    int32_t textDirection = 1;  // ppDirectionLeftToRight
    int32_t wordWrap = -1;
    BulletRecord bullet;
    template <class V>
    void Fields(V& v) {
        v("Alignment", alignment);
        v("SpaceBefore", spaceBefore);
        v("SpaceAfter", spaceAfter);
        v("SpaceWithin", spaceWithin);
        v("LineRuleBefore", lineRuleBefore);
        v("LineRuleAfter", lineRuleAfter);
        v("LineRuleWithin", lineRuleWithin);
        v("BaseLineAlignment", baseLineAlignment);
        v("TextDirection", textDirection);
        v("WordWrap", wordWrap);
        v("Bullet", bullet);
    }
};

// A run: a stretch of one paragraph in one font; once the layout is read, a stretch of one
// laid-out line drawn in one piece (a text portion of the office cut at its line ends).
// The fields whose text the page that shows them gives: its number, and its footer,
// header and date (the header and footer settings' own fields).
enum FieldKind : int32_t {
    kFieldOther = 0,
    kFieldSlideNumber = 1,
    kFieldFooter = 2,
    kFieldHeader = 3,
    kFieldDateTime = 4,
};

struct RunRecord {
    std::string text;
    int32_t start = 1;   // in characters from the frame's start, from 1
    int32_t length = 0;  // in characters (UTF-16 units, as the object model counts)
    FontRecord font;
    std::string url;    // the URL field this run shows, if any
    int32_t field = 0;  // -1 when the run shows a text field (URL, slide number, date, ...)
    // Beyond the object model: which field, for the fields a page fills with its own
    // values (FieldKind); 0 for others.
    int32_t fieldKind = 0;
    int32_t line = 0;  // the laid-out line of its paragraph the run lies on, from 0
    // The run's box as laid out, in points from the page's top left; 0 when no layout was
    // taken. BoundLeft is the baseline origin's x; for a rotated run the box is the run's
    // own, before the rotation by `angle` about (BoundLeft, baseline).
    float boundLeft = 0, boundTop = 0, boundWidth = 0, boundHeight = 0;
    float baseline = 0;           // the baseline origin's y, points (0: no layout)
    std::vector<float> advances;  // each character's advance along the baseline, points
    float angle = 0;              // degrees clockwise, as drawn (vertical text: 90)
    // The size its characters are drawn at, points (0: no layout): less than the font's
    // for a superscript or subscript and in a shape that shrinks its text to fit.
    float drawnSize = 0;
    // -1 when the run is drawn from right to left (Hebrew, Arabic): its first character
    // then ends at BoundLeft + BoundWidth and its last starts at BoundLeft; the advances
    // stay in the text's order.
    int32_t rightToLeft = 0;
    // The language of the run's characters as a Windows language id (1033 English, United
    // States; 1037 Hebrew; 2052 Chinese, PRC; ...): the locale of the script the office
    // writes them in (Western, Asian or Complex). 0 when the office gives none.
    int32_t languageId = 1033;
    template <class V>
    void Fields(V& v) {
        v("Text", text);
        v("Start", start);
        v("Length", length);
        v("Font", font);
        v("Url", url);
        v("Field", field);
        v("FieldKind", fieldKind);
        v("Line", line);
        v("BoundLeft", boundLeft);
        v("BoundTop", boundTop);
        v("BoundWidth", boundWidth);
        v("BoundHeight", boundHeight);
        v("Baseline", baseline);
        v("Advances", advances);
        v("Angle", angle);
        v("DrawnSize", drawnSize);
        v("RightToLeft", rightToLeft);
        v("LanguageID", languageId);
    }
};

struct ParagraphRecord {
    std::string text;  // without the paragraph end
    int32_t start = 1, length = 0;
    int32_t indentLevel = 1;  // from 1
    ParagraphFormatRecord format;
    std::vector<RunRecord> runs;
    // The bullet or list number as laid out ("•", "1.", "a)"), empty when none was drawn
    // or no layout was taken: its font (face, -1 for bold or italic, else 0), size
    // (points) and baseline origin, and the top of its box (points from the page's top
    // left).
    std::string labelText, labelFont;
    int32_t labelBold = 0, labelItalic = 0;
    float labelSize = 0, labelLeft = 0, labelTop = 0, labelBaseline = 0;
    template <class V>
    void Fields(V& v) {
        v("Text", text);
        v("Start", start);
        v("Length", length);
        v("IndentLevel", indentLevel);
        v("ParagraphFormat", format);
        v("Runs", runs);
        v("LabelText", labelText);
        v("LabelFont", labelFont);
        v("LabelBold", labelBold);
        v("LabelItalic", labelItalic);
        v("LabelSize", labelSize);
        v("LabelLeft", labelLeft);
        v("LabelTop", labelTop);
        v("LabelBaseline", labelBaseline);
    }
};

struct RulerLevelRecord {
    float firstMargin = 0, leftMargin = 0;
    template <class V>
    void Fields(V& v) {
        v("FirstMargin", firstMargin);
        v("LeftMargin", leftMargin);
    }
};

struct TabStopRecord {
    float position = 0;
    int32_t type = 1;  // PpTabStopType: 1 left, 2 centre, 3 right, 4 decimal
    template <class V>
    void Fields(V& v) {
        v("Position", position);
        v("Type", type);
    }
};

struct TextFrameRecord {
    int32_t hasText = 0;
    float marginLeft = 7.2f, marginRight = 7.2f, marginTop = 3.6f, marginBottom = 3.6f;
    int32_t autoSize = 0;  // PpAutoSize: 0 none, 1 shape to fit text
    int32_t wordWrap = -1;
    int32_t horizontalAnchor = 1;  // MsoHorizontalAnchor: 1 none, 2 centre
    int32_t verticalAnchor = 1;    // MsoVerticalAnchor: 1 top, 3 middle, 4 bottom
    int32_t orientation = 1;       // MsoTextOrientation: 1 horizontal
    std::vector<RulerLevelRecord> rulerLevels;
    std::vector<TabStopRecord> tabStops;
    std::vector<ParagraphRecord> paragraphs;
    template <class V>
    void Fields(V& v) {
        v("HasText", hasText);
        v("MarginLeft", marginLeft);
        v("MarginRight", marginRight);
        v("MarginTop", marginTop);
        v("MarginBottom", marginBottom);
        v("AutoSize", autoSize);
        v("WordWrap", wordWrap);
        v("HorizontalAnchor", horizontalAnchor);
        v("VerticalAnchor", verticalAnchor);
        v("Orientation", orientation);
        v("RulerLevels", rulerLevels);
        v("TabStops", tabStops);
        v("Paragraphs", paragraphs);
    }
};

struct TextEffectRecord {
    std::string text, fontName;
    float fontSize = 36;
    int32_t fontBold = 0, fontItalic = 0;
    int32_t presetTextEffect = 0, presetShape = 0;
    int32_t alignment = 2;  // MsoTextEffectAlignment: 2 centred
    int32_t kernedPairs = 0, normalizedHeight = 0, rotatedChars = 0;
    float tracking = 1;
    template <class V>
    void Fields(V& v) {
        v("Text", text);
        v("FontName", fontName);
        v("FontSize", fontSize);
        v("FontBold", fontBold);
        v("FontItalic", fontItalic);
        v("PresetTextEffect", presetTextEffect);
        v("PresetShape", presetShape);
        v("Alignment", alignment);
        v("KernedPairs", kernedPairs);
        v("NormalizedHeight", normalizedHeight);
        v("RotatedChars", rotatedChars);
        v("Tracking", tracking);
    }
};

struct NodeRecord {
    int32_t editingType = 0;  // MsoEditingType: 0 auto, 1 corner
    int32_t segmentType = 0;  // MsoSegmentType: 0 line, 1 curve
    float x = 0, y = 0;       // points on the slide
    // -1 when the node begins another figure of the outline (the pen moves to it without
    // drawing); the object model's node list has no such member.
    int32_t startsFigure = 0;
    template <class V>
    void Fields(V& v) {
        v("EditingType", editingType);
        v("SegmentType", segmentType);
        v("X", x);
        v("Y", y);
        v("StartsFigure", startsFigure);
    }
};

struct HyperlinkRecord {
    int32_t type = 0;  // MsoHyperlinkType: 0 a text range, 1 a shape
    std::string address, subAddress, textToDisplay, screenTip, emailSubject;
    template <class V>
    void Fields(V& v) {
        v("Type", type);
        v("Address", address);
        v("SubAddress", subAddress);
        v("TextToDisplay", textToDisplay);
        v("ScreenTip", screenTip);
        v("EmailSubject", emailSubject);
    }
};

struct ActionSettingRecord {
    int32_t action = 0;  // PpActionType: 0 none, 1 next slide, ..., 7 hyperlink, 6 run program
    int32_t animateAction = 0;
    std::string run, slideShowName;
    HyperlinkRecord hyperlink;
    int32_t soundType = 0;  // PpSoundEffectType: 0 none, 1 stop previous, 2 file
    std::string soundName;
    template <class V>
    void Fields(V& v) {
        v("Action", action);
        v("AnimateAction", animateAction);
        v("Run", run);
        v("SlideShowName", slideShowName);
        v("Hyperlink", hyperlink);
        v("SoundType", soundType);
        v("SoundName", soundName);
    }
};

struct AnimationRecord {
    int32_t animate = 0;
    int32_t animationOrder = 0;
    int32_t entryEffect = 0;
    int32_t advanceMode = 1;  // PpAdvanceMode: 1 on click, 2 on time
    float advanceTime = 0;
    int32_t afterEffect = 0;
    int32_t animateBackground = 0, animateTextInReverse = 0;
    int32_t chartUnitEffect = 0, textLevelEffect = 0, textUnitEffect = 0;
    ColorRecord dimColor;
    int32_t soundType = 0;
    std::string soundName;
    template <class V>
    void Fields(V& v) {
        v("Animate", animate);
        v("AnimationOrder", animationOrder);
        v("EntryEffect", entryEffect);
        v("AdvanceMode", advanceMode);
        v("AdvanceTime", advanceTime);
        v("AfterEffect", afterEffect);
        v("AnimateBackground", animateBackground);
        v("AnimateTextInReverse", animateTextInReverse);
        v("ChartUnitEffect", chartUnitEffect);
        v("TextLevelEffect", textLevelEffect);
        v("TextUnitEffect", textUnitEffect);
        v("DimColor", dimColor);
        v("SoundType", soundType);
        v("SoundName", soundName);
    }
};

// A sound's format as the object model numbers it (PpSoundFormatType): none 0, WAV 1,
// MIDI 2. The model has no number for any other format (MP3, AAC, ...), and its -2 means a
// selection of several; such a sound is kSoundFormatOther, past the model's numbers, so
// that no caller takes it for one of them.
constexpr int32_t kSoundFormatNone = 0;
constexpr int32_t kSoundFormatWav = 1;
constexpr int32_t kSoundFormatMidi = 2;
constexpr int32_t kSoundFormatOther = 4;

struct SoundRecord {
    int32_t type = kSoundFormatNone;  // kSoundFormat...
    std::string sourceFullName;       // a linked sound's local file; "" when embedded
    std::string mediaUrl;             // the office's own address of the media, for Export
    template <class V>
    void Fields(V& v) {
        v("Type", type);
        v("SourceFullName", sourceFullName);
        v("MediaUrl", mediaUrl);
    }
};

struct ShapeRecord {
    int32_t id = 0;
    // The shape's description (AlternativeText) and its short title, both for readers who
    // cannot see it.
    std::string name, alternativeText, title;
    int32_t type = 1;           // MsoShapeType
    int32_t autoShapeType = 1;  // MsoAutoShapeType; -2 for non-autoshapes
    std::string officeKind;     // LibreOffice's own kind ("ooxml-rect", "GraphicObjectShape")
    float left = 0, top = 0, width = 0, height = 0;  // the unrotated box, points
    float rotation = 0;                              // degrees clockwise
    int32_t horizontalFlip = 0, verticalFlip = 0;
    int32_t visible = -1;
    int32_t zOrderPosition = 1;
    int32_t connector = 0;
    int32_t lockAspectRatio = 0;
    int32_t hasTextFrame = 0, hasTable = 0, hasChart = 0;
    int32_t placeholderType = 0;  // PpPlaceholderType when type is msoPlaceholder
    int32_t mediaType = 0;        // PpMediaType: 1 other, 2 sound, 3 movie
    FillRecord fill;
    LineRecord line;
    ShadowRecord shadow;
    TextFrameRecord textFrame;
    TextEffectRecord textEffect;
    std::vector<NodeRecord> nodes;
    std::vector<ShapeRecord> groupItems;
    // A table's size and its cells row by row, each a shape holding the cell's text.
    int32_t tableRows = 0, tableColumns = 0;
    std::vector<ShapeRecord> cells;
    std::string linkSource;  // LinkFormat.SourceFullName of linked pictures and objects
    SoundRecord sound;
    AnimationRecord animation;
    std::vector<ActionSettingRecord> actionSettings;  // 1 mouse click, 2 mouse over
    // Where the shape sits in the office's document, for the live calls: the page
    // (slides from 0; masters from -1 downwards) and the index path through groups.
    int32_t page = 0;
    std::vector<int32_t> path;
    template <class V>
    void Fields(V& v) {
        v("Id", id);
        v("Name", name);
        v("AlternativeText", alternativeText);
        v("Title", title);
        v("Type", type);
        v("AutoShapeType", autoShapeType);
        v("OfficeKind", officeKind);
        v("Left", left);
        v("Top", top);
        v("Width", width);
        v("Height", height);
        v("Rotation", rotation);
        v("HorizontalFlip", horizontalFlip);
        v("VerticalFlip", verticalFlip);
        v("Visible", visible);
        v("ZOrderPosition", zOrderPosition);
        v("Connector", connector);
        v("LockAspectRatio", lockAspectRatio);
        v("HasTextFrame", hasTextFrame);
        v("HasTable", hasTable);
        v("HasChart", hasChart);
        v("PlaceholderType", placeholderType);
        v("MediaType", mediaType);
        v("Fill", fill);
        v("Line", line);
        v("Shadow", shadow);
        v("TextFrame", textFrame);
        v("TextEffect", textEffect);
        v("Nodes", nodes);
        v("GroupItems", groupItems);
        v("TableRows", tableRows);
        v("TableColumns", tableColumns);
        v("Cells", cells);
        v("LinkSource", linkSource);
        v("Sound", sound);
        v("AnimationSettings", animation);
        v("ActionSettings", actionSettings);
        v("Page", page);
        v("Path", path);
    }
};

struct HeaderFooterRecord {
    int32_t visible = 0;
    std::string text;
    int32_t useFormat = 0, format = 0;  // date and time only
    template <class V>
    void Fields(V& v) {
        v("Visible", visible);
        v("Text", text);
        v("UseFormat", useFormat);
        v("Format", format);
    }
};

struct HeadersFootersRecord {
    HeaderFooterRecord footer, dateAndTime, slideNumber, header;
    int32_t displayOnTitleSlide = -1;
    template <class V>
    void Fields(V& v) {
        v("Footer", footer);
        v("DateAndTime", dateAndTime);
        v("SlideNumber", slideNumber);
        v("Header", header);
        v("DisplayOnTitleSlide", displayOnTitleSlide);
    }
};

struct TransitionRecord {
    int32_t entryEffect = 0;
    int32_t speed = 2;  // PpTransitionSpeed: 1 slow, 2 medium, 3 fast
    int32_t advanceOnClick = -1, advanceOnTime = 0;
    float advanceTime = 0;
    float duration = 0;  // seconds, as LibreOffice runs the effect
    int32_t hidden = 0;
    int32_t soundType = 0;
    std::string soundName;
    int32_t loopSoundUntilNext = 0;
    template <class V>
    void Fields(V& v) {
        v("EntryEffect", entryEffect);
        v("Speed", speed);
        v("AdvanceOnClick", advanceOnClick);
        v("AdvanceOnTime", advanceOnTime);
        v("AdvanceTime", advanceTime);
        v("Duration", duration);
        v("Hidden", hidden);
        v("SoundType", soundType);
        v("SoundName", soundName);
        v("LoopSoundUntilNext", loopSoundUntilNext);
    }
};

struct MasterRecord {
    std::string name;
    float width = 720, height = 540;
    std::vector<ShapeRecord> shapes;
    // One rectangle covering the page, its Fill the background.
    std::vector<ShapeRecord> background;
    HeadersFootersRecord headersFooters;
    // The eight colours of ColorScheme (background, text, shadow, title, fill, accent,
    // hyperlink, followed hyperlink) as the master draws them, 0x00BBGGRR.
    std::vector<uint32_t> colorScheme;
    template <class V>
    void Fields(V& v) {
        v("Name", name);
        v("Width", width);
        v("Height", height);
        v("Shapes", shapes);
        v("Background", background);
        v("HeadersFooters", headersFooters);
        v("ColorScheme", colorScheme);
    }
};

struct SlideRecord {
    int32_t slideID = 0, slideIndex = 0, slideNumber = 0;
    std::string name;
    int32_t layout = 0;  // PpSlideLayout
    int32_t master = 0;  // index into DeckSnapshot::masters
    int32_t displayMasterShapes = -1, followMasterBackground = -1;
    // One rectangle covering the page, its Fill the slide's own background, when
    // followMasterBackground is 0; empty otherwise.
    std::vector<ShapeRecord> background;
    std::vector<ShapeRecord> shapes;
    std::vector<HyperlinkRecord> hyperlinks;
    TransitionRecord transition;
    HeadersFootersRecord headersFooters;
    std::vector<ShapeRecord> notesShapes;
    template <class V>
    void Fields(V& v) {
        v("SlideID", slideID);
        v("SlideIndex", slideIndex);
        v("SlideNumber", slideNumber);
        v("Name", name);
        v("Layout", layout);
        v("Master", master);
        v("DisplayMasterShapes", displayMasterShapes);
        v("FollowMasterBackground", followMasterBackground);
        v("Background", background);
        v("Shapes", shapes);
        v("Hyperlinks", hyperlinks);
        v("SlideShowTransition", transition);
        v("HeadersFooters", headersFooters);
        v("NotesShapes", notesShapes);
    }
};

struct SlideShowSettingsRecord {
    int32_t startingSlide = 1, endingSlide = 1;
    int32_t loopUntilStopped = 0;
    int32_t advanceMode = 2;  // PpSlideShowAdvanceMode: 1 manual, 2 use timings
    int32_t rangeType = 1;    // PpSlideShowRangeType: 1 show all
    int32_t showType = 1;     // PpSlideShowType: 1 speaker
    template <class V>
    void Fields(V& v) {
        v("StartingSlide", startingSlide);
        v("EndingSlide", endingSlide);
        v("LoopUntilStopped", loopUntilStopped);
        v("AdvanceMode", advanceMode);
        v("RangeType", rangeType);
        v("ShowType", showType);
    }
};

struct DeckSnapshot {
    float slideWidth = 720, slideHeight = 540;  // points
    int32_t firstSlideNumber = 1;
    std::vector<MasterRecord> masters;
    std::vector<SlideRecord> slides;
    int32_t slideMaster = -1;  // index into masters; -1 when there is none
    int32_t titleMaster = -1;  // index into masters; -1 when there is no title master
    SlideShowSettingsRecord slideShowSettings;
    // What the reader could not read exactly, one line each, for the user.
    std::vector<std::string> warnings;
    std::string title;  // the document's title property, empty when it has none
    template <class V>
    void Fields(V& v) {
        v("SlideWidth", slideWidth);
        v("SlideHeight", slideHeight);
        v("FirstSlideNumber", firstSlideNumber);
        v("Masters", masters);
        v("Slides", slides);
        v("SlideMaster", slideMaster);
        v("TitleMaster", titleMaster);
        v("SlideShowSettings", slideShowSettings);
        v("Warnings", warnings);
        v("Title", title);
    }
};

}  // namespace lv::office::snapshot
