#pragma once

#include <vector>

#include "compose/records/EffectRandom.h"

namespace lv {

// Puts a list in random order by 2n moves: each draws r = rand · n div 32767 (so 0..n),
// takes the entry at index `pick(r)` (or none when it gives -1), and moves it to the end.
template <typename T, typename Pick>
void Shuffle(std::vector<T>& list, EffectRandom& random, Pick pick) {
    const long long n = static_cast<long long>(list.size());
    for (long long move = 0; move < 2 * n; ++move) {
        const int r = static_cast<int>(random.next() * n / 32767);
        const int index = pick(r, static_cast<int>(n));
        if (index < 0 || index >= n)
            continue;
        T taken = list[index];
        list.erase(list.begin() + index);
        list.push_back(taken);
    }
}

}  // namespace lv
