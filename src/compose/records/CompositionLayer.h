#pragma once

#include <string>
#include <vector>

#include "compose/records/LayerEntry.h"
#include "compose/records/LinkTarget.h"

namespace lv {

// The composed content of one master or one slide.
struct CompositionLayer {
    std::vector<LayerEntry> entries;  // composition order
    std::vector<LinkTarget> links;    // slide layers only
    std::string soundMovie;           // file name (no folder) of the slide's sound movie
    // Of a master layer: how many entries at its front draw the master's background. A
    // slide that hides the master's shapes (DisplayMasterShapes 0) shows only those.
    int backgroundEntries = 0;
};

}  // namespace lv
