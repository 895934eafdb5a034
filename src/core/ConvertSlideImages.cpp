#include "core/ConvertSlideImages.h"

#include <unistd.h>

#include <exception>
#include <string>
#include <vector>

#include "analysis/DeckText.h"
#include "core/CancellableOffice.h"
#include "core/HtmlPage.h"
#include "core/RemoveTempFolder.h"
#include "core/WritePlayerPages.h"
#include "office/AutomationError.h"
#include "platform/Report.h"
#include "slideimage/BuildSlideImageMovie.h"
#include "slideimage/EncodeSlideImages.h"
#include "slideimage/ExportPresentation.h"
#include "slideimage/ExportSession.h"
#include "slideimage/SlideImageList.h"

namespace lv {
namespace {

constexpr int kStages = 3;

// Removes the job's temporary folder when the job ends, however it ends.
class TempFolderGuard {
public:
    explicit TempFolderGuard(std::string path) : path_(std::move(path)) {}
    ~TempFolderGuard() { RemoveTempFolder(path_); }
    TempFolderGuard(const TempFolderGuard&) = delete;
    TempFolderGuard& operator=(const TempFolderGuard&) = delete;

private:
    std::string path_;
};

SlideMovieOptions MovieOptions(const ConversionJob& job) {
    SlideMovieOptions options;
    options.autoplay = job.autoplay != 0;
    options.loop = job.loop != 0;
    options.backgroundColor = static_cast<uint32_t>(job.BgColor);
    options.navigationStyle = job.ControlType;
    options.noPrint = job.NoPrint != 0;
    // A per-slide movie has no navigation of its own, so an end frame could not be reached.
    options.blankEnd = job.BlankEnd != 0 && !job.split;
    return options;
}

HtmlPage PageFor(const ConversionJob& job, std::string movie) {
    HtmlPage page;
    page.movieReference = std::move(movie);
    page.width = job.Width;
    page.height = job.Height;
    page.noBrand = job.NoBrand != 0;
    page.noPrint = job.NoPrint != 0;
    return page;
}

void RemoveFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        ::unlink(path.c_str());
}

// One movie per slide, then (with GenHTML) one page per movie linked Prev/Next:
// the first slide's page is BASE.htm, so the page a user expects names a movie
// that exists.
bool WriteSplitOutput(const ConversionJob& job, const SlideMovieOptions& options,
                      const SlideImageList& images, const SlideTimingList& timings) {
    std::vector<std::string> written;
    const int count = static_cast<int>(images.buffers.size());
    for (int i = 0; i < count; ++i) {
        SlideImageList one;
        one.buffers.push_back(images.buffers[i]);
        std::string path = SplitMoviePath(job, i + 1);
        if (!BuildSlideImageMovie(path, options, job.Width, job.Height, one, timings)) {
            // A deck is all or nothing: the slides already written would be a torso.
            RemoveFiles(written);
            return false;
        }
        written.push_back(path);
    }
    if (!job.GenHTML)
        return true;
    bool ok = true;
    for (int n = 1; n <= count; ++n) {
        HtmlPage page = PageFor(job, SplitMovieName(job, n));
        if (n > 1)
            page.previousPage = SplitPageName(job, n - 1);
        if (n < count)
            page.nextPage = SplitPageName(job, n + 1);
        ok = WriteHtmlPage(page, SplitPagePath(job, n)) && ok;
    }
    return ok;
}

bool WriteWholeOutput(const ConversionJob& job, const SlideMovieOptions& options,
                      const SlideImageList& images, const SlideTimingList& timings) {
    if (!BuildSlideImageMovie(job.swfPath, options, job.Width, job.Height, images, timings))
        return false;
    if (!job.GenHTML)
        return true;
    return WriteHtmlPage(PageFor(job, job.baseName + ".swf"), job.htmlPath);
}

JobOutcome RunStages(const ConversionJob& job, ProgressCallback& progress,
                     const office::ApplicationFactory& startOffice) {
    progress.Report(kProgressShow, "", 0);
    progress.Report(kProgressStart, "", kStages);

    if (!progress.Report(kProgressStep, "Analyzing\n" + job.sourcePath, 0))
        return JobOutcome::Cancelled;
    // A stored size that cannot be drawn fails before the office is started.
    if (!CheckFrameSizeDrawable(job.Width, job.Height))
        return JobOutcome::Failed;
    // Slide files left by an earlier, interrupted run must not enter this movie.
    if (!RemoveTempFolder(job.tempFolder))
        return JobOutcome::Failed;
    TempFolderGuard removeTempFolder(job.tempFolder);
    ExportSession session;
    // The office draws each slide at the frame size, and the pictures are encoded while
    // it draws the next ones.
    session.frame = {job.Width, job.Height, job.JpgQlt};
    // A cancel during the export ends the office at once; the export then fails and the
    // job ends as cancelled, without a report.
    Cancellation& cancellation = progress.cancellation();
    // The player page titles the deck and carries its text: read only then, and only the
    // text (the movie itself is made of the office's pictures). A deck whose text cannot
    // be read still gives its movie, and a page without the text, with a warning.
    PresentationModel text;
    bool textRead = false;
    if (job.PlayerPage) {
        session.readDeck = [&](office::Presentation& deck) {
            try {
                ReadDeckText(deck, text);
                textRead = true;
            } catch (const office::AutomationError& e) {
                if (cancellation.Cancelled())
                    throw;
                text = PresentationModel{};
                ReportError("The text of " + job.sourcePath +
                                " could not be read, so its player page carries none: " + e.what(),
                            ReportKind::Warning);
            }
        };
    }
    bool exported = false;
    try {
        exported = ExportPresentation(job.sourcePath, job.readTimings != 0, job.tempFolder, session,
                                      CancellableOffice(startOffice, cancellation));
    } catch (const office::AutomationError&) {
        if (cancellation.Cancelled())
            return JobOutcome::Cancelled;
        throw;
    }
    if (cancellation.Cancelled())
        return JobOutcome::Cancelled;
    if (!exported)
        return JobOutcome::Failed;

    // The step's number, which a display ignores, tells a listener the slide count.
    if (!progress.Report(kProgressStep, "Converting\n" + job.sourcePath,
                         static_cast<int>(session.metafilePaths.size())))
        return JobOutcome::Cancelled;
    SlideImageList images;
    if (!EncodeSlideImages(session, job.JpgQlt, job.Width, job.Height, images))
        return JobOutcome::Failed;

    if (!progress.Report(kProgressStep, "Outputting\n" + job.swfPath, 0))
        return JobOutcome::Cancelled;
    if (images.buffers.empty()) {
        ReportError("PPT file: " + job.sourcePath + " was empty!");
        return JobOutcome::Failed;
    }
    const SlideMovieOptions options = MovieOptions(job);
    bool written = job.split ? WriteSplitOutput(job, options, images, session.timings)
                             : WriteWholeOutput(job, options, images, session.timings);
    if (written) {
        const int splitCount = job.split ? static_cast<int>(images.buffers.size()) : 0;
        written = WritePlayerPages(job, splitCount, textRead ? &text : nullptr);
    }
    return written ? JobOutcome::Converted : JobOutcome::Failed;
}

}  // namespace

JobOutcome ConvertSlideImages(const ConversionJob& job, ProgressCallback& progress,
                              const office::ApplicationFactory& startOffice) {
    try {
        return RunStages(job, progress, startOffice);
    } catch (const office::AutomationError& e) {
        ReportError(e.what());
    } catch (const std::exception& e) {
        ReportError(std::string("Conversion failed: ") + e.what());
    }
    return JobOutcome::Failed;
}

}  // namespace lv
