#pragma once

#include <cstdint>

namespace lv {

// The pseudo-random numbers that order the pieces of the random-bars and dissolve masks.
// One generator belongs to each movie and starts from the same seed, so a deck gives the
// same bytes on every run, on any thread, whatever else is converted at the same time.
// Integers 0..32767 (a linear congruential generator, the classic C library's).
class EffectRandom {
public:
    static constexpr uint32_t kSeed = 1;

    int next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

private:
    uint32_t state_ = kSeed;
};

}  // namespace lv
