/*
 * Converts a list of decks by posting each one to remote conversion services and writing the
 * answered files into the output folder. ConvertThroughServices builds the form fields once and
 * hands the list to a Run. The Run's worker threads take deck indexes from a shared queue, post
 * them with retries spread over the services, and store each answer under one mutex. Answers are
 * committed strictly in list order, so sound-movie numbers run on from deck to deck; a deck
 * numbered on a guess that proved wrong is put back and sent again. A watcher thread polls the
 * stop request and aborts the requests under way.
 */
#include "remote/ConvertThroughServices.h"

#include <httplib.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "compose/SlideEndScript.h"
#include "core/AtomicFile.h"
#include "core/ConvertOptions.h"
#include "core/UniqueOutputNames.h"
#include "platform/Report.h"
#include "remote/StoredZip.h"

namespace lv {
namespace {

// The text of {"error": "..."} in a service's answer; the status alone when there is none
// (a balancer's own page).
std::string ErrorMessage(int status, const std::string& body) {
    // Looks for the literal key with exactly one space after the colon; a body spaced any other
    // way yields the status text.
    const std::string key = "\"error\": \"";
    size_t at = body.find(key);
    if (at == std::string::npos)
        return "the service answered " + std::to_string(status);
    std::string text;
    for (at += key.size(); at < body.size() && body[at] != '"'; ++at) {
        char c = body[at];
        if (c == '\\' && at + 1 < body.size()) {
            c = body[++at];
            if (c == 'n')
                c = ' ';
            else if (c == 'u') {
                at += 4;  // control characters only, shown as "?"
                c = '?';
            }
        }
        text += c;
    }
    return text;
}

// Writes one deck's files into `folder`, each to a temporary name renamed into place;
// a shared file (the player's ruffle/ folder) another deck of the run wrote already is
// left as it is. False with the reason in `error`.
bool WriteDeckFiles(const std::string& folder, const std::vector<ZipEntry>& files,
                    std::set<std::string>& written, std::string& error) {
    // `written` holds the names of subfolder files that earlier decks wrote. Only those are
    // skipped, so files at the folder's top level are always written.
    for (const ZipEntry& file : files) {
        if (written.count(file.name))
            continue;
        const std::string path = folder + "/" + file.name;
        // Creates each folder level under `folder` in turn and accepts one that already exists:
        // for "ruffle/core/x.js" it makes folder/ruffle, then folder/ruffle/core.
        for (size_t slash = folder.size() + 1; (slash = path.find('/', slash)) != std::string::npos;
             ++slash) {
            const std::string level = path.substr(0, slash);
            if (::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) {
                error = "cannot create " + level + ": " + std::strerror(errno);
                return false;
            }
        }
        std::string why;
        if (!WriteFileAtomically(path, file.bytes, &why)) {
            error = "cannot write " + path + ": " + why;
            return false;
        }
        // Only names with a folder part are remembered as shared.
        if (file.name.find('/') != std::string::npos)
            written.insert(file.name);
    }
    return true;
}

// One deck's state, held in decks_ and changed only under the mutex. Convert fills a separate Deck
// as its answer, and Work copies the answer fields over.
struct Deck {
    ConversionJob job;
    std::string renamed;  // the warning of a renamed deck, or ""
    // Set when an answer is stored; Commit clears it again when the deck must be resent.
    bool answered = false;
    int firstSoundMovie = 1;  // the number it was sent with
    // The answer.
    JobOutcome outcome = JobOutcome::Failed;
    // The count the service reported in its Lumivane-Sound-Movies header; 0 without one.
    int soundMovies = 0;
    std::vector<ZipEntry> files;
    std::string error;
    // Made when the deck is taken while it has none, and reset in Finish.
    std::unique_ptr<ProgressCallback> progress;
};

class Run {
public:
    Run(const std::vector<std::string>& paths, const ConversionSettings& settings,
        const RemoteHooks& hooks, std::vector<std::pair<std::string, std::string>> fields)
        : hooks_(hooks), fields_(std::move(fields)), folder_(settings.OutputDir) {
        std::vector<ConversionJob> jobs;
        for (const std::string& path : paths)
            jobs.push_back(MakeConversionJob(path, settings));
        // One warning per job, empty for a job whose output name was kept; the decks then wait in
        // pending_ in list order.
        const std::vector<std::string> renamed = GiveUniqueOutputNames(jobs);
        decks_.resize(jobs.size());
        for (size_t i = 0; i < jobs.size(); ++i) {
            decks_[i].job = jobs[i];
            decks_[i].renamed = renamed[i];
            pending_.push_back(i);
        }
    }

