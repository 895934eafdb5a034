#pragma once

#include "analysis/PresentationModel.h"
#include "compose/records/LayerSet.h"
#include "compose/records/MovieComposer.h"

namespace lv {

// Composes a master into `layer`: its background (the layer's background entries), then
// its shapes in master mode. Nothing is placed on the stage.
bool ComposeMasterLayer(MovieComposer& composer, const MasterInfo& master, CompositionLayer& layer);

// Composes one layer for every master the slides use, in order of first use, under the
// master's name; a master no slide uses is not composed. A slide with a background of its
// own (FollowMasterBackground 0) gets a layer of its own as well: its background under
// its master's shapes, named after the slide, and the slide's masterName is set to that
// name, so that it is placed, and copied by the transitions, with its own background.
// Returns false when a composition failed (reported).
bool ComposeMasterLayers(MovieComposer& composer, PresentationModel& model, LayerSet& layers);

}  // namespace lv
