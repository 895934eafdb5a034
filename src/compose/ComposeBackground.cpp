#include "compose/ComposeBackground.h"

#include "compose/ComposeShapes.h"
#include "swf/Color.h"
#include "swf/Shape.h"

namespace lv {

bool ComposeBackground(MovieComposer& composer, const ShapeInfo& background, float width,
                       float height, CompositionLayer& layer) {
    const size_t before = layer.entries.size();
    // A fill other than a solid one comes from its picture, drawn over white paper as the
    // office draws it (a picture may be transparent in places); when the office could not
    // draw it, the page is left plain in its fill colour.
    const bool picture = background.Fill.Type != 1 && !background.exportedFile.empty();
    // A page without a fill of its own shows white paper, as the office draws it.
    const uint32_t colour = picture || background.Fill.Visible == 0
                                ? 0x00FFFFFFu
                                : static_cast<uint32_t>(background.Fill.ForeColor.RGB);
    auto rectangle = std::make_shared<swf::Shape>();
    rectangle->setRightFill(rectangle->addSolidFill(swf::FromColorRef(colour)));
    rectangle->movePenTo(0, 0);
    rectangle->drawLine(width, 0);
    rectangle->drawLine(0, height);
    rectangle->drawLine(-width, 0);
    rectangle->drawLine(0, -height);
    rectangle->end();
    LayerEntry entry;
    entry.character = rectangle;
    entry.width = width;
    entry.height = height;
    layer.entries.push_back(std::move(entry));
    if (picture && !ComposePicture(composer, background, layer))
        return false;
    layer.backgroundEntries = static_cast<int>(layer.entries.size() - before);
    return true;
}

}  // namespace lv
