#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ConversionSettings.h"

namespace lv {

// What the command line of lumivane-convert asks for. Each settings override is empty
// when its option was not given, so that the stored settings (or the defaults) hold.
struct ConvertOptions {
    std::vector<std::string> files;
    std::optional<std::string> outputDir;
    bool split = false;
    bool noHtml = false;
    std::optional<int32_t> navigation;  // ControlType
    std::optional<int32_t> autoplay;    // AutoplayMode
    std::optional<int32_t> width, height;
    std::optional<int32_t> quality;
    std::optional<int32_t> background;  // COLORREF 0x00BBGGRR
    bool keepAnimations = false;
    bool playerPage = false;            // PlayerPage
    std::optional<int32_t> transcript;  // Transcript (only with the player page)
    bool noPrint = false;               // NoPrint (only with a page)
    bool blankEnd = false;              // BlankEnd
    bool preview = false;               // serve the output folder and open the player page
    bool open = false;
    bool defaults = false;
    int jobs = 1;
    std::optional<int32_t> restartAfter;  // RestartAfter
    int64_t officeMemoryLimitMiB = 1536;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// Reads argv[1..]. On a usage error returns nullopt and sets `error` to one line naming
// the offending argument.
std::optional<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& args,
                                                  std::string& error);

// The settings a run uses: `base` (stored or default) with the options applied. The
// navigation style and autoplay exclude each other as on the Navigation page: choosing
// one resets the other. The converter opens the output folder only when asked (--open).
ConversionSettings ApplyConvertOptions(ConversionSettings base, const ConvertOptions& options);

// What the options ask that the settings `s` (after ApplyConvertOptions) cannot give, as
// a usage error line, or "" when nothing: --no-print without a page to print from,
// --transcript without the player page it goes on.
std::string ConvertSettingsConflict(const ConvertOptions& options, const ConversionSettings& s);

// What the settings `s` ask that does not apply to them, as a warning line, or "" when
// nothing: split output with the animation-preserving engine, which writes one movie.
std::string ConvertSettingsNote(const ConversionSettings& s);

// The --help text.
std::string ConvertUsage();

}  // namespace lv
