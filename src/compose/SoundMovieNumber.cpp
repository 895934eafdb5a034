#include <atomic>

#include "compose/SoundPipeline.h"

namespace lv {

int NextSoundMovieNumber() {
    // Numbers continue across every presentation converted while the process runs, so
    // two sound movies written into one folder never share a name.
    static std::atomic<int> counter{0};
    return ++counter;
}

}  // namespace lv
