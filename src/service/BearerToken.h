#pragma once

#include <string>

namespace lv {

// Reads the service's token from `path`: the file's first line, without its line end.
// Returns false with the reason in `error` when the file cannot be read or the token is
// shorter than 16 characters (a token anyone could guess protects nothing).
bool ReadBearerToken(const std::string& path, std::string& token, std::string& error);

// Whether the Authorization header value is "Bearer TOKEN" with the expected token,
// compared in time that depends on the lengths only, never on where they differ.
bool BearerTokenMatches(const std::string& authorization, const std::string& expected);

}  // namespace lv
