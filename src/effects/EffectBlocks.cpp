/*
 * Gathers the frame, script, movement, shape and mask steps that the build effects and transitions
 * are made of. Emitting a frame first runs the composer's optional hook on the frame about to
 * close, then closes it. PlayMaskClip depends on the order of its steps: the clip's scripts and
 * closing frame come before the clip joins the movie, and its removal comes after the movie frame
 * that holds it.
 */
#include "effects/EffectBlocks.h"

#include "compose/records/DepthPlan.h"

namespace lv {

void EmitFrame(MovieComposer& composer) {
    // The hook gets the index of the frame being completed, since frameCount() is read before
    // nextFrame.
    if (composer.beforeMovieFrame)
        composer.beforeMovieFrame(*composer.movie, composer.movie->frameCount());
    composer.movie->nextFrame();
}

void EmitClipFrame(MovieComposer& composer, swf::MovieClip& clip) {
    if (composer.beforeClipFrame)
        composer.beforeClipFrame(clip, clip.frameCount());
    clip.nextFrame();
}

void AddScript(MovieComposer& composer, std::string_view script) {
    // A script that yields no compiled action adds nothing.
    if (auto action = composer.movie->compile(script))
        composer.movie->addAction(*action);
}

void AddClipScript(MovieComposer& composer, swf::MovieClip& clip, std::string_view script) {
    if (auto action = composer.movie->compile(script))
        clip.addAction(*action);
}

void MoveItems(const std::vector<swf::DisplayItem*>& items, double dx, double dy) {
    for (swf::DisplayItem* item : items)
        item->move(dx, dy);
}

void HideStep(const BuildStep& step) {
    MoveItems(step.items, 0, step.H);
}

void RestoreStep(const BuildStep& step) {
    MoveItems(step.items, 0, -step.H);
}

std::shared_ptr<swf::Shape> MakeBlackRectangle(double width, double height, double lineWidth) {
    auto shape = std::make_shared<swf::Shape>();
    if (width == 0 || height == 0) {
        shape->end();
        return shape;
    }
    shape->setLine(lineWidth, swf::Rgba{0, 0, 0, 255});
    shape->setRightFill(shape->addSolidFill(swf::Rgba{0, 0, 0, 255}));
    // Drawn clockwise on the screen whatever the signs, so the right fill is inside.
    double x0 = width < 0 ? width : 0, y0 = height < 0 ? height : 0;
    double w = width < 0 ? -width : width, h = height < 0 ? -height : height;
    shape->movePenTo(x0, y0);
    shape->drawLine(w, 0);
    shape->drawLine(0, h);
    shape->drawLine(-w, 0);
    shape->drawLine(0, -h);
    shape->end();
    return shape;
}

std::vector<swf::DisplayItem*> PlaceEntryCopies(const BuildStep& step) {
    std::vector<swf::DisplayItem*> copies;
    copies.reserve(step.layer.entries.size());
    int index = 0;
    for (const LayerEntry& entry : step.layer.entries) {
        swf::DisplayItem* copy = step.movie().add(entry.character);
        // The dispatcher has checked that the step fits the range.
        copy->setDepth(*depth::EntryCopy(index++));
        copy->moveTo(entry.x, entry.y);
        if (entry.rotation != 0)
            copy->rotateTo(entry.rotation);
        copies.push_back(copy);
    }
    return copies;
}

void RemoveItems(const std::vector<swf::DisplayItem*>& items) {
    for (swf::DisplayItem* item : items)
        item->remove();
}

void MakeMask(swf::DisplayItem* item, int clipDepth, int depth) {
    item->setMaskLevel(clipDepth);
    item->setDepth(depth);
}

void PlayMaskClip(MovieComposer& composer, const std::shared_ptr<swf::MovieClip>& clip,
                  int clipDepth, int depth, double x, double y, double rotation) {
    // Each script must land before its frame closes: stop() goes on the movie's open frame, which
    // this call emits below, and _root.play() goes on the clip's last frame, which is closed here
    // before the clip is added.
    AddScript(composer, "stop();");
    AddClipScript(composer, *clip, "_root.play();");
    EmitClipFrame(composer, *clip);
    swf::DisplayItem* item = composer.movie->add(clip);
    MakeMask(item, clipDepth, depth);
    if (rotation != 0)
        item->rotateTo(rotation);
    item->moveTo(x, y);
    EmitFrame(composer);
    item->remove();
}

}  // namespace lv
