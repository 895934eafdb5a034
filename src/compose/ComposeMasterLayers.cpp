/*
 * Builds the shared layers: first one per master the slides use, in order of first use, then one
 * per slide that draws its own background. A slide's own layer holds its background followed by
 * its master's non-background entries, so the second loop needs the first loop's layers already in
 * `layers`. The first failed composition stops everything with false.
 */
#include "compose/ComposeMasterLayers.h"

#include <algorithm>

#include "compose/ComposeBackground.h"
#include "compose/ComposeShapes.h"

namespace lv {

namespace {

// Whether a slide's own background draws anything.
bool HasOwnBackground(const SlideInfo& slide) {
    // A solid fill, an exported picture or a visible fill (-1) counts; anything else lets the
    // master's background show through.
    return slide.FollowMasterBackground == 0 &&
           (slide.Background.Fill.Type == 1 || !slide.Background.exportedFile.empty() ||
            slide.Background.Fill.Visible == -1);
}

// The name of the layer of a slide with its own background: a control character keeps
// it apart from every master's name.
std::string OwnLayerName(int index) {
    // Numbering is one-based: slide index 0 gives a name ending "slide 1".
    return "\x1f"
           "slide " +
           std::to_string(index + 1);
}

}  // namespace

bool ComposeMasterLayer(MovieComposer& composer, const MasterInfo& master,
                        CompositionLayer& layer) {
    if (!ComposeBackground(composer, master.Background, master.Width, master.Height, layer))
        return false;
    return ComposeShapeList(composer, master.Shapes, layer, ComposeMode::Master);
}

bool ComposeMasterLayers(MovieComposer& composer, PresentationModel& model, LayerSet& layers) {
    for (const SlideInfo& slide : model.slides) {
        // A master already composed under this name is not composed again, so shared masters cost
        // one layer.
        if (layers.masterLayer(slide.masterName))
            continue;
        const MasterInfo* master = FindMaster(model, slide.masterName);
        if (!master)
            continue;  // the slide then shows only its own shapes
        MasterLayer composed{master->Name, {}};
        if (!ComposeMasterLayer(composer, *master, composed.layer))
            return false;
        layers.masterLayers.push_back(std::move(composed));
    }
    for (size_t k = 0; k < model.slides.size(); ++k) {
        SlideInfo& slide = model.slides[k];
        if (!HasOwnBackground(slide))
            continue;
        MasterLayer own{OwnLayerName(static_cast<int>(k)), {}};
        if (!ComposeBackground(composer, slide.Background, model.PageSetup.SlideWidth,
                               model.PageSetup.SlideHeight, own.layer)) {
            return false;
        }
        if (const CompositionLayer* master = layers.masterLayer(slide.masterName)) {
            // Background entries lie at the front of the master layer; skipping them lets the
            // slide's own background stand in their place.
            const size_t skip = static_cast<size_t>(std::max(0, master->backgroundEntries));
            for (size_t i = skip; i < master->entries.size(); ++i)
                own.layer.entries.push_back(master->entries[i]);
        }
        // Later placement and transitions look the slide up by this name, so they use the new
        // layer.
        slide.masterName = own.name;
        layers.masterLayers.push_back(std::move(own));
    }
    return true;
}

}  // namespace lv
