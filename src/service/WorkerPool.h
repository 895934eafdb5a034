#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "office/OfficeSlot.h"
#include "service/DeckReports.h"
#include "service/DeckTask.h"

namespace lv {

// The service's workers: each a thread with an office slot whose office is started at
// once (and again after each restart) so that a deck finds it warm, taking tasks from
// one bounded queue in arrival order. A conversion running longer than the time limit
// is cancelled as timed out (its office ended at once). Thread-safe.
class WorkerPool {
public:
    struct Settings {
        int workers = 1;
        int queueLimit = 4;  // tasks waiting, not counting those running
        std::chrono::seconds timeout{300};
        office::OfficeSlotPolicy policy;
    };
    WorkerPool(Settings settings, office::ReusableOfficeFactory start, DeckReports& reports);
    // Cancels every task, ends every office and joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    enum class Admission { Queued, Full, Draining };
    Admission Submit(const std::shared_ptr<DeckTask>& task);

    int Queued() const;
    int Busy() const;
    // Workers whose office is running (converting or waiting for a deck).
    int Warm() const;
    // Whether a worker's office is running, or being replaced after the worker's last
    // deck (a deck that failed takes its office with it; the next is started at once).
    bool Ready() const;
    // Offices started after each worker's first.
    int OfficeRestarts() const;
    // The mean time of the last conversions, for a client's Retry-After (seconds, >= 1).
    int RetryAfterSeconds() const;

    // Takes no further task; the queued ones end as unavailable.
    void Drain();
    // Waits until no task runs or `deadline` passes; returns whether none runs.
    bool WaitIdle(std::chrono::steady_clock::time_point deadline);
    // Cancels the running tasks (they end as unavailable).
    void CancelRunning();

private:
    struct Worker {
        std::unique_ptr<office::OfficeSlot> slot;
        std::shared_ptr<DeckTask> task;  // running, or empty
        // Read by other threads under the pool's lock; the slot is the worker's alone.
        bool warm = false;
        bool replacing = false;  // starting a fresh office after a deck
        int officesStarted = 0;
        std::thread thread;
    };
    void Work(Worker& worker);
    void WarmUp(Worker& worker);
    void Oversee();

    Settings settings_;
    DeckReports& reports_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<DeckTask>> queue_;
    std::vector<std::unique_ptr<Worker>> workers_;
    bool draining_ = false;
    bool stopping_ = false;
    double meanSeconds_ = 0;
    std::thread overseer_;
};

}  // namespace lv
