#pragma once

#include <string>
#include <vector>

#include "analysis/ColorInfo.h"
#include "analysis/TextFrameInfo.h"

namespace lv {

struct FillInfo {
    ColorInfo BackColor, ForeColor;
    int GradientColorType = 0;
    float GradientDegree = 0;
    int GradientStyle = 0, GradientVariant = 0, Pattern = 0, PresetGradientType = 0;
    int PresetTexture = 0, TextureType = 0;
    float Transparency = 0;
    int Type = 0, Visible = 0;
};

struct LineInfo {
    ColorInfo BackColor, ForeColor;
    int BeginArrowheadLength = 0, BeginArrowheadStyle = 0, BeginArrowheadWidth = 0;
    int DashStyle = 0;
    int EndArrowheadLength = 0, EndArrowheadStyle = 0, EndArrowheadWidth = 0;
    int Pattern = 0, Style = 0;
    float Transparency = 0;
    int Visible = 0;
    float Weight = 0;  // points
};

struct ShadowInfo {
    ColorInfo ForeColor;
    int Obscured = 0;
    float OffsetX = 0, OffsetY = 0, Transparency = 0;
    int Type = 0, Visible = 0;
};

// WordArt's own text settings.
struct TextEffectInfo {
    int Alignment = 0, FontBold = 0, FontItalic = 0;
    std::string FontName;
    float FontSize = 0;
    int KernedPairs = 0, NormalizedHeight = 0, PresetShape = 0, PresetTextEffect = 0;
    int RotatedChars = 0;
    std::string Text;
    float Tracking = 0;
};

// One node of a freeform outline; x and y in points on the page.
struct PathNode {
    int EditingType = 0, SegmentType = 0;
    float x = 0, y = 0;
    bool startsFigure = false;  // the pen moves to it: another figure of the outline begins
};

// What a click on the shape (first entry) or the mouse passing over it (second) does.
struct ActionInfo {
    int SoundEffect = 0;  // the Type of its sound effect
    int Action = 0, AnimateAction = 0;
    std::string Run, SlideShowName;
    // Its Hyperlink's Address and SubAddress (Action 7, ppActionHyperlink).
    std::string address, subAddress;
};

// A shape's build.
struct AnimationInfo {
    ColorInfo DimColor;
    int SoundEffect = 0;  // the Type of its sound effect
    int AdvanceMode = 0;
    float AdvanceTime = 0;  // seconds
    int AfterEffect = 0, Animate = 0, AnimateBackground = 0, AnimateTextInReverse = 0;
    int AnimationOrder = 0, ChartUnitEffect = 0, EntryEffect = 0, TextLevelEffect = 0;
    int TextUnitEffect = 0;
};

// One shape of a slide, notes page, master or group, with what the movie is built from:
// vector data, text, or the picture exported into the job's temporary folder.
struct ShapeInfo {
    std::vector<ActionInfo> ActionSettings;  // empty for groups and at the notes level
    AnimationInfo AnimationSettings;
    FillInfo Fill;
    std::vector<ShapeInfo> children;  // a group's members, in the group's order
    LineInfo Line;
    std::string linkSource, linkSound;  // a linked object's source; its sound movie
    std::vector<PathNode> Nodes;        // only for solid-filled freeforms
    int placeholderType = 0;
    ShadowInfo Shadow;
    TextEffectInfo TextEffect;
    TextFrameInfo TextFrame;
    std::string AlternativeText, Name;
    // Beyond the object model's members read here: the shape's short title, which with
    // AlternativeText (its description) tells readers who cannot see it what it shows.
    std::string Title;
    // A table's size and its cells row by row, each holding the cell's text (read without
    // layout: the movie draws a table from its picture).
    int tableRows = 0, tableColumns = 0;
    std::vector<ShapeInfo> cells;
    // The exported picture (PNG), or for a sound the sound movie made from it; empty if
    // none.
    std::string exportedFile;
    // Beyond the object model: the top-left corner of the exported picture in points,
    // which lies outside the box when the shape is rotated, shadowed or has a wide line.
    float exportLeft = 0, exportTop = 0;
    // The picture shows the shape's text too, which is then not drawn from its runs: the
    // layout placed none of some of its text (neither a baseline nor a box).
    bool textInPicture = false;
    int Visible = -1;  // msoTrue: a shape is shown unless the office says it is hidden
    int Type = 0, AutoShapeType = 0, MediaType = 0, BlackWhiteMode = 0;
    int ConnectionSiteCount = 0, Connector = 0, HasTable = 0, HasTextFrame = 0;
    int VerticalFlip = 0, HorizontalFlip = 0, LockAspectRatio = 0;
    float Left = 0, Top = 0, Height = 0, Width = 0, Rotation = 0;  // points, degrees
    int ZOrderPosition = 0;
};

}  // namespace lv
