#include "compose/PlaceSlide.h"

#include <algorithm>
#include <vector>

#include "compose/SlideEndScript.h"
#include "compose/records/DepthPlan.h"
#include "effects/EffectBlocks.h"
#include "effects/RenderBuildEffect.h"
#include "effects/SlideCopies.h"
#include "platform/Report.h"

namespace lv {

namespace {

swf::DisplayItem* Place(MovieComposer& composer, const LayerEntry& entry, int depth) {
    swf::DisplayItem* item = composer.movie->add(entry.character);
    item->setDepth(depth);
    item->moveTo(entry.x, entry.y);
    if (entry.rotation != 0)
        item->rotateTo(entry.rotation);
    composer.stageItems.push_back(item);
    return item;
}

// The first non-zero value of a box field among the step's entries.
void TakeFirst(float& field, float value) {
    if (field == 0.0f)
        field = value;
}

}  // namespace

bool PlaceSlide(MovieComposer& composer, const PresentationModel& model, const LayerSet& layers,
                int index) {
    composer.stageItems.clear();
    composer.depths = SlideDepthCounter{};
    const std::vector<const LayerEntry*> master = MasterEntriesShown(model.slides[index], layers);
    static const CompositionLayer kEmpty;
    const CompositionLayer& slide =
        index < static_cast<int>(layers.slideLayers.size()) ? layers.slideLayers[index] : kEmpty;
    const size_t most = std::max(master.size(), slide.entries.size());
    if (most > static_cast<size_t>(depth::kRangeSize)) {
        ReportError(depth::TooManyItemsMessage(index + 1, static_cast<int>(most)));
        return false;
    }

    for (const LayerEntry* entry : master)
        Place(composer, *entry, *composer.depths.nextMasterItem());
    // A slide entry's depth is its place in the layer, whenever it enters: the slide's
    // shapes keep their stacking order, built or not.
    int lastStep = 0;
    for (size_t i = 0; i < slide.entries.size(); ++i) {
        const LayerEntry& entry = slide.entries[i];
        if (entry.step <= 0)
            Place(composer, entry, *depth::SlideItem(static_cast<int>(i)));
        lastStep = std::max(lastStep, entry.step);
    }

    const int W = static_cast<int>(model.PageSetup.SlideWidth);
    const int H = static_cast<int>(model.PageSetup.SlideHeight);
    // Whether the last completed frame stopped and the open frame shows the same picture:
    // a stop there would only cost the presenter a click that changes nothing.
    bool stoppedOnThis = false;
    for (int s = 1; s <= lastStep; ++s) {
        int lastSubstep = 0;
        for (const LayerEntry& entry : slide.entries) {
            if (entry.step == s)
                lastSubstep = std::max(lastSubstep, entry.substep);
        }
        for (int p = 0; p <= lastSubstep; ++p) {
            std::vector<swf::DisplayItem*> stepItems;
            CompositionLayer stepLayer;
            int effect = 0;
            float left = 0, top = 0, width = 0, height = 0;
            for (size_t i = 0; i < slide.entries.size(); ++i) {
                const LayerEntry& entry = slide.entries[i];
                if (entry.step != s || entry.substep != p)
                    continue;
                stepLayer.entries.push_back(entry);
                stepItems.push_back(Place(composer, entry, *depth::SlideItem(static_cast<int>(i))));
                if (effect == 0)
                    effect = entry.effect;
                TakeFirst(left, entry.left);
                TakeFirst(top, entry.top);
                TakeFirst(width, entry.width);
                TakeFirst(height, entry.height);
            }
            const int before = composer.movie->frameCount();
            // The effect's first frame shows the slide without the step: it waits for the
            // click that starts the step, unless the movie already waits on that picture.
            bool openFrameStops = false;
            if (!stoppedOnThis) {
                AddScript(composer, "stop();");
                openFrameStops = true;
            }
            if (!RenderBuildEffect(composer, stepItems, stepLayer, left, top, width, height, W, H,
                                   effect)) {
                return false;
            }
            const bool emitted = composer.movie->frameCount() != before;
            if (emitted)
                openFrameStops = false;  // that stop went with the effect's first frame
            // The step complete. An empty step changes nothing: its frame stops only when
            // the movie has not stopped on this picture yet.
            const bool changed = !stepItems.empty() || emitted;
            // The slide's last step complete: the slide is complete, so its sound starts
            // (or the previous one stops) here, in the frame that waits for the click that
            // leaves the slide, not on that click.
            if (s == lastStep && p == lastSubstep)
                AddScript(composer, SlideEndScript(slide.soundMovie, false));
            if ((changed || !stoppedOnThis) && !openFrameStops)
                AddScript(composer, "stop();");
            EmitFrame(composer);
            stoppedOnThis = true;
        }
    }

    // The slide complete: without builds its sound starts here (or the previous one
    // stops), and the movie waits for the click that goes on to the next slide unless it
    // already waits here.
    if (lastStep == 0) {
        AddScript(composer, SlideEndScript(slide.soundMovie, !stoppedOnThis));
    } else if (!stoppedOnThis) {
        AddScript(composer, "stop();");
    }
    EmitFrame(composer);
    return true;
}

}  // namespace lv
