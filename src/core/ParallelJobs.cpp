/*
 * Schedules numbered jobs over a pool of threads that share one state vector guarded by a mutex.
 * Each worker takes the lowest ready job, runs it without the lock, marks it done and wakes the
 * others. With one worker or one job, every job runs in order on the caller.
 */
#include "core/ParallelJobs.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace lv {

void RunParallelJobs(size_t count, int workers, const std::function<bool(size_t, size_t)>& collide,
                     const std::function<void(size_t)>& run, const std::function<bool()>& stop) {
    // An empty stop function means the jobs never stop early.
    auto stopped = [&] { return stop && stop(); };
    if (workers <= 1 || count <= 1) {
        for (size_t i = 0; i < count && !stopped(); ++i)
            run(i);
        return;
    }

    enum State { kWaiting, kRunning, kDone };
    // State is read and written only while the mutex is held.
    std::vector<State> state(count, kWaiting);
    std::mutex mutex;
    std::condition_variable changed;

    // The first waiting job whose earlier colliding jobs are all done, or count. Since
    // the first waiting job can only be held up by running jobs, this never deadlocks.
    auto nextReady = [&]() -> size_t {
        for (size_t i = 0; i < count; ++i) {
            if (state[i] != kWaiting)
                continue;
            bool ready = true;
            // Only earlier jobs are checked. If jobs 0 and 2 collide, 2 waits until 0 is done,
            // while 1 may run meanwhile.
            for (size_t j = 0; j < i && ready; ++j) {
                if (state[j] != kDone && collide(j, i))
                    ready = false;
            }
            if (ready)
                return i;
        }
        return count;
    };
    auto anyWaiting = [&] {
        for (State s : state) {
            if (s == kWaiting)
                return true;
        }
        return false;
    };

    auto worker = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // A worker leaves once nothing is waiting, even while others still run their last
            // jobs.
            if (stopped() || !anyWaiting())
                return;
            size_t i = nextReady();
            if (i == count) {
                // notify_all after each finished job wakes this worker, since that job may have
                // freed a later one.
                changed.wait(lock);
                continue;
            }
            state[i] = kRunning;
            // The lock is released during run so other workers can pick and finish jobs in
            // parallel.
            lock.unlock();
            run(i);
            lock.lock();
            state[i] = kDone;
            changed.notify_all();
        }
    };

    std::vector<std::thread> threads;
    // No more threads are started than there are jobs.
    int n = workers < static_cast<int>(count) ? workers : static_cast<int>(count);
    for (int t = 0; t < n; ++t)
        threads.emplace_back(worker);
    for (std::thread& t : threads)
        t.join();
}

}  // namespace lv
