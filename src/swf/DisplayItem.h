#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "swf/Action.h"
#include "swf/Character.h"

namespace lv::swf {

class Timeline;

// Clip event flags for DisplayItem::addClipAction (the SWF CLIPEVENTFLAGS bits). SWF 5
// files store the low 16 bits; SWF 6 and later 32 bits.
namespace ClipEvent {
constexpr uint32_t Load = 1u << 0;
constexpr uint32_t EnterFrame = 1u << 1;
constexpr uint32_t Unload = 1u << 2;
constexpr uint32_t MouseMove = 1u << 3;
constexpr uint32_t MouseDown = 1u << 4;
constexpr uint32_t MouseUp = 1u << 5;
constexpr uint32_t KeyDown = 1u << 6;
constexpr uint32_t KeyUp = 1u << 7;
constexpr uint32_t Data = 1u << 8;
constexpr uint32_t Initialize = 1u << 9;  // SWF 6
constexpr uint32_t Press = 1u << 10;      // SWF 6
constexpr uint32_t Release = 1u << 11;
constexpr uint32_t ReleaseOutside = 1u << 12;
constexpr uint32_t RollOver = 1u << 13;
constexpr uint32_t RollOut = 1u << 14;
constexpr uint32_t DragOver = 1u << 15;
constexpr uint32_t DragOut = 1u << 16;    // SWF 6
constexpr uint32_t KeyPress = 1u << 17;   // SWF 6
constexpr uint32_t Construct = 1u << 18;  // SWF 7
}  // namespace ClipEvent

// One placement of a character on a timeline (the movie's or a movie clip's). Owned by
// that timeline; the pointer stays valid as long as the timeline's owner (the Movie or
// the MovieClip) lives, also after remove().
//
// Everything set while the item is new (added since the last frame was emitted) goes
// into its PlaceObject2 record. Later moves, scales and rotations become a move record
// in the next frame. A later change of depth, mask level or clip actions cannot be
// expressed as a move: the item is then removed and placed again at the next frame.
class DisplayItem {
public:
    DisplayItem(const DisplayItem&) = delete;
    DisplayItem& operator=(const DisplayItem&) = delete;

    // The depth: at first the next running placement number of the timeline (1, 2, ...).
    int depth() const { return depth_; }
    // 0..65535; anything else is reported as an error and ignored.
    void setDepth(int depth);

    // Position of the character's origin, in units.
    void moveTo(double x, double y);
    void move(double dx, double dy);
    // Scale factors (1 = own size), replacing...
    void scaleTo(double xScale, double yScale);
    // ...or multiplying the current ones.
    void scale(double xFactor, double yFactor);
    // Rotation in degrees, replacing or adding. A rotation r maps the character's point
    // (x, y) to (x·cos r + y·sin r, −x·sin r + y·cos r) before the move: positive angles
    // turn counter-clockwise on the screen. Scaling applies first, in the character's
    // own axes.
    void rotateTo(double degrees);
    void rotate(double degrees);

    // Makes the item a mask for the items at depths depth()+1 .. level (the SWF clip
    // depth). 0 = not a mask. Set it while the item is new.
    void setMaskLevel(int level);
    // Runs `action` on the clip events `eventFlags` (ClipEvent flags; a movie clip item).
    // Flags above 0xFFFF are dropped in version 5 files (with a warning); KeyPress is
    // written with key code 0.
    void addClipAction(const Action& action, uint32_t eventFlags);
    // Instance name (PlaceObject2 Name), for scripts.
    void setName(const std::string& name);

    // Removes the item from the display list at the next frame (RemoveObject2). Later
    // calls on a removed item are ignored.
    void remove();

    double x() const { return x_; }
    double y() const { return y_; }
    double xScale() const { return xScale_; }
    double yScale() const { return yScale_; }
    double rotation() const { return rotation_; }
    int maskLevel() const { return maskLevel_; }
    bool isRemoved() const { return removed_; }
    const std::shared_ptr<const Character>& character() const { return character_; }

private:
    friend class Timeline;
    DisplayItem(Timeline* timeline, std::shared_ptr<const Character> character, int depth);

    struct ClipAction {
        uint32_t events;
        std::vector<uint8_t> records;
    };

    Timeline* timeline_;
    std::shared_ptr<const Character> character_;
    int depth_;
    double x_ = 0, y_ = 0, xScale_ = 1, yScale_ = 1, rotation_ = 0;
    int maskLevel_ = 0;
    std::string name_;
    std::vector<ClipAction> clipActions_;
    bool removed_ = false;
    // Emission state, kept by the timeline.
    bool placed_ = false;         // a PlaceObject2 has been emitted
    int placedDepth_ = 0;         // the depth it was placed at
    bool matrixChanged_ = false;  // needs a move record
    bool needsReplace_ = false;   // needs remove + place
    bool valid_ = true;           // false: never emitted (the character could not be defined)
};

}  // namespace lv::swf
