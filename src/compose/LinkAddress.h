#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lv {

// The address a link of the movie opens, made from a deck's link address. Only web, mail
// and file-transfer addresses (http:, https:, mailto:, ftp:, any case) and relative ones
// are kept: any other scheme (javascript:, file:, vbscript:, ...) gives nothing, also
// when spaces, control characters or tabs inside the scheme would hide it. Characters a
// version 5 movie can store (Windows-1252) stay as they are; all others, and control
// characters, are percent-encoded as UTF-8 (bytes that are not UTF-8 as U+FFFD).
std::optional<std::string> MovieLinkAddress(std::string_view address);

// The button script that opens `movieAddress` (from MovieLinkAddress) in the player's
// window; the address goes in only as a quoted string literal.
std::string OpenLinkScript(const std::string& movieAddress);

}  // namespace lv
