/*
 * Keeps background jobs by id, and one tender thread turns their ended tasks into result zips and
 * removes their folders. Tend wakes every 200 ms. On each pass it moves jobs finished longer than
 * the keep time into leaving_, collects jobs whose task is Done but not yet finished, and removes
 * the folder of each leaving job whose task is Done. Zipping and folder removal run with the store
 * unlocked. Remove moves a job to leaving_ and cancels it, and the destructor stops the tender
 * before it cancels and cleans up every remaining job.
 */
#include "service/JobStore.h"

#include <sys/stat.h>

#include <cstdio>
#include <random>

#include "core/RemoveTempFolder.h"
#include "service/RequestFolder.h"
#include "service/ZipFolder.h"

namespace lv {
namespace {

// Puts a converted job's outputs into FOLDER/result.zip and returns its path ("" with
// the reason in `error` when it cannot); the upload and the outputs go either way.
std::string MakeResult(const std::string& folder, bool converted, std::string& error) {
    // On a zip failure the path is cleared and ZipFolder's reason stays in `error`; an unconverted
    // job gets "" and no error.
    std::string zipPath = folder + "/result.zip";
    std::vector<std::string> names;
    if (converted && !ZipFolder(folder + "/out", zipPath, names, error))
        zipPath.clear();
    RemoveTempFolder(folder + "/deck");
    RemoveTempFolder(folder + "/out");
    return converted ? zipPath : "";
}

// A job seen Done on one pass, kept by id so that it can be found again after relocking, since
// Remove may take it out meanwhile.
struct Ended {
    std::string id, folder;
    std::shared_ptr<DeckTask> task;
    std::string zipPath, error;
};

}  // namespace

JobStore::JobStore(Settings settings, ServiceMetrics& metrics)
    : settings_(std::move(settings)), metrics_(metrics) {
    tender_ = std::thread([this] { Tend(); });
}

JobStore::~JobStore() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Notified under the lock, so Tend's predicate sees stopping_ and its loop exits.
        stopping_ = true;
        changed_.notify_all();
    }
    tender_.join();
    // After the join no pass is running, so all jobs, kept or already leaving, are cancelled and
    // cleaned in one loop.
    for (auto& [id, job] : jobs_)
        leaving_.push_back(std::move(job));
    jobs_.clear();
    for (Job& job : leaving_) {
        job.task->Cancel(RequestOutcome::Unavailable, "error: the service is stopping");
        // A worker still converting it ends its office at once and returns.
        job.task->WaitDone(std::chrono::seconds(30));
        RemoveRequestFolder(job.folder);
    }
}

// Each of the four parts is 8 zero-padded hex digits, so instance "a" gives "a_" followed by 32
// hex digits; the local mutex keeps the one random_device to one caller at a time.
std::string JobStore::NewId(const std::string& instance) {
    static std::mutex mutex;
    static std::random_device random;
    std::lock_guard<std::mutex> lock(mutex);
    std::string id = instance + "_";
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
        id += part;
    }
    return id;
}

std::string JobStore::Add(std::shared_ptr<DeckTask> task, std::string folder,
                          std::string resultName) {
    Job job;
    job.task = std::move(task);
    job.folder = std::move(folder);
    job.resultName = std::move(resultName);
    std::lock_guard<std::mutex> lock(mutex_);
    std::string id;
    // This runs under mutex_, so a collision is retried and no two jobs can hold the same id.
    do {
        id = NewId(settings_.instance);
    } while (jobs_.count(id));
    jobs_.emplace(id, std::move(job));
    return id;
}

std::optional<JobStore::View> JobStore::Find(const std::string& id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = jobs_.find(id);
    if (it == jobs_.end())
        return std::nullopt;
    View view;
    // The status is read live from the task, while finished and resultPath change only once Tend
    // has made the result, so a view can show Done with finished still false.
    view.status = it->second.task->Read();
    view.finished = it->second.finished;
    view.resultPath = it->second.resultPath;
    view.resultName = it->second.resultName;
    view.failure = it->second.failure;
    return view;
}

bool JobStore::Remove(const std::string& id, bool& wasRunning) {
    std::shared_ptr<DeckTask> task;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = jobs_.find(id);
        if (it == jobs_.end())
            return false;
        task = it->second.task;
        // This is still true for a task that is Done but whose result Tend has not yet made.
        wasRunning = !it->second.finished;
        // The job is kept in leaving_ so that Tend removes its folder only once the task is Done.
        leaving_.push_back(std::move(it->second));
        jobs_.erase(it);
        changed_.notify_all();
    }
    task->Cancel(RequestOutcome::Cancelled, "error: the job was cancelled");
    return true;
}

size_t JobStore::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size();
}

// Only this thread removes folders (and the store's destructor, after it), so a folder
// never goes while its result is being made.
void JobStore::Tend() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        // Only stopping_ ends the wait early; Remove's notify leaves the predicate false.
        changed_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stopping_; });
        if (stopping_)
            break;
        const auto now = std::chrono::steady_clock::now();
        // Jobs whose conversion ended: their result is made outside the lock.
        std::vector<Ended> ended;
        for (auto it = jobs_.begin(); it != jobs_.end();) {
            Job& job = it->second;
            if (job.finished && now - job.finishedAt >= settings_.keep) {
                leaving_.push_back(std::move(job));
                it = jobs_.erase(it);
                continue;
            }
            if (!job.finished && job.task->Read().state == TaskState::Done)
                ended.push_back({it->first, job.folder, job.task, "", ""});
            ++it;
        }
        std::vector<std::string> gone;
        for (auto it = leaving_.begin(); it != leaving_.end();) {
            if (it->task->Read().state != TaskState::Done) {
                ++it;
                continue;
            }
            // Jobs finished by a pass were counted there, so each job is counted once.
            if (!it->finished)
                metrics_.Finished(it->task->Read().end.outcome);
            gone.push_back(it->folder);
            it = leaving_.erase(it);
        }
        // Folder removal and zipping run unlocked, so Add, Find and Remove are not held up.
        lock.unlock();
        for (const std::string& folder : gone)
            RemoveRequestFolder(folder);
        for (Ended& e : ended) {
            const bool converted = e.task->Read().end.outcome == RequestOutcome::Converted;
            e.zipPath = MakeResult(e.folder, converted, e.error);
        }
        lock.lock();
        for (const Ended& e : ended) {
            auto it = jobs_.find(e.id);
            if (it == jobs_.end())
                continue;  // removed meanwhile: its folder goes with the leaving ones
            Job& job = it->second;
            const DeckTask::End end = job.task->Read().end;
            job.finished = true;
            job.finishedAt = std::chrono::steady_clock::now();
            job.resultPath = e.zipPath;
            // With a converted task but a failed zip, the job reports the zip error and is counted
            // as Failed.
            if (end.outcome == RequestOutcome::Converted && e.zipPath.empty())
                job.failure = e.error;
            metrics_.Finished(end.outcome == RequestOutcome::Converted && e.zipPath.empty()
                                  ? RequestOutcome::Failed
                                  : end.outcome);
            // A task cancelled while queued keeps seconds at 0, so only tasks that reached a
            // worker add conversion time.
            if (end.seconds > 0)
                metrics_.Converted(end.seconds);
        }
    }
}

}  // namespace lv
