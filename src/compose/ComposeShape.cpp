#include "compose/ComposeShapes.h"
#include "compose/ComposeTextFrame.h"
#include "compose/ShapeEntryValues.h"
#include "office/ObjectModelValues.h"

namespace lv {

namespace {

// Whether the shape has text drawn from its runs (not shown by its picture).
bool HasText(const ShapeInfo& shape) {
    return shape.HasTextFrame == office::msoTrue && shape.TextFrame.HasText == office::msoTrue &&
           !shape.textInPicture;
}

// A group that builds brings its members in with it: every entry of a member without a
// build of its own (entries from `first` on) enters on the group's step, all at once,
// with the group's effect over the group's box. A member's own build stays its own.
void EnterWithGroup(const ShapeInfo& group, CompositionLayer& layer, size_t first) {
    const ShapeEntryValues values = EntryValuesOf(group);
    if (values.step <= 0)
        return;
    for (size_t i = first; i < layer.entries.size(); ++i) {
        LayerEntry& entry = layer.entries[i];
        if (entry.step > 0)
            continue;
        entry.step = values.step;
        entry.substep = 0;
        entry.effect = values.effect;
        entry.left = values.left;
        entry.top = values.top;
        entry.width = values.width;
        entry.height = values.height;
    }
}

}  // namespace

bool ComposeShapeList(MovieComposer& composer, const std::vector<ShapeInfo>& shapes,
                      CompositionLayer& layer, ComposeMode mode) {
    for (const ShapeInfo& shape : shapes) {
        if (!ComposeShape(composer, shape, layer, mode))
            return false;
    }
    return true;
}

bool ComposeShape(MovieComposer& composer, const ShapeInfo& shape, CompositionLayer& layer,
                  ComposeMode mode) {
    // A hidden shape, or a hidden group with all its members, is not drawn: the office
    // shows none of it (masters of title layouts often hide the other layouts' artwork).
    if (shape.Visible == office::msoFalse)
        return true;
    switch (shape.Type) {
        case office::msoAutoShape:
        case office::msoLine:
        case office::msoTextBox:
            return ComposeAutoShape(composer, shape, layer);
        case office::msoFreeform:
            if (!(shape.Fill.Type == 1 && !shape.textInPicture
                      ? ComposeFreeform(composer, shape, layer)
                      : ComposePicture(composer, shape, layer)))
                return false;
            return !HasText(shape) || ComposeTextFrame(composer, shape, layer);
        case office::msoGroup: {
            // A group's members are content wherever the group lies, placeholders too.
            const size_t first = layer.entries.size();
            if (!ComposeShapeList(composer, shape.children, layer, ComposeMode::Slide))
                return false;
            EnterWithGroup(shape, layer, first);
            return true;
        }
        case office::msoLinkedOLEObject:
            return ComposeLinkedObject(composer, shape, layer);
        case office::msoPlaceholder:
            if (mode == ComposeMode::Master)
                return true;
            return ComposePlaceholder(composer, shape, layer);
        case office::msoMedia:
            return ComposeMedia(composer, shape, layer);
        default:
            return ComposePicture(composer, shape, layer);
    }
}

bool ComposeAutoShape(MovieComposer& composer, const ShapeInfo& shape, CompositionLayer& layer) {
    // The box of a shape with a visible fill or line, text boxes included, lies under its
    // text; a picture showing the text is the whole shape.
    if (shape.Fill.Visible == office::msoTrue || shape.Line.Visible == office::msoTrue ||
        shape.textInPicture) {
        if (!ComposePicture(composer, shape, layer))
            return false;
    }
    if (!HasText(shape))
        return true;
    return ComposeTextFrame(composer, shape, layer);
}

bool ComposePlaceholder(MovieComposer& composer, const ShapeInfo& shape, CompositionLayer& layer) {
    switch (shape.placeholderType) {
        case office::ppPlaceholderTitle:
        case office::ppPlaceholderBody:
        case office::ppPlaceholderCenterTitle:
        case office::ppPlaceholderSubtitle:
        case office::ppPlaceholderSlideNumber:
        case office::ppPlaceholderHeader:
        case office::ppPlaceholderFooter:
        case office::ppPlaceholderDate:
            // Text placeholders: their text, over the box of a visible fill or line when
            // they have one.
            if (!ComposePicture(composer, shape, layer))
                return false;
            return !HasText(shape) || ComposeTextFrame(composer, shape, layer);
        default:
            // Content placeholders: the picture of the content is composed after the
            // text, so it lies above it.
            if (HasText(shape) && !ComposeTextFrame(composer, shape, layer))
                return false;
            return ComposePicture(composer, shape, layer);
    }
}

}  // namespace lv
