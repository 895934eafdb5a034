#pragma once

#include <string>

namespace lv {

// The name an uploaded deck is converted under, made from the file name the client
// sent: only its last path component, letters, digits, "-", "_", "." and spaces kept
// (anything else becomes "_"), no leading or trailing dots or spaces, at most 100
// characters before the extension. The outputs are named after it (NAME.swf ...), so
// it never holds a path. The extension must be a presentation's (.ppt, .pps, .pptx,
// .ppsx, .pptm, .odp, any case; kept in lower case). Returns "" with the reason in
// `error` otherwise.
std::string CleanUploadName(const std::string& sent, std::string& error);

}  // namespace lv
