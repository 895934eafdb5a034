#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "core/ConversionSettings.h"
#include "core/ProgressCallback.h"
#include "service/ServiceMetrics.h"

namespace lv {

// Where a deck's conversion is.
enum class TaskState { Queued, Running, Done };

// One uploaded deck's conversion, shared by the request that made it and the worker
// that runs it. Thread-safe.
class DeckTask {
public:
    DeckTask(std::string deckPath, std::string requestFolder, ConversionSettings settings);

    const std::string& deckPath() const { return deckPath_; }
    const std::string& requestFolder() const { return requestFolder_; }
    const ConversionSettings& settings() const { return settings_; }

    // How the client names the outputs ("": after the deck) and the first sound movie
    // number, as its own run of several decks would.
    struct Naming {
        std::string outputName;
        int firstSoundMovie = 1;
    };
    void SetNaming(Naming naming) { naming_ = std::move(naming); }
    const Naming& naming() const { return naming_; }

    // How the conversion ended, once Done: the outcome, and for a failure the
    // converter's one-line message.
    struct End {
        RequestOutcome outcome = RequestOutcome::Failed;
        std::string message;
        double seconds = 0;   // on the worker
        int soundMovies = 0;  // sound movie numbers the conversion took
    };

    // What a request or a status answer shows.
    struct Status {
        TaskState state = TaskState::Queued;
        std::string stage;  // the converter's latest stage ("Analyzing", ...)
        int slides = 0;     // as the engine reports it, 0 until then
        End end;
    };
    Status Read() const;

    // Waits at most `limit` for the task to be done; returns whether it is.
    bool WaitDone(std::chrono::milliseconds limit) const;

    // Ends the conversion: a queued one is done at once with `outcome`; a running one is
    // cancelled (its office ended at once) and ends with `outcome` when its worker
    // returns. Later calls change nothing.
    void Cancel(RequestOutcome outcome, const std::string& message);
    // Whether Cancel was called.
    bool Cancelled() const;

    // For the worker: the task starts running (false when it was cancelled meanwhile).
    bool Start();
    // For the worker: how long it has run (zero while queued).
    std::chrono::duration<double> Running() const;
    // For the worker: the conversion returned; `end` holds for a task not cancelled.
    void Finish(End end);
    // For the worker: the progress the engine reports through.
    ProgressCallback& progress() { return *progress_; }
    // For the report sink: the first error the conversion reported, kept as its message.
    void NoteError(const std::string& line);
    std::string FirstError() const;

private:
    class Progress;
    friend class Progress;

    const std::string deckPath_;
    const std::string requestFolder_;
    const ConversionSettings settings_;
    Naming naming_;
    std::unique_ptr<ProgressCallback> progress_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Status status_;
    bool cancelled_ = false;
    End cancelEnd_;
    std::string firstError_;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace lv
