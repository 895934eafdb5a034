#include "compose/ComposeTextFrame.h"

#include <cmath>
#include <memory>
#include <string>

#include "compose/ComposeParagraphRuns.h"
#include "compose/ShapeEntryValues.h"
#include "compose/TextFontLookup.h"
#include "platform/Utf8.h"
#include "swf/Text.h"

namespace lv {

namespace {

constexpr int kNumberedBullet = 2;  // ppBulletNumbered
// Where a bullet goes when the layout gives no place: this far left of its paragraph.
constexpr float kBulletIndent = 27.0f;

void ComposeBullet(TextFrameComposition& frame, const ParagraphInfo& paragraph, int index) {
    const BulletInfo& bullet = paragraph.ParagraphFormat.Bullet;
    // A numbered paragraph shows its own label ("1.", "a)"); any other its character.
    std::string label;
    std::u16string character;
    if (bullet.Type == kNumberedBullet && !paragraph.labelText.empty()) {
        label = paragraph.labelText;
    } else {
        const char16_t code = static_cast<char16_t>(bullet.Character & 0xFFFF);
        if (code == 0)
            return;  // the office's "no bullet character": nothing is drawn
        character.assign(1, code);
        if (code < 0xD800 || code > 0xDFFF)
            AppendUtf8(label, code);
    }

    const FontInfo& face = bullet.UseTextFont == -1 ? paragraph.Font : bullet.Font;
    std::shared_ptr<const swf::Font> font =
        LookUpTextFont(*frame.composer.model, face.Name, StyleFlagSet(face.Bold),
                       StyleFlagSet(face.Italic), label);
    if (!font) {
        frame.warn("a bullet in the font \"" + face.Name +
                   "\" is left out: no font of the presentation could be captured.");
        return;
    }
    const float size = bullet.Font.Size;
    auto text = std::make_shared<swf::Text>();
    text->setFont(font);
    text->setColor(swf::FromColorRef(static_cast<uint32_t>(bullet.Font.Color.RGB)));
    text->setHeight(size);
    if (character.empty())
        text->addUtf8String(label);
    else
        text->addUtf16String(character);

    // The label turns with the paragraph's text (counter-clockwise, as display items
    // turn; the layout gives the angle clockwise).
    const float angle = paragraph.runs.empty() ? 0.0f : -paragraph.runs.front().angle;
    float x = paragraph.BoundLeft - kBulletIndent;
    float y = paragraph.BoundTop + size * paragraph.ParagraphFormat.SpaceWithin;
    if (!paragraph.labelText.empty()) {
        // The layout gives the label's top-left corner; its baseline lies the font's
        // ascent below, in the label's own (turned) frame.
        const double ascent = font->ascent() * size / 1024.0;
        const double radians = angle * M_PI / 180.0;
        x = static_cast<float>(paragraph.labelLeft + ascent * std::sin(radians));
        y = static_cast<float>(paragraph.labelTop + ascent * std::cos(radians));
    }
    frame.add(text, x, y, frame.values.order + TextOrder::Bullet, index, angle);
}

}  // namespace

bool ComposeTextFrame(MovieComposer& composer, const ShapeInfo& shape, CompositionLayer& layer) {
    TextFrameComposition frame{composer, shape, layer, EntryValuesOf(shape), {}};
    const std::vector<ParagraphInfo>& paragraphs = shape.TextFrame.paragraphs;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        const ParagraphInfo& paragraph = paragraphs[i];
        if (paragraph.ParagraphFormat.Bullet.Visible == -1)
            ComposeBullet(frame, paragraph, static_cast<int>(i));
        if (!ComposeParagraphRuns(frame, paragraph, static_cast<int>(i)))
            return false;
    }
    return true;
}

}  // namespace lv
