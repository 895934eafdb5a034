// lumivane-convert: converts presentations into SWF movies and HTML pages from the
// command line, with the program's stored settings unless options say otherwise.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ConvertOptions.h"
#include "TerminalProgress.h"
#include "core/ConvertAll.h"
#include "core/SettingsStore.h"
#include "diagnostics/CrashReport.h"
#include "platform/AppIdentity.h"
#include "platform/Report.h"

namespace {

constexpr int kExitConverted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

volatile sig_atomic_t g_signal = 0;

void OnInterrupt(int signal) {
    // The first Ctrl-C cancels the decks in progress at their next stage; no new deck
    // starts. The conversion then ends cleanly with exit status 128 + signal.
    g_signal = signal;
}

void CatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Interrupted() {
    return g_signal != 0;
}

// The output folder must exist; like the program, only its last level is created.
bool PrepareOutputFolder(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        errno = ENOTDIR;
    } else if (::mkdir(folder.c_str(), 0777) == 0) {
        return true;
    }
    lv::ReportError("Cannot create the output folder " + folder + ": " + std::strerror(errno));
    return false;
}

std::string Absolute(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    lv::InstallCrashReport(argv[0]);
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
    if (!PrepareOutputFolder(settings.OutputDir))
        return kExitFailed;

    std::vector<std::string> files;
    for (const std::string& file : options->files)
        files.push_back(Absolute(file));

    lv::TerminalProgress progress(STDERR_FILENO, ::isatty(STDERR_FILENO) != 0, options->quiet,
                                  static_cast<int>(files.size()), Interrupted);
    lv::SetReportSink(progress.Sink());
    CatchInterrupts();

    lv::ConversionHooks hooks;
    hooks.makeProgress = [&progress](const lv::ConversionJob& job) {
        lv::PrepareThreadForCrashReport();  // decks may run on worker threads
        return progress.ForDeck(job);
    };
    hooks.jobFinished = [&progress](const lv::ConversionJob& job, lv::JobOutcome outcome) {
        // The office runtime, loaded by the first job, may have put its own crash
        // handlers in front of ours.
        lv::RecheckCrashReport();
        progress.DeckFinished(job, outcome);
    };
    hooks.stopRequested = Interrupted;
    hooks.parallelJobs = options->jobs;
    lv::ConversionSummary summary = lv::ConvertAll(files, settings, hooks);
    progress.Finish();

    const int total = static_cast<int>(files.size());
    if (Interrupted()) {
        std::fprintf(stderr, "lumivane-convert: interrupted; %d of %d decks converted\n",
                     summary.converted, total);
        return 128 + g_signal;
    }
    if (!options->quiet) {
        std::printf("%d of %d decks converted into %s\n", summary.converted, total,
                    settings.OutputDir.c_str());
    }
    return summary.failed == 0 && summary.cancelled == 0 ? kExitConverted : kExitFailed;
}
