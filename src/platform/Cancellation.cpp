#include "platform/Cancellation.h"

namespace lv {

void Cancellation::Cancel() {
    // The actions run with the mutex held, so a hook being dropped waits for its action
    // to finish rather than leaving it running on a dead object.
    std::lock_guard<std::mutex> lock(mutex_);
    if (cancelled_)
        return;
    cancelled_ = true;
    for (auto& [id, action] : actions_)
        action();
}

bool Cancellation::Cancelled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cancelled_;
}

std::unique_ptr<Cancellation::Hook> Cancellation::OnCancel(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (cancelled_)
        action();
    const int id = nextId_++;
    actions_.emplace(id, std::move(action));
    return std::unique_ptr<Hook>(new Hook(*this, id));
}

Cancellation::Hook::~Hook() {
    std::lock_guard<std::mutex> lock(owner_.mutex_);
    owner_.actions_.erase(id_);
}

}  // namespace lv
