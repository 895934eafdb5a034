/*
 * Converts one job with the animation-preserving engine. It copies the job's paths, office factory
 * and print and end-frame flags into an AnimatedConversion and runs ConvertAnimated. A progress
 * wrapper notes whether the user cancelled, so a run that writes nothing ends as Cancelled rather
 * than Failed. Only after a movie is written are the HTML page and player pages produced.
 */
#include "core/ConvertKeepingAnimations.h"

#include <exception>
#include <string>

#include "analysis/PresentationModel.h"
#include "compose/ConvertAnimated.h"
#include "core/HtmlPage.h"
#include "core/WritePlayerPages.h"
#include "platform/Report.h"

namespace lv {

namespace {

HtmlPage PageFor(const ConversionJob& job) {
    HtmlPage page;
    // The page names the movie by its bare file name, so the movie is expected to sit beside the
    // page.
    page.movieReference = job.baseName + ".swf";
    page.width = job.Width;
    page.height = job.Height;
    page.noBrand = job.NoBrand != 0;
    page.noPrint = job.NoPrint != 0;
    return page;
}

}  // namespace

JobOutcome ConvertKeepingAnimations(const ConversionJob& job, ProgressCallback& progress,
                                    const office::ApplicationFactory& startOffice) {
    bool cancelled = false;
    AnimatedConversion conversion;
    conversion.sourcePath = job.sourcePath;
    conversion.swfPath = job.swfPath;
    conversion.outputFolder = job.outputFolder;
    conversion.startOffice = startOffice;
    conversion.noPrint = job.NoPrint != 0;
    conversion.blankEnd = job.BlankEnd != 0;
    // The player page is titled by the deck and carries its text, read by the analysis.
    PresentationModel model;
    // The analysis fills `model` only when given a pointer, so the deck is read for its text only
    // when a player page will use it.
    if (job.PlayerPage)
        conversion.model = &model;
    // A step answered with 0 means the user cancelled; remembering it lets a zero result from
    // ConvertAnimated be told apart from a failure.
    conversion.progress = [&](int kind, const std::string& text, int number) {
        const int answer = progress.Report(kind, text, number);
        if (kind == kProgressStep && answer == 0)
            cancelled = true;
        return answer;
    };
    int written = 0;
    try {
        written = ConvertAnimated(conversion);
    } catch (const std::exception& e) {
        ReportError(std::string("Conversion failed: ") + e.what());
        return JobOutcome::Failed;
    }
    if (!written)
        return cancelled ? JobOutcome::Cancelled : JobOutcome::Failed;
    bool ok = true;
    if (job.GenHTML)
        ok = WriteHtmlPage(PageFor(job), job.htmlPath);
    // WritePlayerPages is called before `&& ok`, so it still runs when the HTML page failed; the
    // job fails if either write fails.
    ok = WritePlayerPages(job, 0, job.PlayerPage ? &model : nullptr) && ok;
    return ok ? JobOutcome::Converted : JobOutcome::Failed;
}

}  // namespace lv
