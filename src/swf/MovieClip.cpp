/*
 * Builds a movie clip's own timeline and later writes it as a DefineSprite tag. Calls to add,
 * remove and addAction go to the open frame of a private Timeline, and nextFrame moves that frame
 * into the stored list; only stored frames are ever written. Problems found while building are
 * queued and replayed to the movie's DefinitionContext when define runs. dependencies lists the
 * characters the stored frames place, so the movie can define them before define asks for their
 * ids.
 */
#include "swf/MovieClip.h"

#include <unordered_set>

#include "swf/ByteWriter.h"
#include "swf/Definition.h"
#include "swf/Tags.h"
#include "swf/Timeline.h"

namespace lv::swf {

struct MovieClip::Data {
    std::vector<Frame> frames;
    std::vector<std::pair<bool, std::string>> problems;  // reported when a movie defines the clip
};

// Timeline problems are queued rather than reported, because the clip has no movie to report to
// until define; at most 20 are kept from this path.
MovieClip::MovieClip()
    : timeline_(std::make_unique<Timeline>([this](bool isError, const std::string& text) {
          if (data_->problems.size() < 20)
              data_->problems.emplace_back(isError, "movie clip: " + text);
      })),
      data_(std::make_unique<Data>()) {}

MovieClip::~MovieClip() = default;

DisplayItem* MovieClip::add(std::shared_ptr<const Character> character) {
    if (!character)
        data_->problems.emplace_back(true, "movie clip: add without a character");
    // Placing a clip inside itself would make its definition depend on itself, so the placement
    // goes ahead with no character and the error is queued.
    if (character.get() == this) {
        data_->problems.emplace_back(true, "movie clip: a clip cannot hold itself");
        DisplayItem* item = timeline_->add(nullptr);
        return item;
    }
    return timeline_->add(std::move(character));
}

void MovieClip::remove(DisplayItem* item) {
    if (item)
        item->remove();
}

void MovieClip::addAction(const Action& action) {
    timeline_->addAction(action.records);
}

void MovieClip::nextFrame() {
    // Only frames stored here reach define; the open frame is dropped with a warning there.
    data_->frames.push_back(timeline_->closeFrame());
}

int MovieClip::frameCount() const {
    return static_cast<int>(data_->frames.size());
}

void MovieClip::dependencies(std::vector<std::shared_ptr<const Character>>& out) const {
    std::unordered_set<const Character*> seen;
    // The set keys on the character's address, so a character placed in several frames is listed
    // once, at its first placement; placements in the open frame are not listed.
    for (const Frame& frame : data_->frames)
        for (const FrameOp& op : frame.ops)
            if (op.kind == FrameOp::Place && op.character && seen.insert(op.character.get()).second)
                out.push_back(op.character);
}

void MovieClip::define(DefinitionContext& context, uint16_t id) const {
    // Problems are replayed on each define call, as errors or warnings as they were queued.
    for (const auto& [isError, text] : data_->problems) {
        if (isError)
            context.error(text);
        else
            context.warning(text);
    }
    if (timeline_->openFrameHasContent())
        context.warning("movie clip: what was added after its last nextFrame() is not part of it");
    // The sprite's frame count is a 16-bit field, so a longer clip gets an error and no tag at
    // all.
    if (data_->frames.size() > 65535) {
        context.error("movie clip: more than 65535 frames");
        return;
    }
    std::vector<uint8_t> body;
    ByteWriter w(body);
    w.u16(id);
    w.u16(static_cast<uint32_t>(data_->frames.size()));
    auto idOf = [&context](const Character& c) { return context.idOf(c); };
    auto report = [&context](bool isError, const std::string& text) {
        if (isError)
            context.error("movie clip: " + text);
        else
            context.warning("movie clip: " + text);
    };
    for (const Frame& frame : data_->frames)
        EncodeFrame(frame, context.version(), idOf, report, body);
    // A zero-length End tag closes the sprite's own tag list.
    WriteTagHeader(body, Tag::End, 0);
    context.addTag(Tag::DefineSprite, body);
}

}  // namespace lv::swf
