#pragma once

#include "analysis/ShapeInfo.h"
#include "compose/records/CompositionLayer.h"
#include "compose/records/MovieComposer.h"

namespace lv {

// Composes a page's background into `layer`: a solid fill as a rectangle of
// width × height points at the origin, any other fill from its exported picture (a
// rectangle of its fill colour when the office could not draw it). A page whose fill is
// not visible shows white, as the office draws it. Sets the layer's
// backgroundEntries to the entries it added, which lie at the front of the layer.
bool ComposeBackground(MovieComposer& composer, const ShapeInfo& background, float width,
                       float height, CompositionLayer& layer);

}  // namespace lv
