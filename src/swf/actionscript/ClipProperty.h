#pragma once

#include <string_view>

namespace lv::swf::as {

// The index GetProperty and SetProperty use for a clip property ("_x" is 0, "_ymouse" 21),
// or -1 when the name is not one.
int ClipPropertyIndex(std::string_view name);

// Properties a script can read but not set (_currentframe, _totalframes, _target, ...).
bool IsReadOnlyClipProperty(int index);

}  // namespace lv::swf::as
