/*
 * Runs one whole conversion: it checks the output folder, makes a job temp folder, and analyses
 * the deck into a model while its wave sounds become sound movies in the output folder, then
 * composes the movie. Each sound movie written is recorded in a SoundMovies guard. Its destructor
 * deletes them on any return before Keep is called, so sound movies are left behind only when the
 * movie is written.
 */
#include "compose/ConvertAnimated.h"

#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <memory>
#include <vector>

#include "analysis/JobTempFolder.h"
#include "analysis/PresentationAnalyzer.h"
#include "compose/ComposeMovie.h"
#include "compose/SoundPipeline.h"
#include "compose/records/MovieComposer.h"
#include "office/LibreOfficeApplication.h"
#include "platform/Report.h"

namespace lv {

namespace {

bool IsFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes the sound movies of a conversion that wrote no movie: nobody would load them.
class SoundMovies {
public:
    ~SoundMovies() {
        if (keep_)
            return;
        for (const std::string& path : paths_)
            ::unlink(path.c_str());
    }
    void Add(const std::string& path) { paths_.push_back(path); }
    void Keep() { keep_ = true; }

private:
    std::vector<std::string> paths_;
    bool keep_ = false;
};

}  // namespace

int ConvertAnimated(const AnimatedConversion& job) {
    if (!IsFolder(job.outputFolder)) {
        ReportError("Failed to convert!\nPlease make sure the output folder exists!");
        return 0;
    }
    std::unique_ptr<JobTempFolder> temp;
    try {
        temp = std::make_unique<JobTempFolder>();
    } catch (const std::exception& e) {
        ReportError(e.what());
        return 0;
    }
    SoundMovies sounds;
    // Makes a converter for looping or one-shot sounds; both capture the job and the guard by
    // reference, and these stay alive through Analyze. A skipped sound leaves path empty, so
    // nothing is recorded and movie is set empty.
    auto soundConverter = [&](bool loop) -> SoundConverter {
        return [&, loop](const std::string& wavPath, std::string& movie) {
            std::string path;
            if (!ConvertWaveToSoundMovie(wavPath, job.sourcePath, job.outputFolder, path, loop))
                return false;
            if (!path.empty())
                sounds.Add(path);
            movie = path;
            return true;
        };
    };

    PresentationModel ownModel;
    PresentationModel& model = job.model ? *job.model : ownModel;
    InitFallbackFonts(model);
    office::ApplicationFactory startOffice =
        job.startOffice ? job.startOffice : office::LibreOfficeFactory();
    std::function<int(int, const std::string&, int)> progress = job.progress;
    // Without a callback, every progress call returns 1, so the job is never cancelled.
    if (!progress)
        progress = [](int, const std::string&, int) { return 1; };
    PresentationAnalyzer analyzer(startOffice, progress, *temp, soundConverter(false),
                                  soundConverter(true));
    if (!analyzer.Analyze(job.sourcePath, model))
        return 0;

    MovieComposer composer;
    composer.progress = progress;
    composer.noPrint = job.noPrint;
    composer.blankEnd = job.blankEnd;
    if (!ComposeMovie(composer, model, job.swfPath))
        return 0;
    // Reached only after the movie is saved; every earlier return lets the destructor delete the
    // sound movies.
    sounds.Keep();
    return 1;
}

}  // namespace lv
