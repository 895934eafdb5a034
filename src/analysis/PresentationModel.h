#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lv::swf {
class Font;
}

namespace lv {

// One entry of the font registry: a face in one style, with every character drawn in it.
// Filled by the text analysis; font capture sets fontHandle.
struct FontUsage {
    std::string face;  // face name (UTF-8)
    int bold = 0;      // non-zero: bold (0 or -1 in `fonts`, 0 or 1 in the fallback slots)
    int italic = 0;    // non-zero: italic
    std::string text;  // UTF-8 text of all runs in this face and style, duplicates included
    std::vector<uint32_t> codes;                  // bullet codes (low 16 bits: a UTF-16 code unit)
    std::shared_ptr<const swf::Font> fontHandle;  // the movie font, once captured
};

// The Chinese name of SimSun (宋体), the face of the fallback slots.
inline const char* const kFallbackFace = "\xE5\xAE\x8B\xE4\xBD\x93";

// The records below hold what the presentation reports, unconverted: lengths in points,
// enumerations and flags with the object model's own values (tri-states -1 true, 0 false,
// -2 mixed). Every record starts empty; appending a record copies it, nested lists too.

// A colour as read from a ColorFormat.
struct ColorInfo {
    int RGB = 0;          // 0x00BBGGRR; for a scheme colour, what the scheme gives its index
    int SchemeColor = 0;  // set only when Type is 2
    int Type = 0;         // 1 RGB, 2 scheme colour, others as reported
};

struct PageSetupInfo {
    int FirstSlideNumber = 0;
    int NotesOrientation = 0;
    int SlideOrientation = 0;
    float SlideHeight = 0;
    float SlideWidth = 0;
    int SlideSize = 0;
};

struct ShowSettingsInfo {
    ColorInfo PointerColor;
    int StartingSlide = 0;
    int EndingSlide = 0;
    int AdvanceMode = 0;
    int LoopUntilStopped = 0;
    int RangeType = 0;
    int ShowType = 0;
    int ShowWithAnimation = 0;
    int ShowWithNarration = 0;
    std::string SlideShowName;
};

struct HeaderFooterInfo {
    std::string Text;   // Header and Footer only, when visible
    int UseFormat = 0;  // DateAndTime only, when visible
    int Visible = 0;
};

struct HeadersFootersInfo {
    HeaderFooterInfo DateAndTime;
    HeaderFooterInfo Footer;
    HeaderFooterInfo Header;
    HeaderFooterInfo SlideNumber;
    int DisplayOnTitleSlide = 0;
};

struct TransitionInfo {
    int SoundEffect = 0;  // the Type of the transition's SoundEffect
    int AdvanceOnClick = 0;
    int AdvanceOnTime = 0;
    float AdvanceTime = 0;  // seconds
    int EntryEffect = 0;    // a PpEntryEffect value
    int LoopSoundUntilNext = 0;
    int Speed = 0;
};

struct HyperlinkInfo {
    std::string Address;
    std::string EmailSubject;
    std::string ScreenTip;
    std::string SubAddress;
    std::string TextToDisplay;
    int Type = 0;
    int color = 0;  // 0x00BBGGRR: the scheme's hyperlink colour when the slide was read
};

struct ActionInfo {
    int SoundEffect = 0;
    int Action = 0;
    int AnimateAction = 0;
    std::string Run;
    std::string SlideShowName;
};

struct AnimationInfo {
    ColorInfo DimColor;
    int SoundEffect = 0;
    int AdvanceMode = 0;
    float AdvanceTime = 0;
    int AfterEffect = 0;
    int Animate = 0;
    int AnimateBackground = 0;
    int AnimateTextInReverse = 0;
    int AnimationOrder = 0;
    int ChartUnitEffect = 0;
    int EntryEffect = 0;  // a PpEntryEffect value
    int TextLevelEffect = 0;
    int TextUnitEffect = 0;
};

struct FillInfo {
    ColorInfo BackColor;
    ColorInfo ForeColor;
    int GradientColorType = 0;
    float GradientDegree = 0;
    int GradientStyle = 0;
    int GradientVariant = 0;
    int Pattern = 0;
    int PresetGradientType = 0;
    int PresetTexture = 0;
    int TextureType = 0;
    float Transparency = 0;
    int Type = 0;
    int Visible = 0;
};

struct LineInfo {
    ColorInfo BackColor;
    ColorInfo ForeColor;
    int BeginArrowheadLength = 0;
    int BeginArrowheadStyle = 0;
    int BeginArrowheadWidth = 0;
    int DashStyle = 0;
    int EndArrowheadLength = 0;
    int EndArrowheadStyle = 0;
    int EndArrowheadWidth = 0;
    int Pattern = 0;
    int Style = 0;
    float Transparency = 0;
    int Visible = 0;
    float Weight = 0;  // points
};

struct ShadowInfo {
    ColorInfo ForeColor;
    int Obscured = 0;
    float OffsetX = 0;
    float OffsetY = 0;
    float Transparency = 0;
    int Type = 0;
    int Visible = 0;
};

struct TextEffectInfo {
    int Alignment = 0;
    int FontBold = 0;
    int FontItalic = 0;
    std::string FontName;
    float FontSize = 0;
    int KernedPairs = 0;
    int NormalizedHeight = 0;
    int PresetShape = 0;
    int PresetTextEffect = 0;
    int RotatedChars = 0;
    std::string Text;
    float Tracking = 0;
};

// One node of a freeform outline.
struct PathNode {
    int EditingType = 0;
    int SegmentType = 0;
    float x = 0;  // points
    float y = 0;
};

struct RulerLevelInfo {
    float FirstMargin = 0;
    float LeftMargin = 0;
};

struct TabStopInfo {
    float Position = 0;
    int Type = 0;
};

struct FontInfo {
    ColorInfo Color;
    int AutoRotateNumbers = 0;
    int Bold = 0;
    int Embeddable = 0;
    int Embedded = 0;
    int Emboss = 0;
    int Italic = 0;
    std::string Name;
    std::string NameAscii;
    std::string NameComplexScript;
    std::string NameFarEast;
    std::string NameOther;
    int Shadow = 0;
    float Size = 0;  // points
    int Subscript = 0;
    int Superscript = 0;
    int Underline = 0;
};

struct BulletInfo {
    FontInfo Font;
    int Character = 0;
    float RelativeSize = 0;
    int StartValue = 0;
    int Style = 0;
    int Type = 0;
    int UseTextColor = 0;
    int UseTextFont = 0;
    int Visible = 0;
};

struct ParagraphFormatInfo {
    BulletInfo Bullet;
    int Alignment = 0;
    int BaseLineAlignment = 0;
    int FarEastLineBreakControl = 0;
    int HangingPunctuation = 0;
    int LineRuleAfter = 0;
    int LineRuleBefore = 0;
    int LineRuleWithin = 0;
    float SpaceAfter = 0;
    float SpaceBefore = 0;
    float SpaceWithin = 0;
    int TextDirection = 0;
    int WordWrap = 0;
};

// One line's run of text in one font.
struct TextRunInfo {
    FontInfo Font;
    float BoundHeight = 0;
    float BoundLeft = 0;
    float BoundTop = 0;
    float BoundWidth = 0;
    int IndentLevel = 0;
    int LanguageID = 0;
    int Length = 0;
    int Start = 0;
    std::string Text;  // UTF-8
};

struct ParagraphInfo {
    std::vector<TextRunInfo> runs;  // line by line
    ParagraphFormatInfo ParagraphFormat;
    FontInfo Font;
    float BoundLeft = 0;
    float BoundTop = 0;
};

struct TextFrameInfo {
    std::vector<RulerLevelInfo> rulerLevels;
    std::vector<TabStopInfo> tabStops;
    std::vector<ParagraphInfo> paragraphs;
    int AutoSize = 0;
    int HasText = 0;
    int HorizontalAnchor = 0;
    float MarginBottom = 0;
    float MarginLeft = 0;
    float MarginRight = 0;
    float MarginTop = 0;
    int Orientation = 0;
    int VerticalAnchor = 0;
    int WordWrap = 0;
};

struct ShapeInfo {
    std::vector<ActionInfo> ActionSettings;  // mouse click first, then mouse over
    AnimationInfo AnimationSettings;
    FillInfo Fill;
    std::vector<ShapeInfo> children;  // a group's members, in the group's order
    LineInfo Line;
    std::string linkSource;  // a linked object's source file
    std::string linkSound;   // its sound movie, for a linked WAVE
    std::vector<PathNode> Nodes;
    int placeholderType = 0;
    ShadowInfo Shadow;
    TextEffectInfo TextEffect;
    TextFrameInfo TextFrame;
    std::string AlternativeText;
    std::string Name;
    std::string exportedFile;  // the exported picture, or a media shape's sound movie
    int Visible = 0;
    int Type = 0;
    int AutoShapeType = 0;
    int MediaType = 0;
    int BlackWhiteMode = 0;
    int ConnectionSiteCount = 0;
    int Connector = 0;
    int HasTable = 0;
    int HasTextFrame = 0;
    int VerticalFlip = 0;
    int HorizontalFlip = 0;
    int LockAspectRatio = 0;
    float Left = 0;  // points
    float Top = 0;
    float Height = 0;
    float Width = 0;
    float Rotation = 0;  // degrees
    int ZOrderPosition = 0;
};

struct MasterInfo {
    ShapeInfo Background;
    HeadersFootersInfo HeadersFooters;
    std::vector<ShapeInfo> Shapes;  // z-order
    float Height = 0;
    float Width = 0;
    std::string Name;
};

// A slide, or a slide's notes page.
struct SlideInfo {
    std::vector<SlideInfo> notesPages;  // empty inside a notes page
    std::vector<ShapeInfo> Shapes;      // z-order
    std::vector<HyperlinkInfo> Hyperlinks;
    TransitionInfo SlideShowTransition;
    int DisplayMasterShapes = 0;
    int FollowMasterBackground = 0;
    int Layout = 0;
    int PrintSteps = 0;
    int SlideID = 0;
    int SlideIndex = 0;
    int SlideNumber = 0;
    std::string Name;
    std::string masterName;  // Name of the slide's master
};

// The in-memory copy of one presentation that the animation-preserving engine works from.
struct PresentationModel {
    // Faces whose names the analysis could not represent: regular, bold, italic, bold
    // italic.
    std::array<FontUsage, 4> fallbackFonts;
    // All other faces, one per face and style, in order of first use.
    std::vector<FontUsage> fonts;
    PageSetupInfo PageSetup;
    ShowSettingsInfo SlideShowSettings;
    // LibreOffice has one master per layout a deck uses: every master the slides name,
    // in order of first use. A slide finds its own by SlideInfo::masterName.
    std::vector<MasterInfo> masters;
    std::vector<SlideInfo> slides;  // slide order
};

// Gives the fallback slots their face and styles, with no text and no codes.
inline void InitFallbackFonts(PresentationModel& model) {
    for (int i = 0; i < 4; ++i) {
        model.fallbackFonts[i] = FontUsage{};
        model.fallbackFonts[i].face = kFallbackFace;
        model.fallbackFonts[i].bold = (i == 1 || i == 3) ? 1 : 0;
        model.fallbackFonts[i].italic = (i >= 2) ? 1 : 0;
    }
}

}  // namespace lv
