#pragma once

#include <cstdint>
#include <string>

namespace lv {

// The application's option set. Field names are the names of the stored values; the
// defaults are those of a first start. Ranges are kept by the Options page, not here:
// values read from the store are used as they are.
struct ConversionSettings {
    int32_t SplitPPT = 0;        // 1: one movie per slide
    int32_t GenHTML = 1;         // 1: write an HTML page embedding the movie
    int32_t NoBrand = 0;         // carried into the job only
    int32_t NoPrint = 0;         // with a page: the movie is left out of printing
    int32_t OpenDest = 1;        // 1: open the output folder when all jobs are done
    std::string OutputDir;       // receives the movies, pages and per-job temporary folders
    int32_t ControlType = 1;     // 0 none, 1 invisible, 2 bar near the bottom edge, 3 bar always
    int32_t AutoplayMode = 0;    // 0 off, 1 loop for ever, 2 stop on the last slide
    int32_t KeepAnimations = 0;  // 1: use the animation-preserving engine
    int32_t BlankEnd = 0;        // 1: an empty frame after the last slide
    int32_t Width = 640;         // frame width in pixels, 16..2048
    int32_t Height = 480;        // frame height in pixels, 16..2048
    int32_t JpgQlt = 75;         // JPEG quality, 0..100
    int32_t BgColor = 0;         // background colour, 0x00BBGGRR (red in the low byte)
    int32_t PlayerPage = 0;      // 1: also write NAME.html, which plays the movie through Ruffle
    int32_t RestartAfter = 50;   // decks one office converts before a fresh one; 0: no limit
    // The deck's text on the player page, below the movie: 0 none, 1 visible, 2 folded
    // per slide (TranscriptStyle).
    int32_t Transcript = 2;
};

bool operator==(const ConversionSettings& a, const ConversionSettings& b);
inline bool operator!=(const ConversionSettings& a, const ConversionSettings& b) {
    return !(a == b);
}

// Bounds of the frame size and the JPEG quality, inclusive.
constexpr int32_t kMinFrameSize = 16;
constexpr int32_t kMaxFrameSize = 2048;
constexpr int32_t kMinJpegQuality = 0;
constexpr int32_t kMaxJpegQuality = 100;

}  // namespace lv
