#pragma once

#include <cstdint>
#include <string>

#include "core/ConversionSettings.h"

namespace lv {

// One presentation being converted: its output names and the options copied from the
// settings when the job was filled, so later changes to the settings do not reach it.
struct ConversionJob {
    int32_t KeepAnimations = 0;
    int32_t Width = 640;
    int32_t Height = 480;
    std::string sourcePath;      // the presentation's full path
    std::string tempFolder;      // outputFolder/baseName with "." turned into "_", plus "_zzz_"
    std::string swfPath;         // outputFolder/baseName.swf
    std::string htmlPath;        // outputFolder/baseName.htm
    std::string playerPagePath;  // outputFolder/baseName.html, the page that plays in Ruffle
    std::string outputFolder;    // copy of OutputDir
    std::string fileName;        // sourcePath after its last "/"
    std::string baseName;        // fileName up to its last "."
    int32_t readTimings = 0;     // AutoplayMode != 0: the export reads the advance times
    int32_t JpgQlt = 75;
    int32_t autoplay = 0;    // AutoplayMode != 0
    int32_t loop = 0;        // AutoplayMode == 1
    int32_t split = 0;       // SplitPPT
    int32_t wholeMovie = 1;  // SplitPPT == 0
    int32_t BgColor = 0;
    int32_t ControlType = 1;
    int32_t GenHTML = 1;
    int32_t NoBrand = 0;
    int32_t PlayerPage = 0;  // also write the player page
    int32_t Transcript = 2;  // the deck's text on the player page (TranscriptStyle)
    int32_t NoPrint = 0;     // NoPrint with a page to write (GenHTML or PlayerPage)
    int32_t BlankEnd = 0;
};

// Fills a job for `sourcePath` from the settings.
ConversionJob MakeConversionJob(const std::string& sourcePath, const ConversionSettings& settings);

// Names the job's outputs after `baseName`: the temporary folder, the movie and the page.
void SetBaseName(ConversionJob& job, const std::string& baseName);

// Split mode: the movie and page of slide `number` (counted from 1). Slide 7 of
// report.ppt is report_0007.swf; the first slide's page is report.htm, the others
// report_0002.htm and so on.
std::string SplitMoviePath(const ConversionJob& job, int number);
std::string SplitMovieName(const ConversionJob& job, int number);
std::string SplitPagePath(const ConversionJob& job, int number);
std::string SplitPageName(const ConversionJob& job, int number);
// The same for the player pages: report.html, report_0002.html and so on.
std::string SplitPlayerPagePath(const ConversionJob& job, int number);
std::string SplitPlayerPageName(const ConversionJob& job, int number);

// Whether two jobs of one run could touch the same file or folder (movie, split movie,
// page or temporary folder), so that they must not run at the same time.
bool JobsCollide(const ConversionJob& a, const ConversionJob& b);

}  // namespace lv
