/*
 * Builds the item copies of a slide that transitions move or mask. MasterEntriesShown picks which
 * entries of the slide master's layer the slide shows. PlaceSlideCopy adds each of those, then
 * each of the slide's own entries, to the movie as a new item at its recorded position and
 * rotation. Master and own entries are numbered separately into the depth plan's incoming or
 * outgoing ranges, and the placed items are returned so the caller can move and remove them.
 */
#include "effects/SlideCopies.h"

#include <algorithm>

#include "compose/records/DepthPlan.h"

namespace lv {

std::vector<const LayerEntry*> MasterEntriesShown(const SlideInfo& slide, const LayerSet& layers) {
    std::vector<const LayerEntry*> shown;
    const CompositionLayer* master = layers.masterLayer(slide.masterName);
    if (!master)
        return shown;
    size_t count = master->entries.size();
    // Only the first backgroundEntries entries are kept, so background entries lead the master
    // layer; a negative count clamps to 0 and one above the size to the size, e.g. 3 of 10 keeps
    // entries 0..2.
    if (slide.DisplayMasterShapes == 0)
        count = std::min(count, static_cast<size_t>(std::max(0, master->backgroundEntries)));
    for (size_t i = 0; i < count; ++i)
        shown.push_back(&master->entries[i]);
    return shown;
}

namespace {

swf::DisplayItem* PlaceCopy(MovieComposer& composer, const LayerEntry& entry, int depth) {
    swf::DisplayItem* item = composer.movie->add(entry.character);
    item->setDepth(depth);
    item->moveTo(entry.x, entry.y);
    // A rotation of 0 skips rotateTo and leaves the new item as added.
    if (entry.rotation != 0)
        item->rotateTo(entry.rotation);
    return item;
}

}  // namespace

std::vector<swf::DisplayItem*> PlaceSlideCopy(MovieComposer& composer,
                                              const PresentationModel& model,
                                              const LayerSet& layers, int index, bool incoming) {
    std::vector<swf::DisplayItem*> copy;
    if (index < 0 || index >= static_cast<int>(model.slides.size()))
        return copy;
    int n = 0;
    for (const LayerEntry* entry : MasterEntriesShown(model.slides[index], layers)) {
        auto depth = incoming ? depth::IncomingMasterCopy(n) : depth::OutgoingMasterCopy(n);
        // A missing depth ends placement of all later master entries rather than skipping just
        // this one.
        if (!depth)
            break;  // the dispatcher has checked the counts
        copy.push_back(PlaceCopy(composer, *entry, *depth));
        ++n;
    }
    // A slide without its own layer gets only master copies.
    if (index < static_cast<int>(layers.slideLayers.size())) {
        // Own entries restart at 0 because they take their own depth range, apart from the master
        // copies.
        n = 0;
        for (const LayerEntry& entry : layers.slideLayers[index].entries) {
            // Entries with step > 0 appear later through builds, so the incoming copy shows the
            // slide as it starts.
            if (incoming && entry.step > 0)
                continue;
            auto depth = incoming ? depth::IncomingSlideCopy(n) : depth::OutgoingSlideCopy(n);
            if (!depth)
                break;
            copy.push_back(PlaceCopy(composer, entry, *depth));
            ++n;
        }
    }
    return copy;
}

}  // namespace lv
