#include "compose/ComposeTextFrame.h"

#include <memory>
#include <string>

#include "compose/ComposeParagraphRuns.h"
#include "compose/ParagraphSubsteps.h"
#include "compose/ShapeEntryValues.h"
#include "compose/TextFontLookup.h"
#include "platform/Utf8.h"
#include "swf/Text.h"

namespace lv {

namespace {

// Where a bullet goes when the layout gives no place: this far left of its paragraph.
constexpr float kBulletIndent = 27.0f;

// Whether the office laid out the frame: then it drew a bullet or number exactly where
// a paragraph has a label, and none elsewhere (an empty paragraph, a bullet of no
// character).
bool LaidOut(const std::vector<ParagraphInfo>& paragraphs) {
    for (const ParagraphInfo& paragraph : paragraphs) {
        if (!paragraph.labelText.empty())
            return true;
        for (const TextRunInfo& run : paragraph.runs) {
            if (run.baseline != 0)
                return true;
        }
    }
    return false;
}

// The text, font and place of a bullet or number: the label as the office drew it, or,
// without a layout, the bullet's character at the bullet's size left of the paragraph.
struct Label {
    std::string text;          // UTF-8
    std::u16string character;  // a lone bullet code (drawn as it is, whatever it is)
    std::string face;
    bool bold = false, italic = false;
    float size = 0, x = 0, y = 0;
};

bool LabelOf(const ParagraphInfo& paragraph, bool laidOut, Label& label) {
    const BulletInfo& bullet = paragraph.ParagraphFormat.Bullet;
    const FontInfo& face = bullet.UseTextFont == -1 ? paragraph.Font : bullet.Font;
    if (laidOut) {
        if (paragraph.labelText.empty())
            return false;  // the office drew none
        label.text = paragraph.labelText;
        const bool own = !paragraph.labelFont.empty();
        label.face = own ? paragraph.labelFont : face.Name;
        label.bold = own ? paragraph.labelBold != 0 : StyleFlagSet(face.Bold);
        label.italic = own ? paragraph.labelItalic != 0 : StyleFlagSet(face.Italic);
        label.size = paragraph.labelSize > 0 ? paragraph.labelSize : bullet.Font.Size;
        label.x = paragraph.labelLeft;
        label.y = paragraph.labelBaseline;
        return true;
    }
    const char16_t code = static_cast<char16_t>(bullet.Character & 0xFFFF);
    if (code == 0)
        return false;  // the office's "no bullet character": nothing is drawn
    label.character.assign(1, code);
    if (code < 0xD800 || code > 0xDFFF)
        AppendUtf8(label.text, code);
    label.face = face.Name;
    label.bold = StyleFlagSet(face.Bold);
    label.italic = StyleFlagSet(face.Italic);
    label.size = bullet.Font.Size;
    label.x = paragraph.BoundLeft - kBulletIndent;
    label.y = paragraph.BoundTop + label.size * paragraph.ParagraphFormat.SpaceWithin;
    return true;
}

void ComposeBullet(TextFrameComposition& frame, const ParagraphInfo& paragraph, int substep,
                   bool laidOut) {
    Label label;
    if (!LabelOf(paragraph, laidOut, label))
        return;
    std::shared_ptr<const swf::Font> font =
        LookUpTextFont(*frame.composer.model, label.face, label.bold, label.italic, label.text);
    if (!font) {
        frame.warn("a bullet in the font \"" + label.face +
                   "\" is left out: no font of the presentation could be captured.");
        return;
    }
    const BulletInfo& bullet = paragraph.ParagraphFormat.Bullet;
    auto text = std::make_shared<swf::Text>();
    text->setFont(font);
    text->setColor(swf::FromColorRef(static_cast<uint32_t>(bullet.Font.Color.RGB)));
    text->setHeight(label.size);
    if (label.character.empty())
        text->addUtf8String(label.text);
    else
        text->addUtf16String(label.character);
    // The label turns with the paragraph's text about the start of its baseline
    // (counter-clockwise, as display items turn; the layout gives the angle clockwise).
    const float angle = paragraph.runs.empty() ? 0.0f : -paragraph.runs.front().angle;
    frame.add(text, label.x, label.y, frame.values.order + TextOrder::Bullet, substep, angle);
}

}  // namespace

bool ComposeTextFrame(MovieComposer& composer, const ShapeInfo& shape, CompositionLayer& layer) {
    TextFrameComposition frame{composer, shape, layer, EntryValuesOf(shape), {}};
    const std::vector<ParagraphInfo>& paragraphs = shape.TextFrame.paragraphs;
    const bool laidOut = LaidOut(paragraphs);
    const std::vector<int> substeps = ParagraphSubsteps(shape);
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        const ParagraphInfo& paragraph = paragraphs[i];
        if (paragraph.ParagraphFormat.Bullet.Visible == -1)
            ComposeBullet(frame, paragraph, substeps[i], laidOut);
        if (!ComposeParagraphRuns(frame, paragraph, substeps[i]))
            return false;
    }
    return true;
}

}  // namespace lv
