#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace lv::office {

// Ends an office that stops answering: while a Scope is open, a call that has not
// returned within the limit makes the watchdog run `onExpiry` (which kills the office,
// so that the pending call fails at once) and remember that it did.
class Watchdog {
public:
    Watchdog(std::chrono::milliseconds limit, std::function<void()> onExpiry);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Arms the watchdog for one call. Nested scopes keep the outermost deadline.
    class Scope {
    public:
        explicit Scope(Watchdog& watchdog) : Scope(watchdog, watchdog.limit_) {}
        Scope(Watchdog& watchdog, std::chrono::milliseconds limit);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Watchdog& watchdog_;
    };

    bool Fired() const;
    std::chrono::milliseconds Limit() const { return limit_; }

private:
    void Run();

    const std::chrono::milliseconds limit_;
    std::function<void()> onExpiry_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int depth_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    bool fired_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace lv::office
