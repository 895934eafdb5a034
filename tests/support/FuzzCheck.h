#pragma once

// For fuzz harnesses: a promise of the parser that an input breaks ends the run at once,
// so that libFuzzer keeps the input as a finding.

#include <cstdlib>

namespace lv::fuzz {

inline void Check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace lv::fuzz
