#pragma once

#include <string>
#include <vector>

namespace lv::office {

// The paths of the socket files that process `pid` has bound (read from /proc), such as
// the pipes an office makes; empty when they cannot be read.
std::vector<std::string> SocketFilesOf(int pid);

}  // namespace lv::office
