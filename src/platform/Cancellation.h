#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace lv {

// A request to stop one piece of work, made from any thread (a Cancel button, Ctrl-C),
// that the work can poll (Cancelled) and that runs the actions registered with OnCancel
// at once, on the cancelling thread: ending a child process, for instance, so that a
// long call into it returns now instead of when it is done.
class Cancellation {
public:
    Cancellation() = default;
    Cancellation(const Cancellation&) = delete;
    Cancellation& operator=(const Cancellation&) = delete;

    // Marks the work cancelled and runs every registered action once. Later calls do
    // nothing.
    void Cancel();
    bool Cancelled() const;

    // While the returned handle lives, `action` runs when Cancel is called (at once, on
    // this thread, when it already was). Once the handle is gone the action no longer
    // runs and is not running. The action must not register or drop handles itself.
    class Hook {
    public:
        ~Hook();
        Hook(const Hook&) = delete;
        Hook& operator=(const Hook&) = delete;

    private:
        friend class Cancellation;
        Hook(Cancellation& owner, int id) : owner_(owner), id_(id) {}
        Cancellation& owner_;
        int id_;
    };
    std::unique_ptr<Hook> OnCancel(std::function<void()> action);

private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    int nextId_ = 0;
    std::map<int, std::function<void()>> actions_;
};

}  // namespace lv