    ConversionSummary Go() {
        std::vector<std::thread> threads;
        // As many workers as parallelRequests allows, but at least one and no more than there are
        // decks: 8 requests for 3 decks start 3 workers, and 0 requests start 1.
        const int count =
            std::max(1, std::min<int>(hooks_.parallelRequests, static_cast<int>(decks_.size())));
        for (int i = 0; i < count; ++i)
            threads.emplace_back([this] { Work(); });
        std::thread watcher([this] { Watch(); });
        for (std::thread& thread : threads)
            thread.join();
        {
            // The watcher is told to end only after every worker has returned.
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
            changed_.notify_all();
        }
        watcher.join();
        // Counts the decks that were never started, such as those still left in the queue by a
        // stop.
        summary_.notStarted = static_cast<int>(decks_.size()) - started_;
        return summary_;
    }

private:
    bool Stopping() const { return hooks_.stopRequested && hooks_.stopRequested(); }

    // Abandons the requests under way once a stop is asked.
    void Watch() {
        // The stop request is a callback, so it is polled at least every 100 ms and whenever
        // changed_ is notified. Once stopped_ is set, each client still posting is stopped and the
        // waiting workers wake.
        std::unique_lock<std::mutex> lock(mutex_);
        while (!finished_) {
            changed_.wait_for(lock, std::chrono::milliseconds(100));
            if (Stopping()) {
                stopped_ = true;
                for (httplib::Client* client : active_)
                    client->stop();
                changed_.notify_all();
            }
        }
    }

    void Work() {
        std::map<std::string, std::unique_ptr<httplib::Client>> clients;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            // Keeps waiting while the queue is empty but some deck is still uncommitted, because
            // Commit may put one back. It goes on only when there is work, all decks are committed
            // or a stop was seen.
            changed_.wait(lock, [this] {
                return !pending_.empty() || committed_ == decks_.size() || stopped_;
            });
            if (pending_.empty() || stopped_)
                return;
            const size_t i = pending_.front();
            pending_.pop_front();
            Deck& deck = decks_[i];
            // The numbers the decks before it took, as far as their answers tell.
            deck.firstSoundMovie = 1;
            for (size_t j = 0; j < i; ++j)
                deck.firstSoundMovie += decks_[j].answered ? decks_[j].soundMovies : 0;
            if (!deck.progress) {
                ++started_;
                deck.progress = hooks_.makeProgress ? hooks_.makeProgress(deck.job) : nullptr;
                if (deck.progress) {
                    deck.progress->Report(kProgressShow, "", 0);
                    deck.progress->Report(kProgressStart, "", 1);
                    deck.progress->Report(kProgressStep, "Converting\n" + deck.job.sourcePath, 0);
                }
            }
            // Copies are taken under the lock, so the request can run unlocked while other workers
            // and Commit change decks_.
            const ConversionJob job = deck.job;
            const int first = deck.firstSoundMovie;
            lock.unlock();
            Deck answer;
            Convert(i, job, first, clients, answer);
            lock.lock();
            deck.answered = true;
            deck.outcome = answer.outcome;
            deck.soundMovies = answer.soundMovies;
            deck.files = std::move(answer.files);
            deck.error = answer.error;
            // Commit may write this deck and any answered ones after it, or put a deck back at the
            // front of the queue. notify_all wakes the workers for that deck or for the end.
            Commit();
            changed_.notify_all();
        }
    }

