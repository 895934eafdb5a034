/*
 * One background thread sleeps until a Scope arms it, then waits for the outermost scope's
 * deadline. If that deadline passes with a scope still open, it runs the expiry callback. All
 * state is shared with that thread under one mutex and one condition variable. Once fired, it
 * never arms again.
 */
#include "office/libreoffice/Watchdog.h"

namespace lv::office {

// thread_ is declared last, so every field Run reads is set before it starts.
Watchdog::Watchdog(std::chrono::milliseconds limit, std::function<void()> onExpiry)
    : limit_(limit), onExpiry_(std::move(onExpiry)), thread_(&Watchdog::Run, this) {}

Watchdog::~Watchdog() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

Watchdog::Scope::Scope(Watchdog& watchdog, std::chrono::milliseconds limit) : watchdog_(watchdog) {
    std::lock_guard<std::mutex> lock(watchdog_.mutex_);
    // Only the outermost scope sets the deadline; an inner scope's limit is ignored.
    if (watchdog_.depth_++ == 0) {
        watchdog_.deadline_ = std::chrono::steady_clock::now() + limit;
        watchdog_.changed_.notify_all();
    }
}

Watchdog::Scope::~Scope() {
    std::lock_guard<std::mutex> lock(watchdog_.mutex_);
    --watchdog_.depth_;
    watchdog_.changed_.notify_all();
}

bool Watchdog::Fired() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_;
}

void Watchdog::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (depth_ == 0 || fired_) {
            changed_.wait(lock);
            continue;
        }
        // The deadline is copied so that one replaced by a new outermost scope during the wait is
        // not mistaken for the expired one.
        auto deadline = deadline_;
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && depth_ > 0 &&
            deadline_ == deadline && !stopping_) {
            fired_ = true;
            // The lock is dropped around the callback so that scopes and Fired can proceed
            // meanwhile.
            lock.unlock();
            onExpiry_();
            lock.lock();
        }
    }
}

}  // namespace lv::office
