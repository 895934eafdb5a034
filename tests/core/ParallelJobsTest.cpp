/*
 * Tests RunParallelJobs, which runs a number of jobs on up to a number of workers. Jobs that
 * collide must run in list order and never overlap, and no new job may start once the stop
 * callback returns true. Trace records each start and end under a mutex. After the run, the order
 * of events and the peak number of jobs running at once can then be checked.
 */
#include "core/ParallelJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace lv {
namespace {

struct Trace {
    std::mutex mutex;
    std::vector<std::pair<size_t, bool>> events;  // (job, started?) in time order
    std::set<size_t> running;
    size_t maxRunning = 0;

    void Start(size_t i) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back({i, true});
        running.insert(i);
        maxRunning = std::max(maxRunning, running.size());
    }
    void End(size_t i) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back({i, false});
        running.erase(i);
    }
    // Returns the position of the first matching event, or events.size() when the event never
    // happened, so a missing event sorts as latest.
    size_t Index(size_t job, bool started) const {
        for (size_t k = 0; k < events.size(); ++k) {
            if (events[k] == std::make_pair(job, started))
                return k;
        }
        return events.size();
    }
};

TEST(ParallelJobsTest, CollidingJobsKeepListOrderAndNeverOverlap) {
    // Jobs 0, 2 and 5 write the same files (two decks named alike, and a third);
    // the others are free.
    const std::set<size_t> group = {0, 2, 5};
    auto collide = [&](size_t a, size_t b) { return group.count(a) && group.count(b); };
    for (int workers : {1, 2, 4}) {
        Trace trace;
        RunParallelJobs(
            6, workers, collide,
            [&](size_t i) {
                trace.Start(i);
                // Job 0 runs longest so that, with more than one worker, job 1 has time to start
                // before it ends, showing that only colliding jobs wait.
                std::this_thread::sleep_for(std::chrono::milliseconds(i == 0 ? 60 : 15));
                trace.End(i);
            },
            nullptr);
        ASSERT_EQ(trace.events.size(), 12u);
        EXPECT_LT(trace.Index(0, false), trace.Index(2, true)) << workers;
        EXPECT_LT(trace.Index(2, false), trace.Index(5, true)) << workers;
        EXPECT_LE(trace.maxRunning, static_cast<size_t>(workers));
        if (workers > 1) {
            EXPECT_GT(trace.maxRunning, 1u);
            // Job 1 does not wait for the slow job 0.
            EXPECT_LT(trace.Index(1, true), trace.Index(0, false));
        }
    }
}

TEST(ParallelJobsTest, NoJobStartsAfterStop) {
    for (int workers : {1, 3}) {
        std::atomic<bool> stop{false};
        std::atomic<int> ran{0};
        RunParallelJobs(
            10, workers, [](size_t, size_t) { return false; },
            [&](size_t i) {
                ++ran;
                if (i == 1)
                    stop = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            },
            [&] { return stop.load(); });
        // Job 1 sets stop, so at least jobs 0 and 1 ran. Jobs already running alongside it may
        // still finish, which bounds the count by 1 plus the number of workers.
        EXPECT_GE(ran.load(), 2);
        EXPECT_LE(ran.load(), 1 + workers);
    }
}

}  // namespace
}  // namespace lv
