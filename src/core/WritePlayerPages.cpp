#include "core/WritePlayerPages.h"

#include "core/PlayerPage.h"
#include "core/RufflePlayerCopy.h"

namespace lv {
namespace {

PlayerPage PageFor(const ConversionJob& job, std::string movie) {
    PlayerPage page;
    page.movieReference = std::move(movie);
    page.title = job.baseName;
    page.width = job.Width;
    page.height = job.Height;
    page.backgroundColor = static_cast<uint32_t>(job.BgColor);
    page.noBrand = job.NoBrand != 0;
    page.noPrint = job.NoPrint != 0;
    return page;
}

}  // namespace

bool WritePlayerPages(const ConversionJob& job, int splitCount) {
    if (!job.PlayerPage)
        return true;
    if (!PlaceRufflePlayer(RufflePackageFolder(), job.outputFolder, job.sourcePath))
        return false;
    if (splitCount <= 0)
        return WritePlayerPage(PageFor(job, job.baseName + ".swf"), job.playerPagePath);
    bool ok = true;
    for (int n = 1; n <= splitCount; ++n) {
        PlayerPage page = PageFor(job, SplitMovieName(job, n));
        page.title =
            job.baseName + ", slide " + std::to_string(n) + " of " + std::to_string(splitCount);
        if (n > 1)
            page.previousPage = SplitPlayerPageName(job, n - 1);
        if (n < splitCount)
            page.nextPage = SplitPlayerPageName(job, n + 1);
        ok = WritePlayerPage(page, SplitPlayerPagePath(job, n)) && ok;
    }
    return ok;
}

}  // namespace lv
