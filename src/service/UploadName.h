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

// A name a client chose itself, sent percent-encoded in a header (lumivane-convert
// --server names each deck's outputs as its own run would, in any script): decoded, it
// must be one path component of at most 255 bytes, valid UTF-8 without control
// characters, not "." or "..", and with `deckExtension` end in a presentation's
// extension (any case, kept as sent). Returns "" with the reason in `error` otherwise.
std::string ClientChosenName(const std::string& header, bool deckExtension, std::string& error);

}  // namespace lv
