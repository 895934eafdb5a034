/*
 * Reads an office text frame into TextFrameInfo at one of two depths. With layout, paragraphs are
 * read with their labels and formats, and each paragraph's lines are split into runs that carry
 * the snapshot's baselines, advances and field kinds; each run's text, each laid-out label and
 * each non-zero bullet character is registered with its font in the model. Without layout,
 * ReadFrameText keeps only each run's text, link, field flag and direction, plus a few bullet
 * settings, which is what table cells need. The frame's own settings are read either way.
 */
#include "analysis/TextAnalysis.h"

#include "analysis/FontRegistry.h"
#include "analysis/ShapeAnalysis.h"

namespace lv {

// Copies every font setting as the office reports it; the colour goes through ReadColor, so a
// scheme colour resolves against the context's current scheme.
FontInfo ReadFont(AnalysisContext& context, const office::Font& font) {
    FontInfo info;
    info.Color = ReadColor(context, font.Color());
    info.AutoRotateNumbers = font.AutoRotateNumbers();
    info.Bold = font.Bold();
    info.Embeddable = font.Embeddable();
    info.Embedded = font.Embedded();
    info.Emboss = font.Emboss();
    info.Italic = font.Italic();
    info.Name = font.Name();
    info.NameAscii = font.NameAscii();
    info.NameComplexScript = font.NameComplexScript();
    info.NameFarEast = font.NameFarEast();
    info.NameOther = font.NameOther();
    info.Shadow = font.Shadow();
    info.Subscript = font.Subscript();
    info.Superscript = font.Superscript();
    info.Underline = font.Underline();
    info.Size = font.Size();
    return info;
}

namespace {

// Passed as the count of a Paragraphs, Lines or Runs range that starts at 1, so the range spans
// all of them; its Count then gives how many exist.
constexpr int32_t kAll = 65535;

ParagraphFormatInfo ReadParagraphFormat(AnalysisContext& context,
                                        const office::ParagraphFormat& format) {
    ParagraphFormatInfo info;
    office::BulletFormat bullet = format.Bullet();
    info.Bullet.Font = ReadFont(context, bullet.Font());
    info.Bullet.Character = bullet.Character();
    info.Bullet.StartValue = bullet.StartValue();
    info.Bullet.Style = bullet.Style();
    info.Bullet.Type = bullet.Type();
    info.Bullet.UseTextColor = bullet.UseTextColor();
    info.Bullet.UseTextFont = bullet.UseTextFont();
    info.Bullet.RelativeSize = bullet.RelativeSize();
    info.Bullet.Visible = bullet.Visible();
    info.Alignment = format.Alignment();
    info.BaseLineAlignment = format.BaseLineAlignment();
    info.FarEastLineBreakControl = format.FarEastLineBreakControl();
    info.HangingPunctuation = format.HangingPunctuation();
    info.LineRuleAfter = format.LineRuleAfter();
    info.LineRuleBefore = format.LineRuleBefore();
    info.LineRuleWithin = format.LineRuleWithin();
    info.TextDirection = format.TextDirection();
    info.WordWrap = format.WordWrap();
    info.SpaceAfter = format.SpaceAfter();
    info.SpaceBefore = format.SpaceBefore();
    info.SpaceWithin = format.SpaceWithin();
    return info;
}

// Takes the run's office values and, from the snapshot records behind it, its layout. Line, link,
// field, baseline, angle and font extras come from the first record alone, while the advances of
// all records are joined in order, so a run spanning several records keeps every advance.
TextRunInfo ReadRun(AnalysisContext& context, const office::TextRange& run) {
    TextRunInfo info;
    info.Font = ReadFont(context, run.Font());
    info.IndentLevel = run.IndentLevel();
    info.LanguageID = run.LanguageID();
    info.BoundHeight = run.BoundHeight();
    info.BoundLeft = run.BoundLeft();
    info.BoundTop = run.BoundTop();
    info.BoundWidth = run.BoundWidth();
    info.Length = run.Length();
    info.Start = run.Start();
    info.Text = run.Text();
    std::vector<const office::snapshot::RunRecord*> records = run.RunRecords();
    if (!records.empty()) {
        const auto& record = *records.front();
        info.line = record.line;
        info.link = record.url;
        info.field = record.field;
        info.fieldKind = record.fieldKind;
        info.baseline = record.baseline;
        info.angle = record.angle;
        info.drawnSize = record.drawnSize;
        info.rightToLeft = record.rightToLeft != 0;
        info.underlineStyle = record.font.underlineStyle;
        info.strikeout = record.font.strikeout;
        info.transparency = record.font.transparency;
        for (const auto* piece : records)
            info.advances.insert(info.advances.end(), piece->advances.begin(),
                                 piece->advances.end());
    }
    return info;
}

// Walks each line of the paragraph and the runs within that line, so a run that wraps is stored as
// one piece per line: one run over two lines gives out two entries. Each piece's text is
// registered with its font, bold and italic before it is stored.
void ReadRuns(AnalysisContext& context, const office::TextRange& paragraph,
              std::vector<TextRunInfo>& out) {
    int32_t lines = paragraph.Lines(1, kAll).Count();
    for (int32_t j = 1; j <= lines; ++j) {
        office::TextRange runs = paragraph.Lines(j, 1).Runs(1, kAll);
        int32_t count = runs.Count();
        for (int32_t r = 1; r <= count; ++r) {
            TextRunInfo info = ReadRun(context, runs.Runs(r, 1));
            RegisterText(context.model, info.Font.Name, info.Font.Bold, info.Font.Italic,
                         info.Text);
            out.push_back(std::move(info));
        }
    }
}

// Appends one ParagraphInfo per paragraph; the label fields stay at their defaults when the
// snapshot has no paragraph record.
void ReadParagraphs(AnalysisContext& context, const office::TextRange& text,
                    std::vector<ParagraphInfo>& out) {
    int32_t count = text.Paragraphs(1, kAll).Count();
    for (int32_t i = 1; i <= count; ++i) {
        office::TextRange paragraph = text.Paragraphs(i, 1);
        ParagraphInfo info;
        info.BoundLeft = paragraph.BoundLeft();
        info.BoundTop = paragraph.BoundTop();
        info.Font = ReadFont(context, paragraph.Font());
        if (const auto* record = paragraph.FirstParagraphRecord()) {
            info.labelText = record->labelText;
            info.labelLeft = record->labelLeft;
            info.labelTop = record->labelTop;
            info.labelBaseline = record->labelBaseline;
            info.labelSize = record->labelSize;
            info.labelFont = record->labelFont;
            info.labelBold = record->labelBold;
            info.labelItalic = record->labelItalic;
        }
        ReadRuns(context, paragraph, info.runs);
        info.ParagraphFormat = ReadParagraphFormat(context, paragraph.ParagraphFormat());
        const BulletInfo& bullet = info.ParagraphFormat.Bullet;
        // A bullet that uses the text's font takes the paragraph's face, otherwise its own; -1 is
        // msoTrue.
        const FontInfo& face = bullet.UseTextFont == -1 ? info.Font : bullet.Font;
        // Visible or not, the bullet's character is registered; code 0 is the office's
        // "no bullet character" and draws nothing.
        uint32_t code = static_cast<uint32_t>(bullet.Character) & 0xFFFFu;
        // Only the low 16 bits are kept, so a Character of 0x12022 registers 0x2022, and a value
        // whose low bits are 0 registers nothing.
        if (code != 0)
            RegisterBullet(context.model, face.Name, face.Bold, face.Italic, code);
        // A label the office laid out is drawn in its own font, so its characters ("1.",
        // "a)", the bullet) go into that face and style.
        if (!info.labelText.empty() && !info.labelFont.empty())
            RegisterText(context.model, info.labelFont, info.labelBold, info.labelItalic,
                         info.labelText);
        out.push_back(std::move(info));
    }
}

// The bare-text counterpart of ReadRun: it reads no font, bounds, advances or baseline and
// registers nothing, keeping only the first record's link, field flag and direction.
TextRunInfo ReadRunText(const office::TextRange& run) {
    TextRunInfo info;
    info.IndentLevel = run.IndentLevel();
    info.LanguageID = run.LanguageID();
    info.Length = run.Length();
    info.Start = run.Start();
    info.Text = run.Text();
    std::vector<const office::snapshot::RunRecord*> records = run.RunRecords();
    if (!records.empty()) {
        info.link = records.front()->url;
        info.field = records.front()->field;
        info.rightToLeft = records.front()->rightToLeft != 0;
    }
    return info;
}

}  // namespace

// Reads each paragraph's runs whole rather than split by line, and keeps only the bullet's type,
// style, start value and visibility plus the text direction. AnalyzeTextFrame uses it when no
// layout is wanted, and ReadTableText uses it for cells.
void ReadFrameText(const office::TextFrame& frame, TextFrameInfo& out) {
    out.HasText = frame.HasText();
    // Any value other than msoTrue leaves paragraphs empty.
    if (out.HasText != -1)
        return;
    office::TextRange text = frame.TextRange();
    const int32_t count = text.Paragraphs(1, kAll).Count();
    for (int32_t i = 1; i <= count; ++i) {
        office::TextRange paragraph = text.Paragraphs(i, 1);
        ParagraphInfo info;
        office::TextRange runs = paragraph.Runs(1, kAll);
        const int32_t runCount = runs.Count();
        for (int32_t r = 1; r <= runCount; ++r)
            info.runs.push_back(ReadRunText(runs.Runs(r, 1)));
        office::ParagraphFormat format = paragraph.ParagraphFormat();
        office::BulletFormat bullet = format.Bullet();
        info.ParagraphFormat.Bullet.Type = bullet.Type();
        info.ParagraphFormat.Bullet.Style = bullet.Style();
        info.ParagraphFormat.Bullet.StartValue = bullet.StartValue();
        info.ParagraphFormat.Bullet.Visible = bullet.Visible();
        info.ParagraphFormat.TextDirection = format.TextDirection();
        out.paragraphs.push_back(std::move(info));
    }
}

// With layout, the ruler's indent levels and tab stops are read before the full paragraphs;
// without it, only the text is read. A frame without text gets neither, but its size, anchors,
// orientation, wrap and margins are read in every case.
void AnalyzeTextFrame(AnalysisContext& context, const office::TextFrame& frame, bool layout,
                      TextFrameInfo& out) {
    out.HasText = frame.HasText();
    if (out.HasText == -1 && layout) {
        office::Ruler ruler = frame.Ruler();
        office::RulerLevels levels = ruler.Levels();
        for (int32_t i = 1; i <= levels.Count(); ++i) {
            office::RulerLevel level = levels.Item(i);
            out.rulerLevels.push_back({level.FirstMargin(), level.LeftMargin()});
        }
        office::TabStops tabs = ruler.TabStops();
        for (int32_t i = 1; i <= tabs.Count(); ++i) {
            office::TabStop tab = tabs.Item(i);
            out.tabStops.push_back({tab.Position(), tab.Type()});
        }
        ReadParagraphs(context, frame.TextRange(), out.paragraphs);
    } else if (out.HasText == -1) {
        ReadFrameText(frame, out);
    }
    out.AutoSize = frame.AutoSize();
    out.HorizontalAnchor = frame.HorizontalAnchor();
    out.Orientation = frame.Orientation();
    out.VerticalAnchor = frame.VerticalAnchor();
    out.WordWrap = frame.WordWrap();
    out.MarginBottom = frame.MarginBottom();
    out.MarginLeft = frame.MarginLeft();
    out.MarginRight = frame.MarginRight();
    out.MarginTop = frame.MarginTop();
}

}  // namespace lv
