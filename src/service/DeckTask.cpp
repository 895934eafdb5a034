#include "service/DeckTask.h"

#include "compose/ComposeMovie.h"

namespace lv {

// The engine's progress: keeps the stage and the slide count, and answers a cancelled
// task's next stage with 0 so that the engine stops there.
class DeckTask::Progress : public ProgressCallback {
public:
    explicit Progress(DeckTask& task) : task_(task) {}

    int Report(int kind, const std::string& text, int number) override {
        std::lock_guard<std::mutex> lock(task_.mutex_);
        // The animation-preserving engine's composition is one step per slide after one
        // for the shared objects, announced by its range.
        if (kind == kProgressStart)
            range_ = number;
        if (kind == kProgressStep && task_.settings_.KeepAnimations &&
            text == kComposingSharedObjects)
            task_.status_.slides = range_ - 1;
        // The slide-image engine gives the slides it exported with its "Converting" step.
        if (kind == kProgressStep && !task_.settings_.KeepAnimations && number > 0)
            task_.status_.slides = number;
        if (kind == kProgressStep && !text.empty())
            task_.status_.stage = text.substr(0, text.find('\n'));
        if (kind == kProgressStep && task_.cancelled_)
            return 0;
        return 1;
    }

private:
    DeckTask& task_;
    int range_ = 0;
};

DeckTask::DeckTask(std::string deckPath, std::string requestFolder, ConversionSettings settings)
    : deckPath_(std::move(deckPath)),
      requestFolder_(std::move(requestFolder)),
      settings_(std::move(settings)),
      progress_(std::make_unique<Progress>(*this)) {}

DeckTask::Status DeckTask::Read() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return status_;
}

bool DeckTask::WaitDone(std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return status_.state == TaskState::Done; });
}

void DeckTask::Cancel(RequestOutcome outcome, const std::string& message) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (cancelled_ || status_.state == TaskState::Done)
            return;
        cancelled_ = true;
        cancelEnd_ = {outcome, message, 0};
        if (status_.state == TaskState::Queued) {
            status_.state = TaskState::Done;
            status_.end = cancelEnd_;
            changed_.notify_all();
            return;
        }
    }
    // Outside the lock: ending the office may take a moment, and the engine's progress
    // takes the lock.
    progress_->cancellation().Cancel();
}

bool DeckTask::Cancelled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cancelled_;
}

bool DeckTask::Start() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (status_.state != TaskState::Queued)
        return false;
    status_.state = TaskState::Running;
    started_ = std::chrono::steady_clock::now();
    return true;
}

std::chrono::duration<double> DeckTask::Running() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (status_.state != TaskState::Running)
        return std::chrono::duration<double>::zero();
    return std::chrono::steady_clock::now() - started_;
}

void DeckTask::Finish(End end) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (cancelled_) {
        const double seconds = end.seconds;
        end = cancelEnd_;
        end.seconds = seconds;
    }
    status_.end = end;
    status_.state = TaskState::Done;
    changed_.notify_all();
}

void DeckTask::NoteError(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (firstError_.empty())
        firstError_ = line;
}

std::string DeckTask::FirstError() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return firstError_;
}

}  // namespace lv
