#include <unistd.h>

#include "compose/ComposeShapes.h"
#include "compose/ShapeEntry.h"
#include "platform/Report.h"
#include "swf/Bitmap.h"
#include "swf/Shape.h"

namespace lv {

bool ComposePicture(MovieComposer&, const ShapeInfo& shape, CompositionLayer& layer) {
    if (shape.exportedFile.empty())
        return true;
    std::string why;
    std::shared_ptr<swf::Bitmap> bitmap = swf::Bitmap::FromPngFile(shape.exportedFile, &why);
    ::unlink(shape.exportedFile.c_str());
    if (!bitmap) {
        const std::string name = shape.Name.empty() ? std::string() : " \"" + shape.Name + "\"";
        ReportError("The picture of shape" + name + " could not be read and is left out: " + why,
                    ReportKind::Warning);
        return true;
    }
    // One bitmap pixel per point: the office exports the picture at that size. Clipped,
    // not repeating, so that smoothing at an edge does not pull in the opposite edge.
    const double w = bitmap->width(), h = bitmap->height();
    auto picture = std::make_shared<swf::Shape>();
    picture->setRightFill(picture->addBitmapFill(bitmap, swf::BitmapFillType::Clipped));
    picture->movePenTo(0, 0);
    picture->drawLine(w, 0);
    picture->drawLine(0, h);
    picture->drawLine(-w, 0);
    picture->drawLine(0, -h);
    picture->end();

    // Placed where the picture's corner lies: outside the box for rotated, shadowed or
    // thickly outlined shapes.
    layer.entries.push_back(MakeShapeEntry(shape, picture, shape.exportLeft, shape.exportTop));
    return true;
}

}  // namespace lv
