/*
 * Renders a PresentationModel as indented text, so that analysis results can be compared as
 * strings. ModelText writes the deck, page and show lines, then the fonts, the masters and the
 * slides, in that fixed order, through one Printer. Printer walks masters and slides down into
 * shapes, child shapes and table cells, text frames, paragraphs and runs, indenting two spaces per
 * level. Each line is built by a Fields object, which appends "key=value" only for values away
 * from their default, so unset fields vanish. Numbers pass through Num, strings through Quoted and
 * colours through Hex, so equal models give equal text.
 */
#include "ModelText.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace lv::test {
namespace {

// A number rounded to a tenth, without trailing zeros ("12", "12.5", never "-0").
std::string Num(double value) {
    // Rounding happens once, in tenths: 12.46 gives 125 tenths and prints as "12.5", while 12.04
    // gives 120 tenths and prints as "12".
    double tenths = std::round(value * 10);
    // A value that rounds to zero from below, such as -0.04, gives -0.0 tenths; that compares
    // equal to 0 here, so it prints as "0" and never as "-0".
    if (tenths == 0)
        return "0";
    char text[32];
    if (std::fmod(tenths, 10) == 0)
        std::snprintf(text, sizeof text, "%.0f", tenths / 10);
    else
        std::snprintf(text, sizeof text, "%.1f", tenths / 10);
    return text;
}

// A string in double quotes; quotes, backslashes and control characters escaped.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    // Bytes are read as unsigned, so UTF-8 bytes of 0x80 and up fail the control test below and
    // pass through unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char code[8];
            // Any other control byte is written as two hex digits, so byte 1 becomes \x01.
            std::snprintf(code, sizeof code, "\\x%02X", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Hex(int bgr) {
    char text[16];
    // The low byte is printed first: 0x123456 prints as "#563412", and 0x0000FF prints as
    // "#FF0000".
    std::snprintf(text, sizeof text, "#%02X%02X%02X", bgr & 0xFF, (bgr >> 8) & 0xFF,
                  (bgr >> 16) & 0xFF);
    return text;
}

// One line of fields: "name key=value key=value", defaults left out.
class Fields {
public:
    explicit Fields(std::string name) : text_(std::move(name)) {}
    Fields& Int(const char* key, int value) {
        // Zero counts as the default and is left out, so a field that is really 0 never shows.
        if (value != 0)
            Add(key, std::to_string(value));
        return *this;
    }
    Fields& Len(const char* key, double value) {
        // Defaults are judged after rounding, so 0.04 is left out just like 0.
        if (Num(value) != "0")
            Add(key, Num(value));
        return *this;
    }
    Fields& Str(const char* key, const std::string& value) {
        if (!value.empty())
            Add(key, Quoted(value));
        return *this;
    }
    Fields& Color(const char* key, const ColorInfo& color) {
        // Type 2 prints the scheme index together with the stored RGB. Type 1 prints the RGB
        // alone, any other nonzero type adds "/typeN", and type 0 prints nothing.
        if (color.Type == 2)
            Add(key, "scheme" + std::to_string(color.SchemeColor) + ":" + Hex(color.RGB));
        else if (color.Type != 0)
            Add(key,
                Hex(color.RGB) + (color.Type == 1 ? "" : "/type" + std::to_string(color.Type)));
        return *this;
    }
    // A box: left,top width x height; left out when all four are 0.
    Fields& Box(const char* key, double left, double top, double width, double height) {
        // Each part is rounded first, so a box of 0.01,0.02 0x0 also counts as empty and is left
        // out.
        const std::string text = Num(left) + "," + Num(top) + " " + Num(width) + "x" + Num(height);
        if (text != "0,0 0x0")
            Add(key, text);
        return *this;
    }
    // Word appends text without marking the line as set, so Empty() stays true after Word alone.
    Fields& Word(const std::string& word) {
        text_ += " " + word;
        return *this;
    }
    bool Empty() const { return empty_; }
    const std::string& Text() const { return text_; }

private:
    void Add(const char* key, const std::string& value) {
        text_ += std::string(" ") + key + "=" + value;
        empty_ = false;
    }
    std::string text_;
    bool empty_ = true;
};

class Printer {
public:
    std::string Done() const { return out_.str(); }

    void Line(int depth, const Fields& fields) {
        // The depth must not be negative; it is cast to size_t to count the spaces, two per level.
        out_ << std::string(static_cast<size_t>(depth) * 2, ' ') << fields.Text() << "\n";
    }
    // Only when some field is set.
    void LineIfAny(int depth, const Fields& fields) {
        if (!fields.Empty())
            Line(depth, fields);
    }

    void Font(int depth, const FontUsage& font) {
        Fields f("font");
        f.Str("face", font.face).Int("bold", font.bold).Int("italic", font.italic);
        f.Str("text", font.text);
        std::string codes;
        // Codes are joined as upper-case hex with commas, so codes 0x41 and 0x42 print as
        // "codes=41,42".
        for (uint32_t code : font.codes) {
            char text[16];
            std::snprintf(text, sizeof text, "%s%X", codes.empty() ? "" : ",", code);
            codes += text;
        }
        if (!codes.empty())
            f.Word("codes=" + codes);
        // A font line is always written, even when every field is at its default.
        Line(depth, f);
    }

    void Fill(int depth, const FillInfo& fill) {
        Fields f("fill");
        f.Int("type", fill.Type).Int("visible", fill.Visible);
        f.Color("fore", fill.ForeColor).Color("back", fill.BackColor);
        f.Len("transparency", fill.Transparency).Int("pattern", fill.Pattern);
        f.Int("gradientColorType", fill.GradientColorType)
            .Len("gradientDegree", fill.GradientDegree);
        f.Int("gradientStyle", fill.GradientStyle).Int("gradientVariant", fill.GradientVariant);
        f.Int("presetGradient", fill.PresetGradientType).Int("texture", fill.TextureType);
        f.Int("presetTexture", fill.PresetTexture);
        // A fill with every field at its default writes no line at all, unlike the font line.
        LineIfAny(depth, f);
    }

    void Outline(int depth, const LineInfo& line) {
        Fields f("line");
        f.Int("visible", line.Visible).Int("style", line.Style).Int("dash", line.DashStyle);
        f.Len("weight", line.Weight).Color("fore", line.ForeColor).Color("back", line.BackColor);
        f.Int("pattern", line.Pattern).Len("transparency", line.Transparency);
        f.Int("beginArrow", line.BeginArrowheadStyle).Int("endArrow", line.EndArrowheadStyle);
        LineIfAny(depth, f);
    }

    void FontFields(Fields& f, const FontInfo& font) {
        f.Str("font", font.Name).Len("size", font.Size).Int("bold", font.Bold);
        f.Int("italic", font.Italic).Int("underline", font.Underline).Color("color", font.Color);
        f.Int("superscript", font.Superscript).Int("subscript", font.Subscript);
        f.Int("shadow", font.Shadow).Int("emboss", font.Emboss);
    }

    void TextFrame(int depth, const TextFrameInfo& frame) {
        Fields f("text");
        f.Int("hasText", frame.HasText).Int("autoSize", frame.AutoSize);
        f.Int("wordWrap", frame.WordWrap).Int("orientation", frame.Orientation);
        f.Int("anchor", frame.VerticalAnchor).Int("horizontalAnchor", frame.HorizontalAnchor);
        // The margins are always written, zeros included, because Word appends them without
        // checking for defaults.
        f.Word("margins=" + Num(frame.MarginLeft) + "," + Num(frame.MarginTop) + "," +
               Num(frame.MarginRight) + "," + Num(frame.MarginBottom));
        Line(depth, f);
        for (size_t i = 0; i < frame.rulerLevels.size(); ++i) {
            const RulerLevelInfo& level = frame.rulerLevels[i];
            // Ruler levels are numbered from 1, and a level is printed only when its first or left
            // margin rounds to a nonzero value.
            Fields r("ruler level=" + std::to_string(i + 1));
            r.Len("first", level.FirstMargin).Len("left", level.LeftMargin);
            if (!r.Empty())
                Line(depth + 1, r);
        }
        for (const TabStopInfo& tab : frame.tabStops)
            Line(depth + 1, Fields("tab").Len("at", tab.Position).Int("type", tab.Type));
        for (const ParagraphInfo& paragraph : frame.paragraphs)
            Paragraph(depth + 1, paragraph);
    }

    void Paragraph(int depth, const ParagraphInfo& paragraph) {
        const ParagraphFormatInfo& format = paragraph.ParagraphFormat;
        Fields f("paragraph");
        f.Int("align", format.Alignment).Int("direction", format.TextDirection);
        f.Len("before", format.SpaceBefore).Int("ruleBefore", format.LineRuleBefore);
        f.Len("after", format.SpaceAfter).Int("ruleAfter", format.LineRuleAfter);
        f.Len("within", format.SpaceWithin).Int("ruleWithin", format.LineRuleWithin);
        f.Len("left", paragraph.BoundLeft).Len("top", paragraph.BoundTop);
        FontFields(f, paragraph.Font);
        Line(depth, f);
        const BulletInfo& bullet = format.Bullet;
        // The bullet line appears only when the bullet is visible or has a type; its font fields
        // ride on the same line.
        if (bullet.Visible != 0 || bullet.Type != 0) {
            Fields b("bullet");
            b.Int("visible", bullet.Visible).Int("type", bullet.Type).Int("style", bullet.Style);
            b.Int("character", bullet.Character).Int("start", bullet.StartValue);
            b.Len("relativeSize", bullet.RelativeSize).Int("useTextColor", bullet.UseTextColor);
            b.Int("useTextFont", bullet.UseTextFont);
            FontFields(b, bullet.Font);
            Line(depth + 1, b);
        }
        if (!paragraph.labelText.empty()) {
            Fields l("label");
            l.Str("text", paragraph.labelText)
                .Word("at=" + Num(paragraph.labelLeft) + "," + Num(paragraph.labelTop));
            l.Len("baseline", paragraph.labelBaseline).Len("size", paragraph.labelSize);
            l.Str("font", paragraph.labelFont);
            Line(depth + 1, l);
        }
        for (const TextRunInfo& run : paragraph.runs) {
            Fields r("run");
            r.Int("line", run.line).Str("text", run.Text).Int("start", run.Start);
            r.Int("length", run.Length).Int("level", run.IndentLevel);
            r.Int("language", run.LanguageID);
            FontFields(r, run.Font);
            r.Box("box", run.BoundLeft, run.BoundTop, run.BoundWidth, run.BoundHeight);
            r.Len("baseline", run.baseline).Len("angle", run.angle);
            // Compared after rounding, so a drawn size of 12.04 under a 12-point font is left out.
            if (Num(run.drawnSize) != Num(run.Font.Size))
                r.Len("drawn", run.drawnSize);  // shown where it is not the font's size
            // Only the count and the total of the advances are printed: three advances of 5, 5 and
            // 2.5 give "advances=3/12.5".
            double advance = 0;
            for (float a : run.advances)
                advance += a;
            if (!run.advances.empty())
                r.Word("advances=" + std::to_string(run.advances.size()) + "/" + Num(advance));
            r.Str("link", run.link);
            Line(depth + 1, r);
        }
    }

    void Shape(int depth, const ShapeInfo& shape) {
        Fields f("shape");
        f.Str("name", shape.Name).Int("type", shape.Type).Int("auto", shape.AutoShapeType);
        f.Int("placeholder", shape.placeholderType).Int("media", shape.MediaType);
        f.Box("box", shape.Left, shape.Top, shape.Width, shape.Height);
        f.Len("rotation", shape.Rotation).Int("hflip", shape.HorizontalFlip);
        f.Int("vflip", shape.VerticalFlip).Int("z", shape.ZOrderPosition);
        f.Int("visible", shape.Visible).Int("hasTextFrame", shape.HasTextFrame);
        f.Int("hasTable", shape.HasTable).Int("connector", shape.Connector);
        f.Str("alt", shape.AlternativeText).Str("title", shape.Title);
        f.Int("rows", shape.tableRows).Int("columns", shape.tableColumns);
        // The exported file's path is never printed, only what kind of export it is, because the
        // path names a temporary folder that differs from run to run.
        if (!shape.exportedFile.empty()) {
            // Type 16 prints as "sound movie"; every other exported type prints the point it was
            // exported at.
            if (shape.Type == 16)
                f.Word("sound movie");
            else
                f.Word("picture at " + Num(shape.exportLeft) + "," + Num(shape.exportTop));
            if (shape.textInPicture)
                f.Word("with its text");
        }
        f.Str("linkSource", shape.linkSource);
        if (!shape.linkSound.empty())
            f.Word("linked sound movie");
        Line(depth, f);
        Fill(depth + 1, shape.Fill);
        Outline(depth + 1, shape.Line);
        // A hidden shadow writes no line, even when its other fields are set.
        if (shape.Shadow.Visible != 0) {
            Fields s("shadow");
            s.Int("visible", shape.Shadow.Visible).Int("type", shape.Shadow.Type);
            s.Len("dx", shape.Shadow.OffsetX).Len("dy", shape.Shadow.OffsetY);
            s.Color("color", shape.Shadow.ForeColor).Len("transparency", shape.Shadow.Transparency);
            Line(depth + 1, s);
        }
        if (!shape.Nodes.empty()) {
            std::string nodes = "nodes";
            for (const PathNode& node : shape.Nodes) {
                // Each node prints as "editingType/segmentType@x,y".
                nodes += " " + std::to_string(node.EditingType) + "/" +
                         std::to_string(node.SegmentType) + "@" + Num(node.x) + "," + Num(node.y);
            }
            Line(depth + 1, Fields(nodes));
        }
        for (size_t i = 0; i < shape.ActionSettings.size(); ++i) {
            const ActionInfo& action = shape.ActionSettings[i];
            // The first action entry is labelled "on click" and every later entry "on mouse over".
            Fields a(i == 0 ? "on click" : "on mouse over");
            a.Int("action", action.Action).Int("sound", action.SoundEffect);
            a.Int("animate", action.AnimateAction).Str("run", action.Run);
            a.Str("show", action.SlideShowName).Str("address", action.address);
            a.Str("subAddress", action.subAddress);
            LineIfAny(depth + 1, a);
        }
        const AnimationInfo& build = shape.AnimationSettings;
        Fields b("build");
        b.Int("animate", build.Animate).Int("order", build.AnimationOrder);
        b.Int("effect", build.EntryEffect).Int("advance", build.AdvanceMode);
        b.Len("time", build.AdvanceTime).Int("after", build.AfterEffect);
        b.Color("dim", build.DimColor).Int("sound", build.SoundEffect);
        b.Int("textLevel", build.TextLevelEffect).Int("textUnit", build.TextUnitEffect);
        b.Int("background", build.AnimateBackground).Int("reverse", build.AnimateTextInReverse);
        LineIfAny(depth + 1, b);
        // Only type 15 gets a wordart line, and that line is written even when all its fields are
        // at their defaults.
        if (shape.Type == 15) {
            const TextEffectInfo& effect = shape.TextEffect;
            Fields e("wordart");
            e.Str("text", effect.Text).Str("font", effect.FontName).Len("size", effect.FontSize);
            e.Int("bold", effect.FontBold).Int("italic", effect.FontItalic);
            e.Int("preset", effect.PresetTextEffect).Int("shape", effect.PresetShape);
            Line(depth + 1, e);
        }
        // The text frame is printed only when HasTextFrame is exactly -1; any other nonzero value
        // prints no frame.
        if (shape.HasTextFrame == -1)
            TextFrame(depth + 1, shape.TextFrame);
        // Children come before cells, and both are printed one level deeper by the same recursion.
        for (const ShapeInfo& child : shape.children)
            Shape(depth + 1, child);
        for (const ShapeInfo& cell : shape.cells)
            Shape(depth + 1, cell);
    }

    void HeadersFooters(int depth, const HeadersFootersInfo& info) {
        Fields f("headers");
        auto item = [&f](const char* key, const HeaderFooterInfo& value) {
            // An invisible item is left out entirely; a visible footer with text "x" and UseFormat
            // 2 prints as footer=visible:"x":format2.
            if (value.Visible == 0)
                return;
            std::string text = "visible";
            if (!value.Text.empty())
                text += ":" + Quoted(value.Text);
            if (value.UseFormat != 0)
                text += ":format" + std::to_string(value.UseFormat);
            f.Word(std::string(key) + "=" + text);
        };
        item("date", info.DateAndTime);
        item("footer", info.Footer);
        item("header", info.Header);
        item("number", info.SlideNumber);
        f.Int("onTitle", info.DisplayOnTitleSlide);
        // The check compares the text itself, because item writes through Word, which leaves
        // Empty() true even when a part was added.
        if (f.Text() != "headers")
            Line(depth, f);
    }

    void Background(int depth, const ShapeInfo& background) {
        Fields f("background");
        f.Int("type", background.Type);
        if (!background.exportedFile.empty())
            f.Word("picture");
        Line(depth, f);
        Fill(depth + 1, background.Fill);
    }

    void Master(int depth, const char* kind, const MasterInfo& master) {
        Fields f(kind);
        f.Str("name", master.Name).Len("width", master.Width).Len("height", master.Height);
        Line(depth, f);
        Background(depth + 1, master.Background);
        HeadersFooters(depth + 1, master.HeadersFooters);
        for (const ShapeInfo& shape : master.Shapes)
            Shape(depth + 1, shape);
    }

    void Slide(int depth, const char* kind, const SlideInfo& slide) {
        Fields f(kind);
        f.Int("number", slide.SlideNumber).Int("index", slide.SlideIndex).Int("id", slide.SlideID);
        f.Str("name", slide.Name).Str("master", slide.masterName).Int("layout", slide.Layout);
        f.Int("displayMasterShapes", slide.DisplayMasterShapes);
        f.Int("followMasterBackground", slide.FollowMasterBackground);
        f.Int("printSteps", slide.PrintSteps);
        Line(depth, f);
        const TransitionInfo& t = slide.SlideShowTransition;
        Fields tf("transition");
        tf.Int("effect", t.EntryEffect).Int("speed", t.Speed).Int("onClick", t.AdvanceOnClick);
        tf.Int("onTime", t.AdvanceOnTime).Len("time", t.AdvanceTime).Int("sound", t.SoundEffect);
        tf.Int("loopSound", t.LoopSoundUntilNext);
        LineIfAny(depth + 1, tf);
        // A slide's own background is printed only when the slide does not follow its master and
        // the background has a type or a fill type.
        if (slide.FollowMasterBackground == 0 &&
            (slide.Background.Type != 0 || slide.Background.Fill.Type != 0))
            Background(depth + 1, slide.Background);
        HeadersFooters(depth + 1, slide.HeadersFooters);
        for (const HyperlinkInfo& link : slide.Hyperlinks) {
            Fields l("hyperlink");
            l.Int("type", link.Type)
                .Str("address", link.Address)
                .Str("subAddress", link.SubAddress);
            l.Str("text", link.TextToDisplay).Str("tip", link.ScreenTip);
            // The hyperlink colour is always printed, even when it is 0, which gives #000000.
            l.Str("subject", link.EmailSubject).Word("color=" + Hex(link.color));
            Line(depth + 1, l);
        }
        for (const ShapeInfo& shape : slide.Shapes)
            Shape(depth + 1, shape);
        // Notes pages print as "notes" records one level under their slide, using the same layout
        // as slides.
        for (const SlideInfo& notes : slide.notesPages)
            Slide(depth + 1, "notes", notes);
    }

private:
    std::ostringstream out_;
};

}  // namespace

std::string ModelText(const PresentationModel& model) {
    Printer p;
    // The deck line appears only when the model has a title.
    if (!model.title.empty())
        p.Line(0, Fields("deck").Str("title", model.title));
    const PageSetupInfo& page = model.PageSetup;
    // The page and show lines are always written, even when every one of their fields is at its
    // default.
    p.Line(0, Fields("page")
                  .Len("width", page.SlideWidth)
                  .Len("height", page.SlideHeight)
                  .Int("firstNumber", page.FirstSlideNumber)
                  .Int("orientation", page.SlideOrientation));
    const ShowSettingsInfo& show = model.SlideShowSettings;
    p.Line(0, Fields("show")
                  .Int("start", show.StartingSlide)
                  .Int("end", show.EndingSlide)
                  .Int("advance", show.AdvanceMode)
                  .Int("loop", show.LoopUntilStopped)
                  .Int("range", show.RangeType)
                  .Int("type", show.ShowType)
                  .Color("pointer", show.PointerColor));
    // A fallback font is listed only when it has text or codes; fonts in model.fonts are always
    // listed.
    for (const FontUsage& font : model.fallbackFonts)
        if (!font.text.empty() || !font.codes.empty())
            p.Font(0, font);
    for (const FontUsage& font : model.fonts)
        p.Font(0, font);
    // A title master is printed only when it has a name; the slide master is always printed.
    if (!model.TitleMaster.Name.empty())
        p.Master(0, "title master", model.TitleMaster);
    p.Master(0, "slide master", model.SlideMaster);
    for (const MasterInfo& master : model.masters)
        p.Master(0, "master", master);
    for (const SlideInfo& slide : model.slides)
        p.Slide(0, "slide", slide);
    return p.Done();
}

}  // namespace lv::test
