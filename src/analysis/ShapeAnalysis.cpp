#include "analysis/ShapeAnalysis.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "analysis/TableText.h"
#include "analysis/TextAnalysis.h"
#include "analysis/TimingAnalysis.h"
#include "office/ObjectModelValues.h"
#include "platform/Report.h"
#include "platform/audio/Mp3Decoder.h"

namespace lv {

ColorInfo ReadColor(AnalysisContext& context, const office::ColorFormat& color) {
    ColorInfo info;
    info.Type = color.Type();
    if (info.Type == 1) {
        info.RGB = static_cast<int>(color.RGB());
    } else if (info.Type == 2) {
        info.SchemeColor = color.SchemeColor();
        info.RGB = static_cast<int>(context.scheme.Colors(info.SchemeColor).RGB());
    }
    return info;
}

FillInfo ReadFill(AnalysisContext& context, const office::FillFormat& fill) {
    FillInfo info;
    info.Type = fill.Type();
    if (info.Type != -2)
        info.Transparency = fill.Transparency();
    info.Visible = fill.Visible();
    if (info.Visible != -1)
        return info;
    info.BackColor = ReadColor(context, fill.BackColor());
    info.ForeColor = ReadColor(context, fill.ForeColor());
    info.Pattern = fill.Pattern();
    info.GradientColorType = fill.GradientColorType();
    if (info.GradientColorType != -2 && info.GradientColorType != 2)
        info.GradientDegree = fill.GradientDegree();
    info.GradientStyle = fill.GradientStyle();
    info.GradientVariant = fill.GradientVariant();
    info.PresetGradientType = fill.PresetGradientType();
    info.TextureType = fill.TextureType();
    info.PresetTexture = fill.PresetTexture();
    return info;
}

LineInfo ReadLine(AnalysisContext& context, const office::LineFormat& line) {
    LineInfo info;
    info.BackColor = ReadColor(context, line.BackColor());
    info.ForeColor = ReadColor(context, line.ForeColor());
    info.BeginArrowheadLength = line.BeginArrowheadLength();
    info.BeginArrowheadStyle = line.BeginArrowheadStyle();
    info.BeginArrowheadWidth = line.BeginArrowheadWidth();
    info.DashStyle = line.DashStyle();
    info.EndArrowheadLength = line.EndArrowheadLength();
    info.EndArrowheadStyle = line.EndArrowheadStyle();
    info.EndArrowheadWidth = line.EndArrowheadWidth();
    info.Pattern = line.Pattern();
    info.Style = line.Style();
    info.Visible = line.Visible();
    info.Weight = line.Weight();
    info.Transparency = line.Transparency();
    return info;
}

namespace {

// Writes the shape's picture into the job's folder and records where it lies.
void ExportPicture(AnalysisContext& context, const office::Shape& shape, ShapeInfo& info) {
    std::string path = context.temp.NewFileName("lv", ".png");
    office::LiveDocument::Origin origin = shape.Export(path, office::ppShapeFormatPNG, 0, 0, 0);
    info.exportedFile = path;
    info.exportLeft = origin.left;
    info.exportTop = origin.top;
}

// Replaces the frame's text by as many empty lines as it has, so that the exported
// picture shows the shape without its characters (which are drawn from the runs). The
// lines are joined, not ended, by breaks: one break more would add a line, and a frame
// that grows with its text would be drawn taller than it is.
void BlankText(const office::TextFrame& frame) {
    office::TextRange lines = frame.TextRange().Lines(1, 65535);
    std::string blank;
    for (int32_t i = 1; i < lines.Count(); ++i)
        blank += "\r\n";
    lines.Text(blank);
}

// True when the layout placed some of the frame's text nowhere: a run with characters but
// neither a baseline nor a box. Such text cannot be drawn where the office draws it (the
// office's lines mixing kashida-stretched, left-to-right and right-to-left words are
// seen so), so the shape's picture is taken with its text.
bool HasUnplacedText(const TextFrameInfo& frame) {
    for (const ParagraphInfo& paragraph : frame.paragraphs) {
        for (const TextRunInfo& run : paragraph.runs) {
            const bool visible = run.Text.find_first_not_of(" \t\r\n") != std::string::npos;
            if (visible && run.baseline == 0 && run.BoundWidth == 0 && run.BoundHeight == 0)
                return true;
        }
    }
    return false;
}

// Takes the picture of a shape with text: with its characters when `withText` (the
// layout left some of them unplaced), else without them, as they are drawn from the runs.
void ExportTextShape(AnalysisContext& context, const office::Shape& shape, ShapeInfo& info,
                     bool withText) {
    if (info.HasTextFrame == -1 && info.TextFrame.HasText == -1) {
        if (withText)
            info.textInPicture = true;
        else
            BlankText(shape.TextFrame());
    }
    ExportPicture(context, shape, info);
}

bool EndsWithWav(const std::string& name) {
    if (name.size() < 3)
        return false;
    std::string tail = name.substr(name.size() - 3);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == "wav";
}

void ReadTextEffect(const office::TextEffectFormat& effect, TextEffectInfo& out) {
    out.Alignment = effect.Alignment();
    out.FontBold = effect.FontBold();
    out.FontItalic = effect.FontItalic();
    out.FontName = effect.FontName();
    out.FontSize = effect.FontSize();
    out.KernedPairs = effect.KernedPairs();
    out.NormalizedHeight = effect.NormalizedHeight();
    out.PresetShape = effect.PresetShape();
    out.PresetTextEffect = effect.PresetTextEffect();
    out.RotatedChars = effect.RotatedChars();
    out.Text = effect.Text();
    out.Tracking = effect.Tracking();
}

void ReadActions(AnalysisContext& context, const office::ActionSettings& actions,
                 std::vector<ActionInfo>& out) {
    (void)context;
    for (int32_t i = 1; i <= actions.Count(); ++i) {
        office::ActionSetting setting = actions.Item(i);
        ActionInfo info;
        info.SoundEffect = setting.SoundEffect().Type();
        info.Action = setting.Action();
        info.AnimateAction = setting.AnimateAction();
        info.Run = setting.Run();
        info.SlideShowName = setting.SlideShowName();
        if (info.Action == 7) {
            office::Hyperlink link = setting.Hyperlink();
            info.address = link.Address();
            info.subAddress = link.SubAddress();
        }
        out.push_back(std::move(info));
    }
}

void ReadShadow(AnalysisContext& context, const office::ShadowFormat& shadow, ShadowInfo& out) {
    out.ForeColor = ReadColor(context, shadow.ForeColor());
    out.Obscured = shadow.Obscured();
    out.Type = shadow.Type();
    out.Visible = shadow.Visible();
    out.OffsetX = shadow.OffsetX();
    out.OffsetY = shadow.OffsetY();
    out.Transparency = shadow.Transparency();
}

// A placeholder whose content the movie draws from a picture (vertical texts, objects,
// charts, pictures, media, diagrams, tables and kinds this list does not know).
bool PlaceholderNeedsPicture(int32_t type) {
    return (type >= office::ppPlaceholderVerticalTitle && type <= office::ppPlaceholderTable) ||
           type < office::ppPlaceholderTitle || type > office::ppPlaceholderDate;
}

// The sound of a media shape as a sound movie: a WAV as it is, an MP3 (the usual audio of
// .pptx decks) decoded to a WAV first; other formats are left out with a notice. An
// embedded sound is exported into the job's folder; a linked one is read where it lies,
// and only when that is a local file (it is never deleted). False when the conversion
// failed.
bool ConvertMediaSound(AnalysisContext& context, const office::SoundFormat& sound,
                       std::string& soundMovie) {
    if (sound.Type() == office::snapshot::kSoundFormatNone)
        return true;
    std::string file = sound.SourceFullName();
    if (!file.empty()) {
        std::error_code error;
        if (file.front() != '/' || !std::filesystem::is_regular_file(file, error)) {
            // A WAV gets the wave converter's own words for a file it cannot open.
            ReportError(sound.Type() == office::snapshot::kSoundFormatWav
                            ? "Failed to open wave file, skipped!"
                            : "Failed to open sound file, skipped!",
                        ReportKind::Notice);
            return true;
        }
    } else {
        file = context.temp.NewFileName(
            "lv", sound.Type() == office::snapshot::kSoundFormatWav ? ".wav" : ".snd");
        sound.Export(file);
    }
    if (sound.Type() == office::snapshot::kSoundFormatWav)
        return context.convertSound(file, soundMovie);
    if (!LooksLikeMp3(file)) {
        ReportError("Unsupported sound format, will be ignored!", ReportKind::Notice);
        return true;
    }
    std::string wav = context.temp.NewFileName("lv", ".wav");
    std::string why;
    if (!DecodeMp3ToWave(file, wav, why)) {
        ReportError("Unsupported sound format, will be ignored! (" + why + ")", ReportKind::Notice);
        return true;
    }
    return context.convertSound(wav, soundMovie);
}

// Reads one shape; false when its sound failed.
bool AnalyzeShape(AnalysisContext& context, const office::Shape& shape, ShapeLevel level,
                  ShapeInfo& info) {
    info.HasTable = shape.HasTable();
    info.HasTextFrame = shape.HasTextFrame();
    info.Type = shape.Type();
    info.Fill = ReadFill(context, shape.Fill());
    info.Line = ReadLine(context, shape.Line());
    switch (info.Type) {
        case office::msoAutoShape:
        case office::msoLine:
        case office::msoTextBox:
            if (info.HasTextFrame == -1) {
                office::TextFrame frame = shape.TextFrame();
                AnalyzeTextFrame(context, frame, level.drawn, info.TextFrame);
                // A text box with a visible fill or line is drawn like an auto shape: its
                // box from the picture, its characters from the runs.
                const bool picture = info.Fill.Visible == -1 || info.Line.Visible == -1;
                const bool unplaced = HasUnplacedText(info.TextFrame);
                if (level.drawn && (picture || unplaced))
                    ExportTextShape(context, shape, info, unplaced);
            } else if (level.drawn && (info.Fill.Visible == -1 || info.Line.Visible == -1)) {
                ExportPicture(context, shape, info);
            }
            break;
        case office::msoFreeform: {
            // A freeform's text is drawn from its runs, over the outline.
            const bool hasText = info.HasTextFrame == -1;
            if (hasText)
                AnalyzeTextFrame(context, shape.TextFrame(), level.drawn, info.TextFrame);
            if (info.Fill.Type == 1) {
                office::ShapeNodes nodes = shape.Nodes();
                for (int32_t i = 1; i <= nodes.Count(); ++i) {
                    office::ShapeNode node = nodes.Item(i);
                    std::array<float, 2> point = node.Points();
                    info.Nodes.push_back({node.EditingType(), node.SegmentType(), point[0],
                                          point[1], node.StartsFigure() == -1});
                }
            }
            // An outline the reader could not give, or a fill other than solid, is drawn
            // from the picture, without the characters; so is one whose text the layout
            // left unplaced, with them.
            const bool unplaced = hasText && HasUnplacedText(info.TextFrame);
            if (level.drawn && (info.Nodes.empty() || unplaced))
                ExportTextShape(context, shape, info, unplaced);
            break;
        }
        case office::msoGroup: {
            ShapeLevel members = level;
            members.slide = true;
            if (!AnalyzeShapes(context, shape.GroupItems(), members, info.children))
                return false;
            break;
        }
        case office::msoLinkedOLEObject:
            info.linkSource = shape.LinkFormat().SourceFullName();
            if (!EndsWithWav(info.linkSource)) {
                ReportError("Unsupported Linked OLE Object, will be ignored!", ReportKind::Notice);
            } else if (context.convertSound) {
                if (!context.convertSound(info.linkSource, info.linkSound))
                    return false;
            }
            break;
        case office::msoLinkedPicture:
            // The movie draws a linked picture from its picture, like an embedded one.
            info.linkSource = shape.LinkFormat().SourceFullName();
            if (level.drawn)
                ExportPicture(context, shape, info);
            break;
        case office::msoPlaceholder:
            info.placeholderType = shape.PlaceholderFormat().Type();
            if (level.drawn && PlaceholderNeedsPicture(info.placeholderType))
                ExportPicture(context, shape, info);
            if (info.HasTextFrame == -1)
                AnalyzeTextFrame(context, shape.TextFrame(), level.drawn, info.TextFrame);
            // A text placeholder with a visible fill or line: its box is drawn from its
            // picture, without the characters, which are drawn from the runs. A master's
            // prompt texts are never laid out nor shown, so they never count as unplaced.
            if (!PlaceholderNeedsPicture(info.placeholderType)) {
                const bool unplaced = !level.master && HasUnplacedText(info.TextFrame);
                if (level.drawn && (info.Fill.Visible == -1 || info.Line.Visible == -1 || unplaced))
                    ExportTextShape(context, shape, info, unplaced);
            }
            break;
        case office::msoTextEffect:
            ReadTextEffect(shape.TextEffect(), info.TextEffect);
            // WordArt is drawn from its picture.
            if (level.drawn)
                ExportPicture(context, shape, info);
            break;
        case office::msoMedia:
            info.MediaType = shape.MediaType();
            // A sound becomes a sound movie when the job converts sounds.
            if (info.MediaType == 2 && context.convertSound &&
                !ConvertMediaSound(context, shape.SoundFormat(), info.exportedFile))
                return false;
            break;
        default:
            if (level.drawn)
                ExportPicture(context, shape, info);
            break;
    }
    if (level.slide && info.Type != office::msoGroup)
        ReadActions(context, shape.ActionSettings(), info.ActionSettings);
    info.AnimationSettings = ReadAnimation(context, shape.AnimationSettings());
    ReadShadow(context, shape.Shadow(), info.Shadow);
    info.AlternativeText = shape.AlternativeText();
    info.Title = shape.Title();
    if (info.HasTable == -1)
        ReadTableText(shape.Table(), info);
    info.AutoShapeType = shape.AutoShapeType();
    info.BlackWhiteMode = shape.BlackWhiteMode();
    info.ConnectionSiteCount = shape.ConnectionSiteCount();
    info.Connector = shape.Connector();
    info.HorizontalFlip = shape.HorizontalFlip();
    info.LockAspectRatio = shape.LockAspectRatio();
    info.Name = shape.Name();
    info.VerticalFlip = shape.VerticalFlip();
    info.Visible = shape.Visible();
    info.ZOrderPosition = shape.ZOrderPosition();
    info.Top = shape.Top();
    info.Left = shape.Left();
    info.Height = shape.Height();
    info.Width = shape.Width();
    info.Rotation = shape.Rotation();
    return true;
}

}  // namespace

bool AnalyzeShapes(AnalysisContext& context, const office::ShapeRange& shapes, ShapeLevel level,
                   std::vector<ShapeInfo>& out) {
    for (int32_t i = 1; i <= shapes.Count(); ++i) {
        office::Shape shape = shapes.Item(i);
        ShapeInfo info;
        try {
            if (!AnalyzeShape(context, shape, level, info))
                return false;
        } catch (const office::AutomationError& e) {
            // Name the shape in front, so that the text keeps it when it is cut short;
            // a group member's error already names it.
            std::string text = e.what();
            if (text.rfind("Shape \"", 0) != 0)
                text = "Shape \"" + shape.Name() + "\": " + text;
            throw office::AutomationError(e.code(), text);
        }
        out.push_back(std::move(info));
    }
    return true;
}

void AnalyzeBackground(AnalysisContext& context, const office::ShapeRange& background,
                       ShapeInfo& out) {
    if (background.Count() != 1) {
        ReportError("Invalid number of Background Shape Items");
        return;
    }
    office::Shape shape = background.Item(1);
    out.Type = shape.Type();
    out.AutoShapeType = shape.AutoShapeType();
    out.Left = 0;
    out.Top = 0;
    out.ZOrderPosition = 0;
    out.Fill = ReadFill(context, shape.Fill());
    if (out.Fill.Type == 1)
        return;
    try {
        ExportPicture(context, shape, out);
    } catch (const office::AutomationError& e) {
        // Some office versions cannot draw a page's background on its own: the page then
        // shows its background's colours without the picture, and the user is told.
        ReportError(std::string("The background could not be drawn and is left plain: ") + e.what(),
                    ReportKind::Warning);
    }
}

void ReadHyperlinks(AnalysisContext& context, const office::Hyperlinks& links,
                    std::vector<HyperlinkInfo>& out) {
    for (int32_t i = 1; i <= links.Count(); ++i) {
        office::Hyperlink link = links.Item(i);
        HyperlinkInfo info;
        info.Type = link.Type();
        info.Address = link.Address();
        info.EmailSubject = link.EmailSubject();
        info.ScreenTip = link.ScreenTip();
        info.SubAddress = link.SubAddress();
        if (info.Type == 0)
            info.TextToDisplay = link.TextToDisplay();
        info.color = static_cast<int>(context.scheme.Colors(7).RGB());
        out.push_back(std::move(info));
    }
}

}  // namespace lv
