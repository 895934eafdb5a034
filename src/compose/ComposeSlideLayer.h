#pragma once

#include "analysis/PresentationModel.h"
#include "compose/records/LayerSet.h"
#include "compose/records/MovieComposer.h"

namespace lv {

// Appends one LinkTarget per hyperlink of the slide, in order, to the layer's links.
void CopyLinks(const SlideInfo& slide, CompositionLayer& layer);

// Composes slide `index` into a new layer appended to the set's slide layers: its links,
// its shapes in slide mode, and the sound movie its last sound-bearing shape names.
// Returns false when a composition failed (reported).
bool ComposeSlideLayer(MovieComposer& composer, const PresentationModel& model, LayerSet& layers,
                       int index);

}  // namespace lv
