#pragma once

#include "analysis/ShapeInfo.h"
#include "compose/records/CompositionLayer.h"
#include "compose/records/MovieComposer.h"

namespace lv {

// Composes the text of `shape` (its TextFrame) into `layer` as native text characters:
// bullets or list labels, runs with their underlines and strike-outs, and for link runs
// their click areas.
// Every entry carries the shape's entry values (ShapeEntryValues) and, as substep, the
// index of its paragraph. Returns false only when the composition must fail.
bool ComposeTextFrame(MovieComposer& composer, const ShapeInfo& shape, CompositionLayer& layer);

}  // namespace lv
