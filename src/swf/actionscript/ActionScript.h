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

// What a script is compiled for.
struct CompileOptions {
    // The version of the movie that stores the code. It decides how strings are stored:
    // up to version 5 players read them as Windows-1252, from version 6 as UTF-8.
    int swfVersion = 5;
};

// Compiles ActionScript 1 (UTF-8 text), as version 5 players run it, into SWF action
// records (version 5 forms: Add2, Equals2, Less2, DefineFunction, CallFunction,
// CallMethod, GetMember/SetMember, ...). The records are appended to `out` without a
// trailing ActionEnd; whoever stores them (frame, button or clip action) adds the end.
// Every string in the code (pushed values, addresses, frame labels, names) is stored in
// the encoding the movie's version reads; a string literal with a character that encoding
// cannot hold, or with bytes that are not UTF-8, is an error at that character.
// On failure returns false, fills `error`, and leaves `out` unchanged: never half a script.
bool CompileActionScript(std::string_view source, const CompileOptions& options,
                         std::vector<uint8_t>& out, CompileError& error);
// The same for a version 5 movie.
bool CompileActionScript(std::string_view source, std::vector<uint8_t>& out, CompileError& error);

// Quotes a text as an ActionScript string literal, double quotes included: backslash,
// quotes, line breaks and other control characters are escaped, so that outside text
// (link addresses, file names) can never change what a script does. Text and result are
// UTF-8: characters outside ASCII are kept as they are, for the compiler to encode.
std::string QuoteActionScriptString(std::string_view text);

}  // namespace lv::swf
