#include <atomic>

#include "compose/SoundPipeline.h"

namespace lv {
namespace {

thread_local SoundMovieNumbering* t_numbering = nullptr;

}  // namespace

SoundMovieNumbering::SoundMovieNumbering(int first)
    : first_(first), last_(first - 1), outer_(t_numbering) {
    t_numbering = this;
}

SoundMovieNumbering::~SoundMovieNumbering() {
    t_numbering = outer_;
}

int NextSoundMovieNumber() {
    if (t_numbering)
        return ++t_numbering->last_;
    // Numbers continue across every presentation converted while the process runs, so
    // two sound movies written into one folder never share a name.
    static std::atomic<int> counter{0};
    return ++counter;
}

}  // namespace lv