    // Sends one deck until a service answers it for good, the retries run out or a stop
    // is asked; fills `answer`.
    void Convert(size_t index, const ConversionJob& job, int firstSoundMovie,
                 std::map<std::string, std::unique_ptr<httplib::Client>>& clients, Deck& answer) {
        std::string deckBytes;
        {
            std::ifstream in(job.sourcePath, std::ios::binary);
            if (!in) {
                answer.error = "Cannot read " + job.sourcePath + ": " + std::strerror(errno);
                return;
            }
            deckBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        httplib::MultipartFormDataItems items;
        // Every request carries the settings fields first, then the deck itself as the "file"
        // part.
        for (const auto& [name, value] : fields_)
            items.push_back({name, value, "", ""});
        items.push_back({"file", std::move(deckBytes), job.fileName, "application/octet-stream"});
        const httplib::Headers headers = {
            {"Lumivane-Deck-Name", PercentEncodeFileName(job.fileName)},
            {"Lumivane-Output-Name", PercentEncodeFileName(job.baseName)},
            {"Lumivane-First-Sound-Movie", std::to_string(firstSoundMovie)},
        };
        std::string last;
        double pause = 0.25;
        // Makes retries + 1 tries in all, each on the service after the previous one, starting
        // from the deck's own. With three services, deck 4 tries services[1], then services[2],
        // then services[0]. services must not be empty.
        for (int attempt = 0; attempt <= hooks_.retries; ++attempt) {
            const std::string& url = hooks_.services[(index + attempt) % hooks_.services.size()];
            // Clients are kept per URL for this worker, so successive decks sent to one service
            // reuse its connection.
            std::unique_ptr<httplib::Client>& client = clients[url];
            if (!client) {
                client = std::make_unique<httplib::Client>(url);
                client->set_connection_timeout(10);
                client->set_write_timeout(60);
                // A conversion may take the service's whole time limit after waiting in
                // its queue.
                client->set_read_timeout(900);
            }
            {
                // The client is registered in active_ under the lock so the watcher can stop its
                // request. Checking stopped_ first keeps a new request from starting after a stop.
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopped_)
                    break;
                active_.insert(client.get());
            }
            httplib::Result result = client->Post("/convert", headers, items);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                active_.erase(client.get());
                // A stop during the request discards its result, and the deck counts as cancelled.
                if (stopped_)
                    break;
            }
            double wait = pause;
            // A failed connection or transfer is retried on a new client.
            if (!result) {
                last = url + ": " + httplib::to_string(result.error());
                client.reset();  // a fresh connection next time
            } else if (result->status == 429 || result->status == 502 || result->status == 503) {
                last = url + ": " + ErrorMessage(result->status, result->body);
                const std::string after = result->get_header_value("Retry-After");
                if (!after.empty() && after.size() < 4 &&
                    after.find_first_not_of("0123456789") == std::string::npos)
                    wait = std::max(wait, std::min(8.0, std::stod(after)));
            } else if (result->status != 200) {
                // Any other status is the service's final answer and fails the deck without
                // retrying.
                answer.error = ErrorMessage(result->status, result->body);
                return;
            } else {
                std::string why;
                // An unreadable archive is retried like a transport fault.
                if (!ReadStoredZip(result->body, answer.files, why)) {
                    last = url + ": " + why;
                } else {
                    const std::string used = result->get_header_value("Lumivane-Sound-Movies");
                    answer.soundMovies = used.empty() ? 0 : std::atoi(used.c_str());
                    answer.outcome = JobOutcome::Converted;
                    return;
                }
            }
            // No pause follows the last try.
            if (attempt == hooks_.retries)
                break;
            std::unique_lock<std::mutex> lock(mutex_);
            // The pause ends early when a stop is seen; pauses double from 0.25 s up to 8 s.
            changed_.wait_for(lock, std::chrono::duration<double>(wait),
                              [this] { return stopped_; });
            pause = std::min(pause * 2, 8.0);
        }
        // Reached on a stop or when the tries run out; a stop asked by then makes the deck
        // cancelled rather than failed.
        if (Stopping() || stopped_) {
            answer.outcome = JobOutcome::Cancelled;
            return;
        }
        answer.error = "no conversion service converted " + job.sourcePath + " (" +
                       std::to_string(hooks_.retries + 1) + " tries; the last: " + last + ")";
    }

