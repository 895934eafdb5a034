// lumivane-convert: converts presentations into SWF movies and HTML pages from the
// command line, with the program's stored settings unless options say otherwise.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TerminalProgress.h"
#include "core/ConvertAll.h"
#include "core/ConvertOptions.h"
#include "core/OpenFolder.h"
#include "core/OpenWebPage.h"
#include "core/PreviewServer.h"
#include "core/RemoveTempFolder.h"
#include "core/SettingsStore.h"
#include "diagnostics/CrashReport.h"
#include "office/LibreOfficeApplication.h"
#include "platform/AppIdentity.h"
#include "platform/LiveTempPaths.h"
#include "platform/Report.h"
#include "remote/ConvertThroughServices.h"

namespace {

constexpr int kExitConverted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

std::atomic<int> g_signal{0};

// Ctrl-C (or SIGTERM) is taken by a thread of its own, so that it may do what a signal
// handler may not: the first cancels every deck in progress at once (their offices are
// ended; decks clean up after themselves) and starts no new one, and the run ends with
// exit status 128 + signal. A second ends the converter at once, after ending every
// office and removing its files and the temporary folders of the decks in progress
// (their job folders, font folders and the like).
void BlockInterrupts(sigset_t& set) {
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// The progress of the run, while it exists: the interrupt thread outlives it (it waits
// for signals until the process ends), so it reaches the progress only through this.
std::mutex g_progressMutex;
lv::TerminalProgress* g_progress = nullptr;

// Points g_progress at a run's progress for as long as this lives (declared after the
// progress, so it lets go first).
struct WatchedProgress {
    explicit WatchedProgress(lv::TerminalProgress& progress) {
        std::lock_guard<std::mutex> lock(g_progressMutex);
        g_progress = &progress;
    }
    ~WatchedProgress() {
        std::lock_guard<std::mutex> lock(g_progressMutex);
        g_progress = nullptr;
    }
};

void WatchInterrupts(sigset_t set) {
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0)
            continue;
        std::lock_guard<std::mutex> lock(g_progressMutex);
        if (g_signal.exchange(signal) == 0) {
            if (g_progress)
                g_progress->CancelAll();
            continue;
        }
        lv::office::EndEveryLibreOffice();
        if (g_progress) {
            for (const std::string& folder : g_progress->RunningTempFolders())
                lv::RemoveTempFolder(folder);
        }
        lv::RemoveLiveTempPaths();
        const char text[] = "lumivane-convert: interrupted again; stopped at once\n";
        (void)!::write(STDERR_FILENO, text, sizeof text - 1);
        ::_exit(128 + signal);
    }
}

bool Interrupted() {
    return g_signal != 0;
}

