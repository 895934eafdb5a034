/*
 * Writes the HTML player pages of a converted deck. The Ruffle player is placed first. PageFor
 * then fills a page's title, size, colour, flags and language from the job and the deck's text,
 * and TranscriptOf joins the slide transcripts of a slide range. WritePlayerPages writes one page
 * for an unsplit deck, or one linked page per split movie.
 */
#include "core/WritePlayerPages.h"

#include "core/PlayerPage.h"
#include "core/RufflePlayerCopy.h"
#include "core/TranscriptHtml.h"
#include "office/snapshot/LanguageIds.h"

namespace lv {
namespace {

TranscriptStyle StyleOf(int32_t setting) {
    // Any stored value other than 0 and 1 falls back to the collapsed style.
    switch (setting) {
        case 0:
            return TranscriptStyle::None;
        case 1:
            return TranscriptStyle::Visible;
        default:
            return TranscriptStyle::Collapsed;
    }
}

PlayerPage PageFor(const ConversionJob& job, std::string movie, const PresentationModel* text) {
    PlayerPage page;
    page.movieReference = std::move(movie);
    page.title = text && !text->title.empty() ? text->title : job.baseName;
    page.width = job.Width;
    page.height = job.Height;
    page.backgroundColor = static_cast<uint32_t>(job.BgColor);
    page.noBrand = job.NoBrand != 0;
    page.noPrint = job.NoPrint != 0;
    if (text) {
        // When the language id has no tag, the page keeps PlayerPage's default language.
        const std::string tag = office::snapshot::TagOfLanguageId(DeckLanguage(*text));
        if (!tag.empty())
            page.language = tag;
    }
    return page;
}

// The transcript of slides [first, last] (from 1) of the deck's text.
std::string TranscriptOf(const ConversionJob& job, const PresentationModel* text, int first,
                         int last) {
    if (!text)
        return "";
    const int32_t language = DeckLanguage(*text);
    std::string html;
    // The range is cut at the deck's slide count, so a split page numbered past the last slide
    // gets an empty transcript.
    for (int n = first; n <= last && n <= static_cast<int>(text->slides.size()); ++n)
        html += SlideTranscriptHtml(text->slides[static_cast<size_t>(n - 1)], n,
                                    StyleOf(job.Transcript), language);
    return html;
}

}  // namespace

bool WritePlayerPages(const ConversionJob& job, int splitCount, const PresentationModel* text) {
    if (!job.PlayerPage)
        return true;
    // A failed player copy ends the call before any page is written.
    if (!PlaceRufflePlayer(RufflePackageFolder(), job.outputFolder, job.sourcePath))
        return false;
    if (splitCount <= 0) {
        PlayerPage page = PageFor(job, job.baseName + ".swf", text);
        if (text)
            page.transcript = TranscriptOf(job, text, 1, static_cast<int>(text->slides.size()));
        return WritePlayerPage(page, job.playerPagePath);
    }
    bool ok = true;
    for (int n = 1; n <= splitCount; ++n) {
        PlayerPage page = PageFor(job, SplitMovieName(job, n), text);
        page.title += ", slide " + std::to_string(n) + " of " + std::to_string(splitCount);
        page.transcript = TranscriptOf(job, text, n, n);
        if (n > 1)
            page.previousPage = SplitPlayerPageName(job, n - 1);
        if (n < splitCount)
            page.nextPage = SplitPlayerPageName(job, n + 1);
        // The write comes first in the expression so that it still runs after an earlier page
        // failed; ok only records that a failure happened.
        ok = WritePlayerPage(page, SplitPlayerPagePath(job, n)) && ok;
    }
    return ok;
}

}  // namespace lv
