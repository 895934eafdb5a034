/*
 * Collects display records and condition actions, then writes them as one DefineButton2 tag. Each
 * record gets its own depth from 1 upwards and an identity colour transform; the action records
 * follow the CharacterEndFlag, and the offset to them is patched in once the records are written.
 */
#include "swf/Button.h"

#include "swf/ByteWriter.h"
#include "swf/Definition.h"
#include "swf/Records.h"
#include "swf/Tags.h"

namespace lv::swf {

Button::Button() = default;
Button::~Button() = default;

void Button::addShape(std::shared_ptr<const Character> character, uint8_t stateFlags) {
    addShape(std::move(character), stateFlags, Matrix{});
}

void Button::addShape(std::shared_ptr<const Character> character, uint8_t stateFlags,
                      const Matrix& placement) {
    // Only the low four state bits are kept; a record with none of them set would never show, so
    // it is dropped.
    if (!character || (stateFlags & 0x0F) == 0)
        return;  // reported nowhere: nothing to show
    records_.push_back(
        Record{std::move(character), static_cast<uint8_t>(stateFlags & 0x0F), placement});
}

void Button::addAction(const Action& action, uint16_t condition) {
    // A condition of 0 would never fire, so the action is dropped.
    if (condition == 0)
        return;
    actions_.push_back(CondAction{condition, action.records});
}

void Button::dependencies(std::vector<std::shared_ptr<const Character>>& out) const {
    for (const auto& r : records_)
        out.push_back(r.character);
}

void Button::define(DefinitionContext& context, uint16_t id) const {
    std::vector<uint8_t> body;
    ByteWriter w(body);
    w.u16(id);
    w.u8(0);  // reserved, TrackAsMenu = 0
    // The ActionOffset field keeps 0 when there are no actions.
    size_t actionOffsetAt = body.size();
    w.u16(0);
    uint32_t depth = 1;
    for (const auto& r : records_) {
        w.u8(r.states);  // no blend mode, no filters
        w.u16(context.idOf(*r.character));
        w.u16(depth++);
        WriteMatrix(body, r.placement);
        WriteCxformWithAlpha(body, ColorTransform{});
    }
    w.u8(0);  // CharacterEndFlag
    if (!actions_.empty()) {
        // The offset counts from the field itself; e.g. a field at byte 3 and a body of 20 bytes
        // gives 17.
        w.patchU16(actionOffsetAt, static_cast<uint32_t>(body.size() - actionOffsetAt));
        for (size_t i = 0; i < actions_.size(); ++i) {
            const auto& a = actions_[i];
            // The record size is 2 for the size field, 2 for the condition, the action bytes and 1
            // for ActionEndFlag; the last record writes 0 instead.
            size_t size = 4 + a.records.size() + 1;
            bool last = i + 1 == actions_.size();
            if (!last && size > 0xFFFF) {
                context.error("button: an action of " + std::to_string(a.records.size()) +
                              " bytes is too long for a button condition record");
                // On this error no tag is added for the button.
                return;
            }
            w.u16(last ? 0 : static_cast<uint32_t>(size));
            w.u16(a.condition);
            w.bytes(a.records);
            w.u8(0);  // ActionEndFlag
        }
    }
    context.addTag(Tag::DefineButton2, body);
}

}  // namespace lv::swf
