#pragma once

#include <vector>

#include "analysis/PresentationModel.h"
#include "compose/records/LayerSet.h"
#include "compose/records/MovieComposer.h"
#include "swf/DisplayItem.h"

namespace lv {

// The entries a slide shows of its master's layer: all of them, or only the background
// entries when the slide hides the master's shapes. None when its master has no layer.
std::vector<const LayerEntry*> MasterEntriesShown(const SlideInfo& slide, const LayerSet& layers);

// A copy of slide `index` for a transition: its master entries, then its own entries (the
// incoming slide only those present before any build, step ≤ 0; the outgoing slide all of
// them, as it ended), each at its place, at the incoming or outgoing copy depths.
std::vector<swf::DisplayItem*> PlaceSlideCopy(MovieComposer& composer,
                                              const PresentationModel& model,
                                              const LayerSet& layers, int index, bool incoming);

}  // namespace lv
