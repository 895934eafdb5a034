// lumivane-serve: converts presentations sent over HTTP, with warm offices, as
// lumivane-convert --defaults converts them.

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "diagnostics/CrashReport.h"
#include "office/LibreOfficeApplication.h"
#include "platform/AppIdentity.h"
#include "platform/LiveTempPaths.h"
#include "platform/Report.h"
#include "service/BearerToken.h"
#include "service/ConversionService.h"
#include "service/DeckReports.h"
#include "service/JobStore.h"
#include "service/ServiceMetrics.h"
#include "service/ServiceOptions.h"
#include "service/WorkerPool.h"

namespace {

constexpr int kExitUsage = 2;

void Say(const std::string& text) {
    const std::string line = "lumivane-serve: " + text + "\n";
    (void)!::write(STDERR_FILENO, line.data(), line.size());
}

// A second SIGTERM or SIGINT during the drain ends the service at once, its offices and
// request folders with it.
[[noreturn]] void EndAtOnce(int signal) {
    lv::office::EndEveryLibreOffice();
    lv::RemoveLiveTempPaths();
    Say("interrupted again; stopped at once");
    ::_exit(128 + signal);
}

}  // namespace

int main(int argc, char** argv) {
    lv::InstallCrashReport(argv[0]);
    // Blocked before any thread starts, so that only the main thread takes them.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    ::signal(SIGPIPE, SIG_IGN);  // a client gone mid-answer is an error of that write only
    lv::SetApplicationIdentity();

    std::string error;
    std::optional<lv::ServiceOptions> options =
        lv::ParseServiceOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr,
                     "lumivane-serve: %s\nTry 'lumivane-serve --help' for more information.\n",
                     error.c_str());
        return kExitUsage;
    }
    if (options->help) {
        std::fputs(lv::ServiceUsage().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("lumivane-serve %s\n", lv::ApplicationVersion());
        return 0;
    }
    lv::ConversionService::Settings http;
    http.maxUploadBytes = static_cast<uint64_t>(options->maxUploadMiB) << 20;
    if (options->tokenFile && !lv::ReadBearerToken(*options->tokenFile, http.token, error)) {
        Say(error);
        return kExitUsage;
    }
    // Every request waiting for a worker holds a connection thread; a few more serve the
    // probes and the metrics meanwhile.
    http.connectionThreads = options->workers + options->queue + 8;

    auto reports = std::make_shared<lv::DeckReports>();
    lv::SetReportSink(reports);
    lv::WorkerPool::Settings work;
    work.workers = options->workers;
    work.queueLimit = options->queue;
    work.timeout = std::chrono::seconds(options->timeoutSeconds);
    work.policy.restartAfter = options->restartAfter;
    work.policy.memoryLimitMiB = options->officeMemoryLimitMiB;
    lv::ServiceMetrics metrics;
    lv::JobStore::Settings keeping;
    keeping.instance = lv::InstanceName(options->instance);
    keeping.keep = std::chrono::seconds(options->keepResultsSeconds);
    // Declared before the workers, the jobs go after them: every job's folder is
    // removed once no worker converts it any more.
    lv::JobStore jobs(keeping, metrics);
    lv::WorkerPool pool(work, lv::office::ReusableLibreOffice(), *reports);
    lv::ConversionService service(http, pool, metrics, jobs);
    if (!service.Bind(options->host, options->port, error)) {
        Say(error);
        return 1;
    }
    Say("listening on " + options->host + ":" + std::to_string(options->port) + " with " +
        std::to_string(options->workers) + " workers; job IDs start with " + keeping.instance +
        "_");
    std::thread serving([&service] { service.Serve(); });

    int signal = 0;
    while (sigwait(&stops, &signal) != 0) {
    }
    Say("stopping: running conversions have " + std::to_string(options->graceSeconds) + " s");
    service.Drain();
    pool.Drain();
    std::thread watcher([stops] {
        int again = 0;
        while (sigwait(&stops, &again) != 0) {
        }
        EndAtOnce(again);
    });
    watcher.detach();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(options->graceSeconds);
    if (!pool.WaitIdle(deadline)) {
        pool.CancelRunning();
        pool.WaitIdle(std::chrono::steady_clock::now() + std::chrono::seconds(60));
    }
    // The answers of the last conversions go out before the listener closes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    service.Stop();
    serving.join();
    Say("stopped");
    return 0;
}
