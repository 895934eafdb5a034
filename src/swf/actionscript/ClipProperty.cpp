/*
 * Maps clip property names to the numeric indexes that the property actions use, and marks which
 * of those properties a script can only read.
 */
#include "swf/actionscript/ClipProperty.h"

namespace lv::swf::as {
namespace {

// In index order.
constexpr std::string_view kProperties[] = {
    "_x",           "_y",           "_xscale",       "_yscale",       "_currentframe",
    "_totalframes", "_alpha",       "_visible",      "_width",        "_height",
    "_rotation",    "_target",      "_framesloaded", "_name",         "_droptarget",
    "_url",         "_highquality", "_focusrect",    "_soundbuftime", "_quality",
    "_xmouse",      "_ymouse",
};

}  // namespace

// Linear search over the 22 names. Matching is exact and case-sensitive, so "_X" gives -1.
int ClipPropertyIndex(std::string_view name) {
    for (int i = 0; i < static_cast<int>(std::size(kProperties)); ++i) {
        if (kProperties[i] == name)
            return i;
    }
    return -1;
}

// Any index outside 0 to 21, including -1, falls to default and counts as writable.
bool IsReadOnlyClipProperty(int index) {
    switch (index) {
        case 4:   // _currentframe
        case 5:   // _totalframes
        case 11:  // _target
        case 12:  // _framesloaded
        case 14:  // _droptarget
        case 15:  // _url
        case 20:  // _xmouse
        case 21:  // _ymouse
            return true;
        default:
            return false;
    }
}

}  // namespace lv::swf::as
