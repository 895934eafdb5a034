#pragma once

#include <string>
#include <vector>

#include "compose/records/CompositionLayer.h"

namespace lv {

// A master's composed layer, under the master's name.
struct MasterLayer {
    std::string name;
    CompositionLayer layer;
};

// The layers of one movie. LibreOffice has no pair of slide master and title master but
// one master per layout a deck uses, so the set holds one layer per master the slides
// name, and every slide finds its own by its master's name.
struct LayerSet {
    std::vector<MasterLayer> masterLayers;
    std::vector<CompositionLayer> slideLayers;  // slide k's layer at index k once composed

    // The layer of the master named `name`, or nullptr when no master of that name was
    // composed (a slide without master shapes then shows only its own).
    const CompositionLayer* masterLayer(const std::string& name) const {
        for (const MasterLayer& m : masterLayers)
            if (m.name == name)
                return &m.layer;
        return nullptr;
    }
};

}  // namespace lv
