#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "service/DeckTask.h"
#include "service/ServiceMetrics.h"

namespace lv {

// The conversions asked for with POST /jobs: each is named by an ID and keeps its
// request folder until its result is removed. Once its task is done, its outputs are
// put into the folder's result.zip (the deck and the outputs go), and the job is kept
// for the keeping time, then removed from disk. Whatever is left goes when the store
// does. Thread-safe.
class JobStore {
public:
    struct Settings {
        std::string instance = "lumivane";  // names this service in every ID
        std::chrono::seconds keep{3600};    // how long a finished job's result stays
    };
    JobStore(Settings settings, ServiceMetrics& metrics);
    // Cancels the tasks still running (they belong to the workers, which may be gone
    // already) and removes every job's folder.
    ~JobStore();
    JobStore(const JobStore&) = delete;
    JobStore& operator=(const JobStore&) = delete;

    // Takes a submitted task and its request folder (now the store's to remove);
    // returns the job's ID.
    std::string Add(std::shared_ptr<DeckTask> task, std::string folder, std::string resultName);

    // What GET /jobs/ID shows.
    struct View {
        DeckTask::Status status;
        bool finished = false;   // done and its result (or failure) recorded
        std::string resultPath;  // the ZIP, once finished and converted
        std::string resultName;  // "talk.zip"
        std::string failure;     // why a converted deck has no result after all
    };
    std::optional<View> Find(const std::string& id) const;

    // DELETE /jobs/ID: a job not yet done is cancelled (its office ended at once, as
    // Ctrl-C ends a converter's deck); a finished one loses its result. Either way the
    // ID is forgotten at once and the folder goes as soon as no worker uses it. False
    // for an unknown ID; `wasRunning` tells which of the two it was.
    bool Remove(const std::string& id, bool& wasRunning);

    size_t size() const;

    // A new ID: the instance's name, "_", then 128 random bits as 32 hexadecimal digits.
    static std::string NewId(const std::string& instance);

private:
    struct Job {
        std::shared_ptr<DeckTask> task;
        std::string folder;
        std::string resultName;
        bool finished = false;
        std::string resultPath;
        std::string failure;
        std::chrono::steady_clock::time_point finishedAt;
    };
    void Tend();

    const Settings settings_;
    ServiceMetrics& metrics_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Job> jobs_;
    std::vector<Job> leaving_;  // removed while a worker still converts them
    bool stopping_ = false;
    std::thread tender_;
};

}  // namespace lv
