/*
 * Keeps the display list of a movie or clip and turns each frame's changes into records, then into
 * tags. Items made by add get rising depths from 1 and stay owned by items_. live_ holds the items
 * that may still need records, and occupied_ maps each placed depth to its item. Callers change
 * items and queue actions or raw tags, then call closeFrame, which emits the records and empties
 * the queues. EncodeFrame later writes such a Frame once character ids are known.
 */
#include "swf/Timeline.h"

#include <cmath>

#include "swf/ByteWriter.h"
#include "swf/Records.h"
#include "swf/Tags.h"

namespace lv::swf {

namespace {

constexpr double kPi = 3.14159265358979323846;

// For 90 degrees with xScale 2 and yScale 1, c is about 0 and s is 1, so a ≈ 0, b = −2, c = 1 and
// d ≈ 0.
Matrix ItemMatrix(double x, double y, double xScale, double yScale, double degrees) {
    // Scale in the character's axes, then rotate (x·cos r + y·sin r, −x·sin r + y·cos r),
    // then move.
    double r = degrees * kPi / 180.0;
    double c = std::cos(r), s = std::sin(r);
    Matrix m;
    m.a = xScale * c;
    m.b = -xScale * s;
    m.c = yScale * s;
    m.d = yScale * c;
    m.tx = x;
    m.ty = y;
    return m;
}

}  // namespace

Timeline::Timeline(std::function<void(bool, const std::string&)> report)
    : report_(std::move(report)) {}

Timeline::~Timeline() = default;

// A null character still gets an item and uses up a depth, but the item is invalid: closeFrame
// never places it and drops it from live_ at the first close.
DisplayItem* Timeline::add(std::shared_ptr<const Character> character) {
    bool valid = character != nullptr;
    items_.push_back(
        std::unique_ptr<DisplayItem>(new DisplayItem(this, std::move(character), nextDepth_++)));
    DisplayItem* item = items_.back().get();
    item->valid_ = valid;
    live_.push_back(item);
    return item;
}

void Timeline::addAction(std::vector<uint8_t> records) {
    actions_.push_back(std::move(records));
}

void Timeline::addRawTag(uint16_t code, std::vector<uint8_t> body) {
    rawTags_.emplace_back(code, std::move(body));
}

bool Timeline::openFrameHasContent() const {
    if (!actions_.empty() || !rawTags_.empty())
        return true;
    for (const DisplayItem* item : live_) {
        if (!item->valid_)
            continue;
        // A removed item needs a record only while it is still placed; any other item needs one if
        // it was never placed, must be placed again, or has moved.
        if (item->removed_ ? item->placed_
                           : (!item->placed_ || item->needsReplace_ || item->matrixChanged_))
            return true;
    }
    return false;
}

Frame Timeline::closeFrame() {
    Frame frame;
    // Removals, and the first half of re-placements.
    for (DisplayItem* item : live_) {
        if (!item->placed_)
            continue;
        // Removing before placing frees occupied_ first, so an item may take a depth that another
        // item leaves in the same frame. A re-placed item's pending move is dropped because its
        // new placement carries the whole matrix.
        if (item->removed_ || item->needsReplace_) {
            FrameOp op;
            op.kind = FrameOp::Remove;
            op.depth = item->placedDepth_;
            frame.ops.push_back(std::move(op));
            occupied_.erase(item->placedDepth_);
            item->placed_ = false;
            item->needsReplace_ = false;
            item->matrixChanged_ = false;
        }
    }
    // Placements.
    for (DisplayItem* item : live_) {
        // Only new items and items just taken off for re-placement get past here; they go to their
        // current depth_.
        if (item->removed_ || item->placed_ || !item->valid_)
            continue;
        // The PlaceObject2 depth field is 16 bits. A rejected item is made invalid, so it is
        // reported once and forgotten at the end of this close.
        if (item->depth_ > 65535) {
            report_(true, "depth " + std::to_string(item->depth_) +
                              " is above 65535: the item was not placed (set a smaller depth)");
            item->valid_ = false;
            continue;
        }
        auto taken = occupied_.find(item->depth_);
        if (taken != occupied_.end() && taken->second != item) {
            // A player ignores a placement on a taken depth: so does the movie.
            report_(true, "depth " + std::to_string(item->depth_) +
                              " is taken by another item: this one was not placed");
            item->valid_ = false;
            continue;
        }
        FrameOp op;
        op.kind = FrameOp::Place;
        op.depth = item->depth_;
        op.character = item->character_;
        op.matrix = ItemMatrix(item->x_, item->y_, item->xScale_, item->yScale_, item->rotation_);
        // The mask level becomes the clip depth; EncodeFrame writes it only when it is positive.
        op.clipDepth = item->maskLevel_;
        op.name = item->name_;
        for (const auto& a : item->clipActions_)
            op.clipActions.emplace_back(a.events, a.records);
        frame.ops.push_back(std::move(op));
        occupied_[item->depth_] = item;
        item->placed_ = true;
        item->placedDepth_ = item->depth_;
        // This placement already holds the current matrix, so the move pass skips the item.
        item->matrixChanged_ = false;
    }
    // Moves.
    for (DisplayItem* item : live_) {
        if (!item->placed_ || !item->matrixChanged_)
            continue;
        FrameOp op;
        op.kind = FrameOp::Move;
        // A move goes to the depth the item was placed at.
        op.depth = item->placedDepth_;
        op.matrix = ItemMatrix(item->x_, item->y_, item->xScale_, item->yScale_, item->rotation_);
        frame.ops.push_back(std::move(op));
        item->matrixChanged_ = false;
    }
    // Queued tags and actions are moved into this frame and their queues are cleared, so each one
    // goes into a single frame.
    for (auto& [code, body] : rawTags_) {
        FrameOp op;
        op.kind = FrameOp::RawTag;
        op.tagCode = code;
        op.bytes = std::move(body);
        frame.ops.push_back(std::move(op));
    }
    rawTags_.clear();
    for (auto& records : actions_) {
        FrameOp op;
        op.kind = FrameOp::Action;
        op.bytes = std::move(records);
        frame.ops.push_back(std::move(op));
    }
    actions_.clear();
    // Forget items that are gone for good.
    size_t kept = 0;
    // After the removal pass no removed item is still placed, so this drops every removed item and
    // every invalid one; items_ still owns them.
    for (DisplayItem* item : live_)
        if (item->valid_ && !(item->removed_ && !item->placed_))
            live_[kept++] = item;
    live_.resize(kept);
    return frame;
}

namespace {

// A version 5 file keeps only the low 16 bits of the event flags.
void WriteClipEventFlags(ByteWriter& w, uint32_t flags, int version) {
    if (version >= 6)
        w.u32(flags);
    else
        w.u16(flags & 0xFFFF);
}

}  // namespace

void EncodeFrame(const Frame& frame, int version,
                 const std::function<uint16_t(const Character&)>& idOf,
                 const std::function<void(bool, const std::string&)>& report,
                 std::vector<uint8_t>& out) {
    std::vector<uint8_t> body;
    for (const FrameOp& op : frame.ops) {
        // The one body buffer is cleared and reused for every op; each case writes it out as one
        // tag.
        body.clear();
        ByteWriter w(body);
        switch (op.kind) {
            case FrameOp::Remove:
                w.u16(static_cast<uint32_t>(op.depth));
                WriteTag(out, Tag::RemoveObject2, body);
                break;
            case FrameOp::Place: {
                uint16_t id = op.character ? idOf(*op.character) : 0;
                if (id == 0)
                    break;  // never defined: reported when it was added
                // Clip events a version 5 file cannot hold.
                uint32_t all = 0;
                for (const auto& a : op.clipActions)
                    all |= a.first;
                if (version < 6 && (all & ~0xFFFFu))
                    report(false, "clip events above 0xFFFF need a version 6 movie; dropped");
                // Clip actions are written only if some handler keeps a nonzero event set after
                // the version's mask.
                bool hasActions = false;
                for (const auto& a : op.clipActions)
                    hasActions = hasActions || (version >= 6 ? a.first : (a.first & 0xFFFF)) != 0;
                // An identity matrix is left out of the record.
                bool hasMatrix = !op.matrix.isIdentity();
                // The fields below follow in the same order as their flags are tested: depth, id,
                // matrix, name, clip depth, clip actions.
                uint8_t flags = 0x02;  // HasCharacter
                if (hasMatrix)
                    flags |= 0x04;
                if (!op.name.empty())
                    flags |= 0x20;
                if (op.clipDepth > 0)
                    flags |= 0x40;
                if (hasActions)
                    flags |= 0x80;
                w.u8(flags);
                w.u16(static_cast<uint32_t>(op.depth));
                w.u16(id);
                if (hasMatrix)
                    WriteMatrix(body, op.matrix);
                if (!op.name.empty())
                    w.string(op.name);
                if (op.clipDepth > 0)
                    w.u16(static_cast<uint32_t>(op.clipDepth));
                if (hasActions) {
                    w.u16(0);  // reserved
                    // The header holds the union of all handlers' events, masked to what the
                    // version holds.
                    WriteClipEventFlags(w, version >= 6 ? all : (all & 0xFFFF), version);
                    for (const auto& [events, records] : op.clipActions) {
                        uint32_t e = version >= 6 ? events : (events & 0xFFFF);
                        if (e == 0)
                            continue;
                        WriteClipEventFlags(w, e, version);
                        bool keyPress = version >= 6 && (e & ClipEvent::KeyPress);
                        // The length counts the records, the end byte and, for a key press, the
                        // key code byte: 10 bytes of records with KeyPress in version 6 give 12.
                        w.u32(static_cast<uint32_t>(records.size() + 1 + (keyPress ? 1 : 0)));
                        if (keyPress)
                            w.u8(0);  // key code: not set through this interface
                        w.bytes(records);
                        w.u8(0);  // ActionEndFlag
                    }
                    WriteClipEventFlags(w, 0, version);  // ClipActionEndFlag
                }
                WriteTag(out, Tag::PlaceObject2, body);
                break;
            }
            case FrameOp::Move:
                // A move names no character, so it changes the matrix of whatever sits at that
                // depth.
                w.u8(0x01 | 0x04);  // Move, HasMatrix
                w.u16(static_cast<uint32_t>(op.depth));
                WriteMatrix(body, op.matrix);
                WriteTag(out, Tag::PlaceObject2, body);
                break;
            case FrameOp::Action:
                w.bytes(op.bytes);
                w.u8(0);  // ActionEndFlag
                WriteTag(out, Tag::DoAction, body);
                break;
            case FrameOp::RawTag:
                WriteTag(out, op.tagCode, op.bytes);
                break;
        }
    }
    // Every frame ends with an empty ShowFrame, even one that holds no ops.
    WriteTagHeader(out, Tag::ShowFrame, 0);
}

}  // namespace lv::swf
