/*
 * Records one placement's depth, transform, mask level, clip actions and name, and marks what the
 * owning Timeline must emit at the next frame. Each setter returns at once on a removed item.
 * Before placement the values are only stored, since they all go into the PlaceObject2. After
 * placement, position, scale and rotation set matrixChanged_, while depth, mask level, name and
 * clip actions set needsReplace_.
 */
#include "swf/DisplayItem.h"

#include "swf/Timeline.h"

namespace lv::swf {

DisplayItem::DisplayItem(Timeline* timeline, std::shared_ptr<const Character> character, int depth)
    : timeline_(timeline), character_(std::move(character)), depth_(depth) {}

void DisplayItem::setDepth(int depth) {
    if (removed_)
        return;
    // Out-of-range values are reported through the timeline as errors and change nothing; e.g.
    // setDepth(70000) on an item at depth 3 leaves it at depth 3.
    if (depth < 0 || depth > 65535) {
        timeline_->report(true, "depth " + std::to_string(depth) +
                                    " is outside 0..65535; the item keeps depth " +
                                    std::to_string(depth_));
        return;
    }
    // An unchanged depth schedules no remove and re-place.
    if (depth == depth_)
        return;
    depth_ = depth;
    // A move record cannot change the depth, so a placed item is removed and placed again instead.
    if (placed_)
        needsReplace_ = true;
}

void DisplayItem::moveTo(double x, double y) {
    if (removed_)
        return;
    x_ = x;
    y_ = y;
    // Before placement the new position simply goes into the first PlaceObject2, so no flag is
    // needed.
    if (placed_)
        matrixChanged_ = true;
}

void DisplayItem::move(double dx, double dy) {
    // The relative forms go through the absolute setters, so the removed check and the flags apply
    // the same way; e.g. at (10, 5), move(2, -1) gives (12, 4).
    moveTo(x_ + dx, y_ + dy);
}

void DisplayItem::scaleTo(double xScale, double yScale) {
    if (removed_)
        return;
    xScale_ = xScale;
    yScale_ = yScale;
    if (placed_)
        matrixChanged_ = true;
}

void DisplayItem::scale(double xFactor, double yFactor) {
    // Factors multiply the current scale: from (2, 2), scale(0.5, 3) gives (1, 6).
    scaleTo(xScale_ * xFactor, yScale_ * yFactor);
}

void DisplayItem::rotateTo(double degrees) {
    if (removed_)
        return;
    rotation_ = degrees;
    if (placed_)
        matrixChanged_ = true;
}

void DisplayItem::rotate(double degrees) {
    rotateTo(rotation_ + degrees);
}

void DisplayItem::setMaskLevel(int level) {
    if (removed_)
        return;
    if (level < 0 || level > 65535) {
        timeline_->report(true,
                          "mask level " + std::to_string(level) + " is outside 0..65535; ignored");
        return;
    }
    if (level == maskLevel_)
        return;
    maskLevel_ = level;
    if (placed_)
        needsReplace_ = true;
}

void DisplayItem::addClipAction(const Action& action, uint32_t eventFlags) {
    if (removed_)
        return;
    // Flags of 0 could never fire; this is reported as a warning rather than an error.
    if (eventFlags == 0) {
        timeline_->report(false, "a clip action without events was ignored");
        return;
    }
    // The action's records are copied into the item, so the Action may change or go away
    // afterwards.
    clipActions_.push_back(ClipAction{eventFlags, action.records});
    if (placed_)
        needsReplace_ = true;
}

void DisplayItem::setName(const std::string& name) {
    if (removed_ || name == name_)
        return;
    name_ = name;
    if (placed_)
        needsReplace_ = true;
}

void DisplayItem::remove() {
    removed_ = true;
}

}  // namespace lv::swf