// Makes the output folder when it is missing. The stored folder, the program's own
// setting, is created one level deep as the program creates it; a folder given with
// --output-dir gets its missing parents too, as `soffice --outdir` does. When a level
// cannot be made, the levels made before it are removed again: a failed run leaves the
// disk as it found it.
bool PrepareOutputFolder(const std::string& folder, bool withParents) {
    std::vector<std::string> levels;  // from the outermost to the folder itself
    if (withParents) {
        for (size_t slash = folder.find('/', 1); slash != std::string::npos;
             slash = folder.find('/', slash + 1))
            levels.push_back(folder.substr(0, slash));
    }
    levels.push_back(folder);
    std::vector<std::string> made;
    for (const std::string& level : levels) {
        struct stat st;
        if (::stat(level.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                continue;
            errno = ENOTDIR;
        } else if (::mkdir(level.c_str(), 0777) == 0) {
            made.push_back(level);
            continue;
        } else if (errno == EEXIST && ::stat(level.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            continue;  // another process made it meanwhile
        }
        const int error = errno;
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            ::rmdir(it->c_str());
        lv::ReportError("Cannot create the output folder " + folder + ": " + std::strerror(error));
        return false;
    }
    return true;
}

// Serves the output folder until Ctrl-C, with `page` (or the folder's list of pages)
// opened in the browser. Returns false when the server could not start.
bool RunPreview(const std::string& folder, const std::string& page) {
    lv::PreviewServer server;
    std::string why;
    if (!server.Start(folder, why)) {
        lv::ReportError("Cannot start the preview: " + why);
        return false;
    }
    const std::string url = server.Url(page);
    std::printf("Previewing %s at %s (press Ctrl-C to stop)\n", folder.c_str(), url.c_str());
    std::fflush(stdout);
    if (!lv::OpenWebPage(url))
        lv::ReportError("Cannot open a web browser; open " + url + " yourself.",
                        lv::ReportKind::Warning);
    while (!Interrupted())
        ::usleep(100 * 1000);
    server.Stop();
    std::printf("Preview stopped.\n");
    return true;
}

std::string Absolute(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    lv::InstallCrashReport(argv[0]);
    // Blocked before any thread starts, so that every thread inherits the mask and only
    // the watching thread takes the signals.
    sigset_t interrupts;
    BlockInterrupts(interrupts);
    lv::SetApplicationIdentity();

    std::vector<std::string> args(argv + 1, argv + argc);
    std::string usageError;
    std::optional<lv::ConvertOptions> options = lv::ParseConvertOptions(args, usageError);
    if (!options) {
        std::fprintf(stderr,
                     "lumivane-convert: %s\nTry 'lumivane-convert --help' for more information.\n",
                     usageError.c_str());
        return kExitUsage;
    }
    if (options->help) {
        std::fputs(lv::ConvertUsage().c_str(), stdout);
        return kExitConverted;
    }
    if (options->version) {
        std::printf("lumivane-convert %s\n", lv::ApplicationVersion());
        return kExitConverted;
    }

    // The converter reads the stored settings but never writes them.
    lv::ConversionSettings base;
    if (!options->defaults && options->outputDir) {
        lv::SettingsStore::Read(base);  // the stored folder is not used, so not created
    } else if (!options->defaults) {
        lv::SettingsStore::Load(base);
    } else if (!options->outputDir) {
        base.OutputDir = lv::SettingsStore::DefaultOutputDir();
    }
    if (options->outputDir)
        base.OutputDir = *options->outputDir;
    base.OutputDir = Absolute(base.OutputDir);
    lv::ConversionSettings settings = lv::ApplyConvertOptions(base, *options);
    if (std::string conflict = lv::ConvertSettingsConflict(*options, settings); !conflict.empty()) {
        std::fprintf(stderr,
                     "lumivane-convert: %s\nTry 'lumivane-convert --help' for more information.\n",
                     conflict.c_str());
        return kExitUsage;
    }
    if (std::string note = lv::ConvertSettingsNote(settings); !note.empty() && !options->quiet)
        std::fprintf(stderr, "lumivane-convert: warning: %s\n", note.c_str());
    if (!PrepareOutputFolder(settings.OutputDir, options->outputDir.has_value()))
        return kExitFailed;

    std::vector<std::string> files;
    for (const std::string& file : options->files)
        files.push_back(Absolute(file));

    if (files.empty()) {  // --preview of the folder as it is
        lv::SetReportSink(std::make_shared<lv::StderrReportSink>());
        // Nothing to cancel here: Ctrl-C only ends the preview.
        std::thread([interrupts] {
            int signal = 0;
            while (sigwait(&interrupts, &signal) != 0) {
            }
            g_signal = signal;
        }).detach();
        return RunPreview(settings.OutputDir, "") ? kExitConverted : kExitFailed;
    }

    lv::TerminalProgress progress(STDERR_FILENO, ::isatty(STDERR_FILENO) != 0, options->quiet,
                                  static_cast<int>(files.size()), Interrupted);
    lv::SetReportSink(progress.Sink());
    WatchedProgress watched(progress);
    std::thread(WatchInterrupts, interrupts).detach();

    lv::ConversionHooks hooks;
    hooks.makeProgress = [&progress](const lv::ConversionJob& job) {
        lv::PrepareThreadForCrashReport();  // decks may run on worker threads
        return progress.ForDeck(job);
    };
    std::mutex firstPageMutex;
    std::string firstPage;  // the player page the preview opens: the first deck's
    size_t firstPageIndex = files.size();
    hooks.jobFinished = [&](const lv::ConversionJob& job, lv::JobOutcome outcome) {
        // The office runtime, loaded by the first job, may have put its own crash
        // handlers in front of ours.
        lv::RecheckCrashReport();
        progress.DeckFinished(job, outcome);
        if (outcome != lv::JobOutcome::Converted || !job.PlayerPage)
            return;
        std::lock_guard<std::mutex> lock(firstPageMutex);
        size_t index = std::find(files.begin(), files.end(), job.sourcePath) - files.begin();
        if (index < firstPageIndex) {
            firstPageIndex = index;
            firstPage = job.baseName + ".html";
        }
    };
    hooks.stopRequested = Interrupted;
    hooks.parallelJobs = options->jobs;
    hooks.officeMemoryLimitMiB = options->officeMemoryLimitMiB;
    lv::ConversionSummary summary;
    if (options->servers.empty()) {
        summary = lv::ConvertAll(files, settings, hooks);
    } else {
        lv::RemoteHooks remote;
        remote.services = options->servers;
        remote.parallelRequests = options->jobs;
        remote.makeProgress = hooks.makeProgress;
        remote.jobFinished = hooks.jobFinished;
        remote.stopRequested = hooks.stopRequested;
        summary = lv::ConvertThroughServices(files, settings, remote);
        if (settings.OpenDest)
            lv::OpenFolder(settings.OutputDir);
    }
    progress.Finish();

    const int total = static_cast<int>(files.size());
    if (Interrupted()) {
        std::fprintf(stderr, "lumivane-convert: interrupted; %d of %d decks converted\n",
                     summary.converted, total);
        return 128 + g_signal.load();
    }
    if (!options->quiet) {
        std::printf("%d of %d decks converted into %s\n", summary.converted, total,
                    settings.OutputDir.c_str());
    }
    const int status = summary.failed == 0 && summary.cancelled == 0 ? kExitConverted : kExitFailed;
    if (options->preview) {
        std::fflush(stdout);
        if (!RunPreview(settings.OutputDir, firstPage))
            return kExitFailed;
    }
    return status;
}
