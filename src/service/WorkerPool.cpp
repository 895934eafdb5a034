/*
 * Runs conversions on a fixed set of worker threads plus one overseer thread, all sharing one
 * mutex and one condition variable. Submit appends a task to queue_ and wakes the workers. Each
 * worker warms its office slot, takes the front task and runs it outside the lock, then records
 * the outcome and warms the slot again. The overseer cancels tasks past the time limit. Drain,
 * WaitIdle and CancelRunning let a caller stop in stages; the destructor does all of it and joins
 * the threads.
 */
#include "service/WorkerPool.h"

#include <algorithm>
#include <cmath>

#include "platform/Report.h"
#include "service/RunDeck.h"

namespace lv {

WorkerPool::WorkerPool(Settings settings, office::ReusableOfficeFactory start, DeckReports& reports)
    : settings_(settings), reports_(reports) {
    // All workers exist before any thread starts, so workers_ never changes while threads read it.
    for (int i = 0; i < settings_.workers; ++i) {
        auto worker = std::make_unique<Worker>();
        worker->slot = std::make_unique<office::OfficeSlot>(start, settings_.policy);
        workers_.push_back(std::move(worker));
    }
    for (auto& worker : workers_)
        worker->thread = std::thread([this, w = worker.get()] { Work(*w); });
    overseer_ = std::thread([this] { Oversee(); });
}

WorkerPool::~WorkerPool() {
    // Tasks are gathered under the lock and cancelled after it is released, so no Cancel runs
    // while the pool's mutex is held.
    std::vector<std::shared_ptr<DeckTask>> tasks;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        draining_ = true;
        tasks.assign(queue_.begin(), queue_.end());
        queue_.clear();
        for (auto& worker : workers_) {
            if (worker->task)
                tasks.push_back(worker->task);
        }
        changed_.notify_all();
    }
    for (auto& task : tasks)
        task->Cancel(RequestOutcome::Unavailable, "error: the service is stopping");
    // Each worker ends its own office as its thread ends, all at once.
    for (auto& worker : workers_)
        worker->thread.join();
    overseer_.join();
}

WorkerPool::Admission WorkerPool::Submit(const std::shared_ptr<DeckTask>& task) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (draining_)
        return Admission::Draining;
    // Tasks cancelled while they waited hold no place.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [](const auto& t) { return t->Read().state == TaskState::Done; }),
                 queue_.end());
    if (static_cast<int>(queue_.size()) >= settings_.queueLimit)
        return Admission::Full;
    queue_.push_back(task);
    changed_.notify_all();
    return Admission::Queued;
}

int WorkerPool::Queued() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(queue_.begin(), queue_.end(), [](const auto& t) {
        return t->Read().state == TaskState::Queued;
    }));
}

int WorkerPool::Busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(workers_.begin(), workers_.end(),
                                          [](const auto& w) { return w->task != nullptr; }));
}

int WorkerPool::Warm() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(
        std::count_if(workers_.begin(), workers_.end(), [](const auto& w) { return w->warm; }));
}

bool WorkerPool::Ready() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(workers_.begin(), workers_.end(),
                       [](const auto& w) { return w->warm || w->replacing; });
}

int WorkerPool::OfficeRestarts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    int restarts = 0;
    for (const auto& worker : workers_)
        restarts += std::max(0, worker->officesStarted - 1);
    return restarts;
}

int WorkerPool::RetryAfterSeconds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // E.g. a mean of 20 s, 3 tasks waiting and 2 workers give 20 * 4 / 2 = 40 s; before any
    // conversion ends the mean is 0, and the clamp gives 1.
    const double wait =
        meanSeconds_ * (static_cast<double>(queue_.size()) + 1) / std::max(1, settings_.workers);
    return static_cast<int>(std::clamp(std::ceil(wait), 1.0, 60.0));
}

