// libFuzzer target: compiles arbitrary text for a version 5 and a version 6 movie. Besides the
// sanitizers' checks it aborts when a successful compile yields code a player could not walk (a
// record running past the end, a branch landing inside a record or outside its own function), or
// when a failed compile touches the output or names no position.

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "swf/actionscript/ActionScript.h"

namespace {

using lv::fuzz::Check;

uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Walks a block of action records (a script or a function body).
void CheckBlock(const uint8_t* code, size_t size) {
    std::set<size_t> starts;
    std::vector<long> targets;
    size_t at = 0;
    while (at < size) {
        starts.insert(at);
        const uint8_t action = code[at];
        Check(action != 0);  // no ActionEnd inside
        size_t next = at + 1;
        if (action >= 0x80) {
            Check(at + 3 <= size);
            const size_t length = Read16(code + at + 1);
            next = at + 3 + length;
            Check(next <= size);
            if (action == 0x9B) {  // DefineFunction: the body follows the record
                Check(length >= 2);
                const size_t bodySize = Read16(code + next - 2);
                Check(next + bodySize <= size);
                CheckBlock(code + next, bodySize);
                next += bodySize;
            } else if (action == 0x99 || action == 0x9D) {  // Jump, If
                Check(length == 2);
                const auto offset = static_cast<int16_t>(Read16(code + at + 3));
                targets.push_back(static_cast<long>(next) + offset);
            }
        }
        at = next;
    }
    starts.insert(size);
    for (long target : targets)
        Check(target >= 0 && starts.count(static_cast<size_t>(target)));
}

// Compiles for a movie of the given version; returns whether the script compiled.
bool CompileAndCheck(std::string_view source, int version) {
    std::vector<uint8_t> out{0x42};
    lv::swf::CompileError error;
    if (lv::swf::CompileActionScript(source, lv::swf::CompileOptions{version}, out, error)) {
        Check(out.size() >= 1 && out[0] == 0x42);
        CheckBlock(out.data() + 1, out.size() - 1);
        return true;
    }
    Check(out.size() == 1 && out[0] == 0x42);
    Check(error.line >= 1 && error.column >= 1 && !error.cause.empty());
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    // Version 5 stores strings as Windows-1252, version 6 as UTF-8: a script that compiles
    // for version 5 (which accepts fewer characters) compiles for version 6 too.
    const bool version5 = CompileAndCheck(source, 5);
    const bool version6 = CompileAndCheck(source, 6);
    Check(!version5 || version6);
    (void)lv::swf::QuoteActionScriptString(source);
    return 0;
}
