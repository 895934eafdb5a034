#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lv::swf {

// Where and why a script could not be compiled. Lines and columns count from 1.
struct CompileError {
    int line = 0;
    int column = 0;
    std::string cause;

    // "line L, column C: cause"
    std::string text() const;
};

// Compiles ActionScript 1, as version 5 players run it, into SWF action records
// (version 5 forms: Add2, Equals2, Less2, DefineFunction, CallFunction, CallMethod,
// GetMember/SetMember, ...). The records are appended to `out` without a trailing
// ActionEnd; whoever stores them (frame, button or clip action) adds the end.
// On failure returns false, fills `error`, and leaves `out` unchanged: never half a script.
bool CompileActionScript(std::string_view source, std::vector<uint8_t>& out, CompileError& error);

// Quotes a text as an ActionScript string literal, double quotes included: backslash,
// quotes, line breaks and other control characters are escaped, so that outside text
// (link addresses, file names) can never change what a script does.
std::string QuoteActionScriptString(std::string_view text);

}  // namespace lv::swf
