#pragma once

#include <string>

namespace lv::office {

// The file:// URL of a path (made absolute), every byte but unreserved characters and
// "/" percent-escaped, so that spaces, "#", "%" and UTF-8 names survive.
std::string FileUrl(const std::string& path);

}  // namespace lv::office
