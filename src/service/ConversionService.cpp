/*
 * Runs the HTTP conversion service on cpp-httplib. A pre-routing step gives each request an id and
 * checks its token. POST /convert reads an uploaded deck into a task for the worker pool, waits
 * for it and streams the outputs back as a ZIP; POST /jobs hands the same task to the job store
 * and answers at once, with GET and DELETE on /jobs/ID to follow it. Per-request details collect
 * in a thread-local record that the logger writes as one JSON line. Bind must succeed before
 * Serve, which blocks until Stop; Drain only makes readiness and new conversions answer 503.
 */
#include "service/ConversionService.h"

#include <fcntl.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include "service/BearerToken.h"
#include "service/ClientConnection.h"
#include "service/ConversionForm.h"
#include "service/DeckTask.h"
#include "service/JobStore.h"
#include "service/JsonText.h"
#include "service/RequestFolder.h"
#include "service/UploadForm.h"
#include "service/UploadName.h"
#include "service/ZipFolder.h"

namespace lv {
namespace {

// What one request's log line says beyond its method, path and status; filled by the
// handler on the thread that serves the request, which is the thread that logs it.
struct RequestRecord {
    // Sixteen hex digits from NewRequestId, sent back as X-Request-Id and logged, so a client's
    // report can be matched to a log line.
    std::string id;
    // Left at its zero value when Admit never ran for the request, which Log reports as 0 seconds.
    std::chrono::steady_clock::time_point started;
    uint64_t deckBytes = 0;
    int slides = 0;
    std::string outcome;
    std::string message;
};
// Reset in Admit at the start of each request, because a connection thread serves many requests
// one after another.
thread_local RequestRecord t_record;

constexpr char kDeckNameHeader[] = "Lumivane-Deck-Name";
constexpr char kOutputNameHeader[] = "Lumivane-Output-Name";
constexpr char kFirstSoundHeader[] = "Lumivane-First-Sound-Movie";
// In an answer: how many sound movie numbers the conversion took.
constexpr char kSoundMoviesHeader[] = "Lumivane-Sound-Movies";

// One generator is shared by every connection thread, hence the lock. Each draw prints as exactly
// 16 zero-padded hex digits, which with the terminator fill the 17-byte buffer.
std::string NewRequestId() {
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    std::lock_guard<std::mutex> lock(mutex);
    char id[17];
    std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(random()));
    return id;
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // gmtime_r rather than gmtime, since connection threads log concurrently.
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

void AnswerJson(httplib::Response& res, int status, const std::string& json) {
    res.status = status;
    // Every JSON answer ends in a newline.
    res.set_content(json + "\n", "application/json");
}

// An error answer; "error: " in front of a converter's message is left out.
void AnswerError(httplib::Response& res, int status, std::string message) {
    // The prefix is 7 characters, so "error: no deck" is answered as "no deck". The shortened
    // message also goes to the log.
    if (message.rfind("error: ", 0) == 0)
        message.erase(0, 7);
    t_record.message = message;
    AnswerJson(res, status, "{\"error\": " + JsonString(message) + "}");
}

int StatusOf(RequestOutcome outcome) {
    switch (outcome) {
        case RequestOutcome::Converted:
            return 200;
        case RequestOutcome::BadRequest:
            return 400;
        case RequestOutcome::Refused:
            return 422;
        case RequestOutcome::Busy:
            return 429;
        case RequestOutcome::Failed:
            return 500;
        case RequestOutcome::Unavailable:
            return 503;
        case RequestOutcome::TimedOut:
            return 504;
        case RequestOutcome::ClientGone:
        case RequestOutcome::Cancelled:
            // A client that went away and a cancelled task are both answered 500. The trailing
            // return covers values outside the listed cases.
            return 500;
    }
    return 500;
}

}  // namespace

// Pool, metrics and job store are held by reference and must outlive the service. draining is
// atomic because Drain sets it from another thread while handlers read it.
struct ConversionService::Impl {
    Settings settings;
    WorkerPool& pool;
    ServiceMetrics& metrics;
    JobStore& jobs;
    httplib::Server server;
    std::atomic<bool> draining{false};

