/*
 * Derives every output name of a job. MakeConversionJob copies the settings, takes the file name
 * and base name from the source path and has SetBaseName build the temporary folder, movie and
 * page paths inside the output folder. The split helpers add four-digit numbers to the base name,
 * and JobsCollide compares two jobs' paths and base names.
 */
#include "core/ConversionJob.h"

#include <algorithm>
#include <cstdio>

namespace lv {
namespace {

// ("report", 7, ".swf") gives "report_0007.swf"; numbers above 9999 simply take more digits.
std::string Numbered(const std::string& baseName, int number, const char* extension) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "_%04d%s", number, extension);
    return baseName + suffix;
}

// "out//" becomes "out", while a lone "/" is kept so the root folder stays a folder.
std::string TrimTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// An empty folder yields the bare name; "/" is not doubled into "//".
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder == "/")
        return folder + name;
    return folder + "/" + name;
}

// A text shorter than the prefix never matches.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void SetBaseName(ConversionJob& job, const std::string& baseName) {
    job.baseName = baseName;
    std::string folderName = baseName;
    // Only the temporary folder turns dots into underscores: "my.deck" gives "my_deck_zzz_", while
    // the movie stays "my.deck.swf".
    std::replace(folderName.begin(), folderName.end(), '.', '_');
    job.tempFolder = Join(job.outputFolder, folderName + "_zzz_");
    job.swfPath = Join(job.outputFolder, baseName + ".swf");
    job.htmlPath = Join(job.outputFolder, baseName + ".htm");
    job.playerPagePath = Join(job.outputFolder, baseName + ".html");
}

ConversionJob MakeConversionJob(const std::string& sourcePath, const ConversionSettings& settings) {
    ConversionJob job;
    job.KeepAnimations = settings.KeepAnimations;
    job.Width = settings.Width;
    job.Height = settings.Height;
    job.sourcePath = sourcePath;
    job.outputFolder = TrimTrailingSlashes(settings.OutputDir);

    size_t slash = sourcePath.rfind('/');
    job.fileName = slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1);
    // The last dot counts: "a.b.pptx" gives the base name "a.b".
    size_t dot = job.fileName.rfind('.');
    // A name that is all extension (".pptx") keeps its whole name rather than becoming "".
    SetBaseName(job,
                dot == std::string::npos || dot == 0 ? job.fileName : job.fileName.substr(0, dot));

    // Any autoplay mode reads the timings and plays by itself; only mode 1 also loops.
    job.readTimings = settings.AutoplayMode != 0;
    job.JpgQlt = settings.JpgQlt;
    job.autoplay = settings.AutoplayMode != 0;
    job.loop = settings.AutoplayMode == 1;
    job.split = settings.SplitPPT;
    job.wholeMovie = settings.SplitPPT == 0;
    job.BgColor = settings.BgColor;
    job.ControlType = settings.ControlType;
    job.GenHTML = settings.GenHTML;
    job.NoBrand = settings.NoBrand;
    job.PlayerPage = settings.PlayerPage;
    job.Transcript = settings.Transcript;
    // Leaving the movie out of printing belongs to the page; without one it means nothing.
    job.NoPrint = settings.NoPrint && (settings.GenHTML || settings.PlayerPage);
    job.BlankEnd = settings.BlankEnd;
    return job;
}

std::string SplitMovieName(const ConversionJob& job, int number) {
    return Numbered(job.baseName, number, ".swf");
}

std::string SplitMoviePath(const ConversionJob& job, int number) {
    return Join(job.outputFolder, SplitMovieName(job, number));
}

std::string SplitPageName(const ConversionJob& job, int number) {
    // Slide 1 (or a lower number) gets the plain page name, so a split deck's first page has the
    // same name as a whole deck's page.
    return number <= 1 ? job.baseName + ".htm" : Numbered(job.baseName, number, ".htm");
}

std::string SplitPagePath(const ConversionJob& job, int number) {
    return Join(job.outputFolder, SplitPageName(job, number));
}

std::string SplitPlayerPageName(const ConversionJob& job, int number) {
    return number <= 1 ? job.baseName + ".html" : Numbered(job.baseName, number, ".html");
}

std::string SplitPlayerPagePath(const ConversionJob& job, int number) {
    return Join(job.outputFolder, SplitPlayerPageName(job, number));
}

bool JobsCollide(const ConversionJob& a, const ConversionJob& b) {
    if (a.swfPath == b.swfPath || a.htmlPath == b.htmlPath || a.tempFolder == b.tempFolder)
        return true;
    // Outputs in different folders can only meet through the full paths compared above.
    if (a.outputFolder != b.outputFolder)
        return false;
    // Split names: "deck" writes deck_0001.swf and deck_0002.htm, which a deck named
    // "deck_0001" or "deck_0002" writes too.
    return StartsWith(a.baseName, b.baseName + "_") || StartsWith(b.baseName, a.baseName + "_");
}

}  // namespace lv
