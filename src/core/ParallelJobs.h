#pragma once

#include <cstddef>
#include <functional>

namespace lv {

// Runs run(i) for each i in [0, count) on up to `workers` threads, in list order as
// threads free up. A job starts only after every earlier job that collides with it
// (collide(earlier, later) is true) has finished, so jobs writing the same files keep
// list order and never overlap. Once stop() returns true no further job starts; the
// running ones finish. With one worker everything runs on the calling thread.
void RunParallelJobs(size_t count, int workers,
                     const std::function<bool(size_t earlier, size_t later)>& collide,
                     const std::function<void(size_t)>& run, const std::function<bool()>& stop);

}  // namespace lv