    // Writes the answered decks in list order, as far as they are answered, each once
    // its numbering is settled. Under the lock.
    void Commit() {
        // Goes through the decks in list order and stops at the first unanswered one, so a later
        // deck's files wait until every earlier deck is written.
        while (committed_ < decks_.size() && decks_[committed_].answered) {
            Deck& deck = decks_[committed_];
            int first = 1;
            for (size_t j = 0; j < committed_; ++j)
                first += decks_[j].soundMovies;
            // Suppose deck 0 answers with 2 sound movies after deck 1 was sent numbered from 1 and
            // answered with some of its own. Deck 1 should start at 3, so its answer is dropped
            // and it goes to the front of the queue, where the next free worker sends it numbered
            // from 3. Decks without sound movies are never resent.
            if (deck.outcome == JobOutcome::Converted && deck.soundMovies > 0 &&
                deck.firstSoundMovie != first) {
                // Its sound movies carry numbers a run in list order would not give them.
                deck.answered = false;
                deck.soundMovies = 0;
                deck.files.clear();
                pending_.push_front(committed_);
                return;
            }
            Finish(deck);
            ++committed_;
        }
    }

    // Reports the rename warning and any failure under the deck's path, writes a converted deck's
    // files and frees them along with the progress reporter. It then tells jobFinished and counts
    // the outcome; a failed write turns a converted deck into a failed one.
    void Finish(Deck& deck) {
        ReportScope scope(deck.job.sourcePath);
        if (!deck.renamed.empty())
            ReportError(deck.renamed, ReportKind::Warning);
        JobOutcome outcome = deck.outcome;
        std::string error = deck.error;
        if (outcome == JobOutcome::Converted &&
            !WriteDeckFiles(folder_, deck.files, written_, error))
            outcome = JobOutcome::Failed;
        deck.files.clear();
        if (outcome == JobOutcome::Failed)
            ReportError(error.empty() ? "the conversion failed" : error);
        deck.progress.reset();
        if (hooks_.jobFinished)
            hooks_.jobFinished(deck.job, outcome);
        if (outcome == JobOutcome::Converted)
            ++summary_.converted;
        else if (outcome == JobOutcome::Cancelled)
            ++summary_.cancelled;
        else
            ++summary_.failed;
    }

    const RemoteHooks& hooks_;
    const std::vector<std::pair<std::string, std::string>> fields_;
    const std::string folder_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Deck> decks_;
    std::deque<size_t> pending_;
    // Decks 0 to committed_ - 1 are finished and written.
    size_t committed_ = 0;
    // Counts each take of a deck that had no progress reporter yet.
    int started_ = 0;
    // Set by the watcher once a stop is asked; no new request starts after it.
    bool stopped_ = false;
    // Set by Go after all workers return, to end the watcher.
    bool finished_ = false;
    // Clients with a request under way, for the watcher to stop.
    std::set<httplib::Client*> active_;
    // Subfolder files already written in this run, shared across decks.
    std::set<std::string> written_;
    ConversionSummary summary_;
};

}  // namespace

ConversionSummary ConvertThroughServices(const std::vector<std::string>& paths,
                                         const ConversionSettings& settings,
                                         const RemoteHooks& hooks) {
    ConversionSummary summary;
    // An empty list reports an error and returns a summary of zeros.
    if (paths.empty()) {
        ReportError("Conversion list is empty!");
        return summary;
    }
    std::string error;
    std::vector<std::pair<std::string, std::string>> fields = ConversionFields(settings, error);
    // Bad settings stop the run before any request, and every deck counts as not started.
    if (!error.empty()) {
        ReportError(error);
        summary.notStarted = static_cast<int>(paths.size());
        return summary;
    }
    Run run(paths, settings, hooks, std::move(fields));
    return run.Go();
}

}  // namespace lv
