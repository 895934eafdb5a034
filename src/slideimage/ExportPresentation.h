#pragma once

#include <string>
#include <vector>

#include "office/Application.h"
#include "slideimage/ExportSession.h"

namespace lv {

// Opens `sourcePath` in a new office instance, hands it to `session.readDeck` when set,
// reads the slides' advance times when `readTimings` is set, saves every slide into `tempFolder`
// (created if missing), ends the office, and fills `session` with the slide files in slide order
// (and the timings). With a frame in `session.frame` the office draws each slide as a PNG picture
// of the frame size plus one pixel on every side (SlideN.png), and `session.encoding` encodes each
// picture while the next is drawn; otherwise each slide becomes a single-page PDF. Returns false
// after reporting a failure (the office could not be started; no slide file was found). Any other
// failure of the office is an office::AutomationError, thrown after the office has been ended.
bool ExportPresentation(const std::string& sourcePath, bool readTimings,
                        const std::string& tempFolder, ExportSession& session);
// The same with the office made by `startApplication` (tests pass a fake).
bool ExportPresentation(const std::string& sourcePath, bool readTimings,
                        const std::string& tempFolder, ExportSession& session,
                        const office::ApplicationFactory& startApplication);

// The slide number in an exported file's name: the run of decimal digits just before
// its four-character extension ("Slide12.pdf" gives 12; no digits give 0).
long SlideFileNumber(const std::string& fileName);

// The files of `folder` whose names end in ".pdf" (any case), sorted by slide number
// with a stable exchange sort; full paths.
std::vector<std::string> ListSlideFiles(const std::string& folder);

// Sorts file names by SlideFileNumber, ascending; equal numbers keep their order.
void SortBySlideNumber(std::vector<std::string>& fileNames);

}  // namespace lv