    Impl(Settings s, WorkerPool& p, ServiceMetrics& m, JobStore& j)
        : settings(std::move(s)), pool(p), metrics(m), jobs(j) {
        const int threads = settings.connectionThreads;
        // A fixed number of threads serves connections, and a synchronous conversion holds its
        // thread until the task is done.
        server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        // The form around the deck adds a little to it.
        server.set_payload_max_length(settings.maxUploadBytes + (1 << 20));
        // A stalled client frees its thread after 30 s without progress in reading or writing.
        server.set_read_timeout(std::chrono::seconds(30));
        server.set_write_timeout(std::chrono::seconds(30));
        // Runs before routing, so it runs for unknown paths too, which get the token check before
        // any 404.
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            return Admit(req, res);
        });
        // Liveness only: answers ok whatever the workers' state, unlike /ready.
        server.Get("/health", [](const httplib::Request&, httplib::Response& res) {
            AnswerJson(res, 200, "{\"status\": \"ok\"}");
        });
        server.Get("/ready",
                   [this](const httplib::Request&, httplib::Response& res) { Ready(res); });
        // Pool gauges are sampled at each scrape; the content type is the Prometheus text format.
        server.Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                metrics.Text(pool.Queued(), pool.Busy(), pool.Warm(), pool.OfficeRestarts()),
                "text/plain; version=0.0.4");
        });
        // Routes that take a ContentReader leave the body unread, so the handler decides whether
        // to store or discard it.
        server.Post("/convert",
                    [this](const httplib::Request& req, httplib::Response& res,
                           const httplib::ContentReader& reader) { Convert(req, res, reader); });
        server.Post("/jobs",
                    [this](const httplib::Request& req, httplib::Response& res,
                           const httplib::ContentReader& reader) { StartJob(req, res, reader); });
        // The captured id reaches the handlers as req.matches[1].
        server.Get(R"(/jobs/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            JobState(req, res);
        });
        server.Get(
            R"(/jobs/([^/]+)/result)",
            [this](const httplib::Request& req, httplib::Response& res) { JobResult(req, res); });
        server.Delete(R"(/jobs/([^/]+))", [this](const httplib::Request& req,
                                                 httplib::Response& res) { RemoveJob(req, res); });
        server.set_error_handler(httplib::Server::HandlerWithResponse(
            [this](const httplib::Request&, httplib::Response& res) {
                // A body or content provider set by a handler is kept; only errors the library
                // left empty get a JSON message.
                if (!res.body.empty() || res.content_provider_)
                    return httplib::Server::HandlerResponse::Unhandled;
                if (res.status == 404)
                    AnswerError(res, 404, "no such resource");
                else if (res.status == 413)
                    AnswerError(res, 413,
                                "the deck is larger than " +
                                    std::to_string(settings.maxUploadBytes >> 20) +
                                    " MiB, the most this service takes");
                else if (res.status == 405)
                    AnswerError(res, 405, "method not allowed");
                else
                    AnswerError(res, res.status, "the request could not be read");
                return httplib::Server::HandlerResponse::Handled;
            }));
        server.set_exception_handler(
            [](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
                // The message of a std::exception is passed on; anything else thrown is answered
                // as "internal error".
                std::string what = "internal error";
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    what = e.what();
                } catch (...) {
                }
                AnswerError(res, 500, what);
            });
        server.set_logger(
            [](const httplib::Request& req, const httplib::Response& res) { Log(req, res); });
    }

    // Before any route: the request's record, and the token for every route but the
    // orchestrator's probes.
    httplib::Server::HandlerResponse Admit(const httplib::Request& req, httplib::Response& res) {
        // A fresh record for each request, so nothing from the thread's previous request reaches
        // this one's log line.
        t_record = RequestRecord{};
        t_record.id = NewRequestId();
        t_record.started = std::chrono::steady_clock::now();
        res.set_header("X-Request-Id", t_record.id);
        // A request with a body is checked by its handler, which reads the body past
        // an answer given early: the library would take an unread body for the next
        // request on the connection.
        const bool probe = req.path == "/health" || req.path == "/ready";
        const bool withBody =
            req.has_header("Content-Length") || req.has_header("Transfer-Encoding");
        // A request without a body, e.g. GET /metrics or GET /jobs/ID, is answered 401 here when
        // its token is missing or wrong. A request with a body has its token checked by Accept,
        // which discards the body first.
        if (probe || withBody || Authorized(req))
            return httplib::Server::HandlerResponse::Unhandled;
        Unauthorized(res);
        return httplib::Server::HandlerResponse::Handled;
    }

    bool Authorized(const httplib::Request& req) const {
        // An empty configured token turns the check off for every route.
        return settings.token.empty() ||
               BearerTokenMatches(req.get_header_value("Authorization"), settings.token);
    }

    void Unauthorized(httplib::Response& res) {
        res.set_header("WWW-Authenticate", "Bearer");
        // Counted as a bad request in the metrics, and answered 401 with the Bearer challenge.
        metrics.Finished(RequestOutcome::BadRequest);
        t_record.outcome = OutcomeName(RequestOutcome::BadRequest);
        AnswerError(res, 401, "a valid 'Authorization: Bearer' token is needed");
    }

    // Reads a body that will not be used, so that the connection stays in step.
    static void Discard(const httplib::Request& req, const httplib::ContentReader& reader) {
        // Both callbacks accept everything, so the reader consumes the whole body and drops it.
        const auto ignore = [](const char*, size_t) { return true; };
        if (req.is_multipart_form_data())
            reader([](const httplib::MultipartFormData&) { return true; }, ignore);
        else
            reader(ignore);
    }

    void Ready(httplib::Response& res) {
        const int warm = pool.Warm();
        // Draining is reported ahead of the pool's state.
        if (draining) {
            AnswerError(res, 503, "the service is stopping");
        } else if (!pool.Ready()) {
            AnswerError(res, 503, "no worker has a running office yet");
        } else {
            AnswerJson(res, 200,
                       "{\"ready\": true, \"warm_workers\": " + std::to_string(warm) + "}");
        }
    }

    void Finish(httplib::Response& res, RequestOutcome outcome, const std::string& message) {
        metrics.Finished(outcome);
        t_record.outcome = OutcomeName(outcome);
        // A successful conversion gets no body here; SendArchive writes that answer.
        if (outcome != RequestOutcome::Converted)
            AnswerError(res, StatusOf(outcome), message);
    }

    // Reads a conversion form into a task queued with the workers, its deck and outputs
    // in `folder`. Answers the request itself and returns nullptr when the form is
    // refused or no worker takes the task.
    std::shared_ptr<DeckTask> Accept(const httplib::Request& req, httplib::Response& res,
                                     const httplib::ContentReader& reader, RequestFolder& folder,
                                     const ClientConnection& client) {
        // Every early refusal discards the body first so that the connection stays in step. The
        // order makes a token failure win over unavailability, and both win over a wrong content
        // type.
        if (!Authorized(req)) {
            Discard(req, reader);
            Unauthorized(res);
            return nullptr;
        }
        if (draining || !pool.Ready()) {
            Discard(req, reader);
            Finish(res, RequestOutcome::Unavailable,
                   draining ? "the service is stopping" : "no worker has a running office yet");
            return nullptr;
        }
        if (!req.is_multipart_form_data()) {
            Discard(req, reader);
            Finish(res, RequestOutcome::BadRequest,
                   "send the deck as multipart/form-data, in the field 'file'");
            return nullptr;
        }
        UploadForm form(folder.deckFolder(), settings.maxUploadBytes);
        DeckTask::Naming naming;
        std::string namingError;
        // Naming headers are checked before the upload is read, so a request with bad headers
        // never has its deck stored.
        if (!ReadNaming(req, form, naming, namingError)) {
            Discard(req, reader);
            Finish(res, RequestOutcome::BadRequest, namingError);
            return nullptr;
        }
        const bool read = reader(
            [&form](const httplib::MultipartFormData& part) {
                return form.Part(part.name, part.filename);
            },
            [&form](const char* data, size_t size) { return form.Data(data, size); });
        // Finish's result says whether a deck arrived; a form that was read fine but holds no deck
        // is refused below.
        const bool whole = form.Finish();
        t_record.deckBytes = form.deckBytes();
        metrics.BytesIn(form.deckBytes());
        if (form.status() != 0) {
            const RequestOutcome outcome =
                form.status() == 500 ? RequestOutcome::Failed : RequestOutcome::BadRequest;
            Finish(res, outcome, form.message());
            // Finish wrote StatusOf's 400 or 500, and the form's own status replaces it. The
            // metrics still count BadRequest or Failed.
            res.status = form.status();
            return nullptr;
        }
        if (!read) {
            // The read stopped part way, so nothing more is read from the socket. A status already
            // at 413 means the upload went past the payload limit.
            client.StopReading();
            if (res.status == 413) {
                Finish(res, RequestOutcome::BadRequest,
                       "the deck is larger than " + std::to_string(settings.maxUploadBytes >> 20) +
                           " MiB, the most this service takes");
                // Finish set 400 for BadRequest, but the answer is still sent as 413.
                res.status = 413;
                return nullptr;
            }
            Finish(res, RequestOutcome::BadRequest, "the form could not be read whole");
            return nullptr;
        }
        if (!whole) {
            Finish(res, RequestOutcome::BadRequest,
                   "the form has no deck: send it as the field 'file'");
            return nullptr;
        }
        ConvertOptions options;
        std::string error;
        if (!ReadConversionForm(form.fields(), options, error)) {
            Finish(res, RequestOutcome::BadRequest, error);
            return nullptr;
        }
        ConversionSettings conversion = FormSettings(options, folder.outputFolder(), error);
        if (!error.empty()) {
            Finish(res, RequestOutcome::BadRequest, error);
            return nullptr;
        }
        // The task carries the stored deck, the request folder and the settings. Its outputs go to
        // the folder's output folder, set in FormSettings.
        auto task = std::make_shared<DeckTask>(form.deckPath(), folder.path(), conversion);
        task->SetNaming(naming);
        switch (pool.Submit(task)) {
            case WorkerPool::Admission::Full:
                // A full queue is answered 429, with the pool's suggested wait in Retry-After.
                res.set_header("Retry-After", std::to_string(pool.RetryAfterSeconds()));
                Finish(res, RequestOutcome::Busy,
                       "every worker is busy and the queue is full; try again later");
                return nullptr;
            case WorkerPool::Admission::Draining:
                Finish(res, RequestOutcome::Unavailable, "the service is stopping");
                return nullptr;
            case WorkerPool::Admission::Queued:
                break;
        }
        // The task is queued, and the request folder still belongs to the caller.
        return task;
    }

    // The names a client chose itself (lumivane-convert --server names each deck's
    // outputs as its own run would): Lumivane-Deck-Name, the deck's file name, and
    // Lumivane-Output-Name, the base name of the outputs, percent-encoded; and
    // Lumivane-First-Sound-Movie, the number of the deck's first sound movie.
    static bool ReadNaming(const httplib::Request& req, UploadForm& form, DeckTask::Naming& naming,
                           std::string& error) {
        if (req.has_header(kDeckNameHeader)) {
            std::string name = ClientChosenName(req.get_header_value(kDeckNameHeader), true, error);
            if (name.empty())
                return false;
            form.KeepName(std::move(name));
        }
        if (req.has_header(kOutputNameHeader)) {
            naming.outputName =
                ClientChosenName(req.get_header_value(kOutputNameHeader), false, error);
            if (naming.outputName.empty())
                return false;
        }
        if (req.has_header(kFirstSoundHeader)) {
            const std::string text = req.get_header_value(kFirstSoundHeader);
            // A limit of six digits keeps stoi within int, and anything else becomes 0. So "0", ""
            // and "10000" all fail the range check, while "0042" reads as 42.
            const bool digits = !text.empty() && text.size() <= 6 &&
                                text.find_first_not_of("0123456789") == std::string::npos;
            naming.firstSoundMovie = digits ? std::stoi(text) : 0;
            if (naming.firstSoundMovie < 1 || naming.firstSoundMovie > 9999) {
                error = std::string(kFirstSoundHeader) + " must be a number 1..9999";
                return false;
            }
        }
        return true;
    }

    void Convert(const httplib::Request& req, httplib::Response& res,
                 const httplib::ContentReader& reader) {
        // Looked up at the start of the handler, while the connection being served is open.
        const ClientConnection client(req.local_addr, req.local_port, req.remote_addr,
                                      req.remote_port);
        RequestFolder folder;
        const std::shared_ptr<DeckTask> task = Accept(req, res, reader, folder, client);
        if (!task)
            return;
        // Checks every 200 ms. Cancel is asked on each tick at which the client reads as gone,
        // until the task reports done.
        while (!task->WaitDone(std::chrono::milliseconds(200))) {
            if (client.Gone())
                task->Cancel(RequestOutcome::ClientGone, "the client went away");
        }
        const DeckTask::Status status = task->Read();
        t_record.slides = status.slides;
        // Only a run with a measured time feeds the conversion duration metric.
        if (status.end.seconds > 0)
            metrics.Converted(status.end.seconds);
        if (status.end.outcome != RequestOutcome::Converted)
            return Finish(res, status.end.outcome, status.end.message);
        // The count of sound movie numbers used lets a client number the next deck's movies.
        res.set_header(kSoundMoviesHeader, std::to_string(status.end.soundMovies));
        SendArchive(res, folder, task->deckPath());
    }

    // POST /jobs: the conversion goes on after the answer, which names the job.
    void StartJob(const httplib::Request& req, httplib::Response& res,
                  const httplib::ContentReader& reader) {
        const ClientConnection client(req.local_addr, req.local_port, req.remote_addr,
                                      req.remote_port);
        RequestFolder folder;
        const std::shared_ptr<DeckTask> task = Accept(req, res, reader, folder, client);
        if (!task)
            return;
        // The job store takes the task and the released request folder; the result is named
        // NAME.zip after the deck.
        const std::string id =
            jobs.Add(task, folder.Release(), ResultName(task->deckPath()) + ".zip");
        t_record.outcome = "queued";
        res.set_header("Location", "/jobs/" + id);
        AnswerJson(res, 202,
                   "{\"id\": " + JsonString(id) +
                       ", \"state\": \"queued\", \"location\": " + JsonString("/jobs/" + id) + "}");
    }

    // GET /jobs/ID: where the job is, as JSON.
    void JobState(const httplib::Request& req, httplib::Response& res) {
        const std::string id = req.matches[1];
        const std::optional<JobStore::View> job = jobs.Find(id);
        if (!job)
            return AnswerError(res, 404, "no such job (it may have been removed or expired)");
        const DeckTask::Status& status = job->status;
        std::string state = "queued";
        // Running, or done but not yet finished by the store, reads as running. Finished reads as
        // done only when the task converted and the store noted no failure, e.g. Converted with a
        // non-empty failure reads as failed; anything else is queued.
        if (status.state == TaskState::Running ||
            (status.state == TaskState::Done && !job->finished))
            state = "running";
        else if (job->finished)
            state = status.end.outcome == RequestOutcome::Converted && job->failure.empty()
                        ? "done"
                        : "failed";
        std::string json = "{\"id\": " + JsonString(id) + ", \"state\": " + JsonString(state);
        if (!status.stage.empty())
            json += ", \"stage\": " + JsonString(status.stage);
        if (status.slides > 0)
            json += ", \"slides\": " + std::to_string(status.slides);
        if (state == "failed") {
            json += ", \"status\": " + std::to_string(FailureStatus(*job)) +
                    ", \"error\": " + JsonString(FailureMessage(*job));
        }
        if (state == "done")
            json += ", \"result\": " + JsonString("/jobs/" + id + "/result");
        AnswerJson(res, 200, json + "}");
    }

    static int FailureStatus(const JobStore::View& job) {
        // A failure noted by the store is answered 500 whatever the task's outcome.
        return job.failure.empty() ? StatusOf(job.status.end.outcome) : 500;
    }
    static std::string FailureMessage(const JobStore::View& job) {
        std::string message = job.failure.empty() ? job.status.end.message : job.failure;
        if (message.rfind("error: ", 0) == 0)
            message.erase(0, 7);
        return message;
    }

    // GET /jobs/ID/result: the ZIP of a converted job; a failed one answers as
    // POST /convert would have failed.
    void JobResult(const httplib::Request& req, httplib::Response& res) {
        const std::optional<JobStore::View> job = jobs.Find(req.matches[1]);
        if (!job)
            return AnswerError(res, 404, "no such job (it may have been removed or expired)");
        if (!job->finished)
            return AnswerError(res, 409, "the job is not done yet");
        // A finished job without a result path failed. It is answered with the status and message
        // the conversion would have had.
        if (job->resultPath.empty())
            return AnswerError(res, FailureStatus(*job), FailureMessage(*job));
        // Opened now, the archive stays readable while it is sent even if the job is
        // removed meanwhile.
        const int fd = ::open(job->resultPath.c_str(), O_RDONLY | O_CLOEXEC);
        const off_t size = fd < 0 ? -1 : ::lseek(fd, 0, SEEK_END);
        if (size < 0) {
            if (fd >= 0)
                ::close(fd);
            return AnswerError(res, 404, "no such job (it may have been removed or expired)");
        }
        // No folder is passed for removal: the job's files stay with the store.
        SendFile(res, fd, size, job->resultName, "");
    }

    // DELETE /jobs/ID.
    void RemoveJob(const httplib::Request& req, httplib::Response& res) {
        bool wasRunning = false;
        if (!jobs.Remove(req.matches[1], wasRunning))
            return AnswerError(res, 404, "no such job (it may have been removed or expired)");
        // A job still running when removed is reported as cancelled.
        AnswerJson(
            res, 200,
            std::string("{\"state\": ") + (wasRunning ? "\"cancelled\"" : "\"removed\"") + "}");
    }

    // Answers the outputs as a ZIP, streamed from a file in the request's folder, which
    // goes once the answer has been sent or has failed.
    void SendArchive(httplib::Response& res, RequestFolder& folder, const std::string& deckPath) {
        const std::string zipPath = folder.path() + "/answer.zip";
        std::vector<std::string> names;
        std::string error;
        // The outputs are zipped into answer.zip inside the request folder, beside the outputs.
        if (!ZipFolder(folder.outputFolder(), zipPath, names, error))
            return Finish(res, RequestOutcome::Failed, error);
        const int fd = ::open(zipPath.c_str(), O_RDONLY | O_CLOEXEC);
        const off_t size = fd < 0 ? -1 : ::lseek(fd, 0, SEEK_END);
        if (size < 0) {
            if (fd >= 0)
                ::close(fd);
            // Opening or measuring the archive failed, so the descriptor is closed here and the
            // request is answered 500.
            return Finish(res, RequestOutcome::Failed, "cannot read the archive of the outputs");
        }
        // Counted as converted before streaming starts, so a client that drops mid-transfer is
        // still counted as converted.
        Finish(res, RequestOutcome::Converted, "");
        // The request folder is released to the stream's completion callback, which removes it.
        SendFile(res, fd, size, ResultName(deckPath) + ".zip", folder.Release());
    }

    // Streams the ZIP open at `fd` as the answer; the descriptor is closed, and the
    // folder `removeAfter` (when not "") removed, once it has been sent or has failed.
    void SendFile(httplib::Response& res, int fd, off_t size, const std::string& name,
                  const std::string& removeAfter) {
        // Counted as soon as the stream is set up, not as the bytes actually leave.
        metrics.BytesOut(static_cast<uint64_t>(size));
        res.status = 200;
        res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
        res.set_content_provider(
            static_cast<size_t>(size), "application/zip",
            [fd](size_t offset, size_t length, httplib::DataSink& sink) {
                char buffer[65536];
                // pread takes the offset explicitly, so no shared file position is involved. It
                // reads at most 64 KiB per call, and a read of nothing or a failed write ends the
                // stream.
                const ssize_t got = ::pread(fd, buffer, std::min(length, sizeof buffer),
                                            static_cast<off_t>(offset));
                return got > 0 && sink.write(buffer, static_cast<size_t>(got));
            },
            [fd, removeAfter](bool) {
                ::close(fd);
                // Reached whether or not sending succeeded; only the synchronous answer passes a
                // folder to remove.
                if (!removeAfter.empty())
                    RemoveRequestFolder(removeAfter);
            });
    }

    // The deck's cleaned name without its extension: the answer's file is NAME.zip.
    static std::string ResultName(const std::string& deckPath) {
        // "/tmp/r/Deck.v2.pptx" gives "Deck.v2". With no '/', npos + 1 wraps to 0 and the whole
        // path is kept; with no '.', substr(0, npos) keeps the whole base.
        std::string base = deckPath.substr(deckPath.find_last_of('/') + 1);
        return base.substr(0, base.find_last_of('.'));
    }

    static void Log(const httplib::Request& req, const httplib::Response& res) {
        const double seconds =
            t_record.started.time_since_epoch().count() == 0
                ? 0
                : std::chrono::duration<double>(std::chrono::steady_clock::now() - t_record.started)
                      .count();
        char secondsText[32];
        std::snprintf(secondsText, sizeof secondsText, "%.3f", seconds);
        std::string line =
            "{\"time\": " + JsonString(UtcNow()) + ", \"request\": " + JsonString(t_record.id) +
            ", \"method\": " + JsonString(req.method) + ", \"path\": " + JsonString(req.path) +
            ", \"status\": " + std::to_string(res.status);
        // Deck size, slide count and outcome are logged only for the two conversion routes.
        if (req.path == "/convert" || (req.path == "/jobs" && req.method == "POST")) {
            line += ", \"deck_bytes\": " + std::to_string(t_record.deckBytes) +
                    ", \"slides\": " + std::to_string(t_record.slides) +
                    ", \"outcome\": " + JsonString(t_record.outcome);
        }
        if (!t_record.message.empty())
            line += ", \"message\": " + JsonString(t_record.message);
        line += ", \"seconds\": " + std::string(secondsText) + "}\n";
        // One JSON object per line on stderr, flushed at once so that each line reaches the log as
        // its request finishes.
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
};

ConversionService::ConversionService(Settings settings, WorkerPool& pool, ServiceMetrics& metrics,
                                     JobStore& jobs)
    : impl_(std::make_unique<Impl>(std::move(settings), pool, metrics, jobs)) {}

ConversionService::~ConversionService() = default;

// Binding separately from serving lets a busy port be reported with errno before the blocking
// Serve starts.
bool ConversionService::Bind(const std::string& host, int port, std::string& error) {
    if (!impl_->server.bind_to_port(host.c_str(), port)) {
        error =
            "cannot listen on " + host + ":" + std::to_string(port) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void ConversionService::Serve() {
    // Blocks, serving connections, until Stop is called.
    impl_->server.listen_after_bind();
}

void ConversionService::Stop() {
    impl_->server.stop();
}

void ConversionService::Drain() {
    // Only the flag is set; after it, /ready and new conversion requests answer 503.
    impl_->draining = true;
}

}  // namespace lv
