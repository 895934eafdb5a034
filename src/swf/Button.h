#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swf/Action.h"
#include "swf/Character.h"
#include "swf/Matrix.h"

namespace lv::swf {

// Button record state flags (sums allowed: up and down = 5).
namespace ButtonState {
constexpr uint8_t Up = 1;
constexpr uint8_t Over = 2;
constexpr uint8_t Down = 4;
constexpr uint8_t HitTest = 8;
}  // namespace ButtonState

// Button action conditions (DefineButton2 BUTTONCONDACTION flags as one 16-bit word).
namespace ButtonCondition {
constexpr uint16_t IdleToOverUp = 0x0001;
constexpr uint16_t OverUpToIdle = 0x0002;
constexpr uint16_t OverUpToOverDown = 0x0004;  // mouse pressed over the button
constexpr uint16_t OverDownToOverUp = 0x0008;  // released over the button
constexpr uint16_t OverDownToOutDown = 0x0010;
constexpr uint16_t OutDownToOverDown = 0x0020;
constexpr uint16_t OutDownToIdle = 0x0040;
constexpr uint16_t IdleToOverDown = 0x0080;
constexpr uint16_t OverDownToIdle = 0x0100;
// A key press (SWF 4 key codes or ASCII, 1..127).
constexpr uint16_t KeyPress(uint8_t key) {
    return static_cast<uint16_t>((key & 0x7F) << 9);
}
}  // namespace ButtonCondition

// A button character (DefineButton2 with condition actions).
class Button : public Character {
public:
    Button();
    ~Button() override;

    // Shows `character` (usually a shape) in the states given, at the button's origin or
    // transformed by `placement`. Each record gets its own depth inside the button, in
    // the order added.
    void addShape(std::shared_ptr<const Character> character, uint8_t stateFlags);
    void addShape(std::shared_ptr<const Character> character, uint8_t stateFlags,
                  const Matrix& placement);
    // Runs `action` on the transitions in `condition` (one or more ButtonCondition flags).
    void addAction(const Action& action, uint16_t condition);

    void dependencies(std::vector<std::shared_ptr<const Character>>& out) const override;
    void define(DefinitionContext& context, uint16_t id) const override;

private:
    struct Record {
        std::shared_ptr<const Character> character;
        uint8_t states;
        Matrix placement;
    };
    struct CondAction {
        uint16_t condition;
        std::vector<uint8_t> records;
    };
    std::vector<Record> records_;
    std::vector<CondAction> actions_;
};

}  // namespace lv::swf