void WorkerPool::Drain() {
    std::deque<std::shared_ptr<DeckTask>> waiting;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        draining_ = true;
        // The swap empties queue_ at once, so workers find nothing more to take.
        waiting.swap(queue_);
    }
    for (auto& task : waiting)
        task->Cancel(RequestOutcome::Unavailable, "error: the service is stopping");
}

bool WorkerPool::WaitIdle(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Work notifies after clearing a finished task, so the predicate is checked again as each task
    // ends.
    return changed_.wait_until(lock, deadline, [this] {
        return std::none_of(workers_.begin(), workers_.end(),
                            [](const auto& w) { return w->task != nullptr; });
    });
}

void WorkerPool::CancelRunning() {
    std::vector<std::shared_ptr<DeckTask>> running;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& worker : workers_) {
            if (worker->task)
                running.push_back(worker->task);
        }
    }
    for (auto& task : running) {
        task->Cancel(RequestOutcome::Unavailable,
                     "error: the service stopped before the conversion ended");
    }
}

void WorkerPool::WarmUp(Worker& worker) {
    // An office that cannot start is tried again, less and less often.
    std::chrono::seconds pause{1};
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_)
                return;
        }
        std::string why;
        try {
            worker.slot->Warm();
        } catch (const std::exception& e) {
            why = e.what();
        }
        std::unique_lock<std::mutex> lock(mutex_);
        // The slot's state is copied under the lock, so Warm, Ready and OfficeRestarts never touch
        // the slot.
        worker.warm = worker.slot->HoldsOffice();
        worker.replacing = false;  // a start that failed is not counted on again
        worker.officesStarted = worker.slot->OfficesStarted();
        if (worker.warm)
            return;
        lock.unlock();
        ReportError("a worker's office did not start (trying again in " +
                    std::to_string(pause.count()) + " s): " + why);
        lock.lock();
        // The pause ends early once the pool stops, so shutdown is not held up.
        changed_.wait_for(lock, pause, [this] { return stopping_; });
        pause = std::min(pause * 2, std::chrono::seconds(30));
    }
}

void WorkerPool::Work(Worker& worker) {
    WarmUp(worker);
    for (;;) {
        std::shared_ptr<DeckTask> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                break;
            task = queue_.front();
            queue_.pop_front();
            // A task that Start refuses is dropped. A started one is set on the worker under the
            // same lock, so Busy and the overseer see it at once.
            if (!task->Start())
                continue;  // cancelled while it waited
            worker.task = task;
        }
        RunDeck(*task, *worker.slot, reports_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            worker.task.reset();
            worker.warm = worker.slot->HoldsOffice();
            // A slot that lost its office marks the worker as replacing, so Ready stays true while
            // WarmUp starts the next office.
            worker.replacing = !worker.warm;
            worker.officesStarted = worker.slot->OfficesStarted();
            const double seconds = task->Read().end.seconds;
            // The newest conversion weighs 0.2; e.g. a mean of 10 s and a conversion of 20 s give
            // 12 s. The first conversion sets the mean outright.
            meanSeconds_ = meanSeconds_ == 0 ? seconds : 0.8 * meanSeconds_ + 0.2 * seconds;
            changed_.notify_all();
        }
        WarmUp(worker);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        worker.warm = false;
    }
    // warm is cleared first, so Warm stops counting the office before it is ended outside the
    // lock.
    worker.slot->EndOffice();
}

void WorkerPool::Oversee() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        // The wait wakes at least every 200 ms, so a late task is cancelled roughly that soon
        // after its limit.
        changed_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stopping_; });
        std::vector<std::shared_ptr<DeckTask>> late;
        for (auto& worker : workers_) {
            if (worker->task && worker->task->Running() > settings_.timeout)
                late.push_back(worker->task);
        }
        // Cancel runs without the lock, as in the destructor and Drain.
        lock.unlock();
        for (auto& task : late) {
            task->Cancel(RequestOutcome::TimedOut, "error: the conversion took longer than " +
                                                       std::to_string(settings_.timeout.count()) +
                                                       " s; its office was ended");
        }
        lock.lock();
    }
}

}  // namespace lv
