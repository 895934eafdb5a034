#pragma once

#include <string>

namespace lv {

// The script of a slide's last frame: the slide's sound movie loaded at level 10, or,
// for a slide without sound, level 10 emptied (a load of no address unloads the level),
// which stops the previous slide's sound; then "stop();" when the frame must wait for a
// click. The file name goes in quoted, every byte other than ASCII letters, digits and
// "-._~" percent-encoded, so that any name reaches the player as the file it names.
std::string SlideEndScript(const std::string& soundMovie, bool stop);

// A file name as a relative address: every byte other than ASCII letters, digits and
// "-._~" written as "%XX".
std::string PercentEncodeFileName(const std::string& name);

}  // namespace lv
