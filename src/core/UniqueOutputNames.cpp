/*
 * Keeps the decks of one run from writing over each other's outputs. OutputsCollide flags two jobs
 * that share a movie or page path or, when either is split and both use the same folder, whose
 * base names are a split page name of one another. GiveUniqueOutputNames walks the jobs in order
 * and renames each later colliding job.
 */
#include "core/UniqueOutputNames.h"

namespace lv {
namespace {

// "BASE_" followed by four or more digits: a split page name of BASE.
bool IsSplitNameOf(const std::string& name, const std::string& base) {
    // The size test demands at least four characters after the underscore: for base "deck",
    // "deck_0002" (9 characters) passes and "deck_12" fails.
    if (name.size() < base.size() + 5 || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != '_')
        return false;
    for (size_t i = base.size() + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
    }
    return true;
}

}  // namespace

bool OutputsCollide(const ConversionJob& a, const ConversionJob& b) {
    if (a.swfPath == b.swfPath || a.htmlPath == b.htmlPath)
        return true;
    if (a.outputFolder != b.outputFolder || !(a.split || b.split))
        return false;
    return IsSplitNameOf(a.baseName, b.baseName) || IsSplitNameOf(b.baseName, a.baseName);
}

std::vector<std::string> GiveUniqueOutputNames(std::vector<ConversionJob>& jobs) {
    std::vector<std::string> warnings(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        auto earlierCollision = [&]() -> const ConversionJob* {
            for (size_t j = 0; j < i; ++j) {
                if (OutputsCollide(jobs[j], jobs[i]))
                    return &jobs[j];
            }
            return nullptr;
        };
        const ConversionJob* first = earlierCollision();
        if (!first)
            continue;
        const std::string original = jobs[i].baseName;
        const std::string earlierDeck = first->sourcePath;
        // Each new name is checked again against every earlier job. With three jobs named "deck",
        // the third collides with the first, then as "deck-2" with the second, and ends as
        // "deck-3"; its warning names the first deck it met.
        for (int n = 2; earlierCollision(); ++n)
            SetBaseName(jobs[i], original + "-" + std::to_string(n));
        warnings[i] = "The output of " + jobs[i].sourcePath + " is named \"" + jobs[i].baseName +
                      "\" instead of \"" + original + "\": " + earlierDeck +
                      ", converted earlier in this run, writes under that name.";
    }
    return warnings;
}

}  // namespace lv
