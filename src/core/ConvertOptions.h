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
    // Conversion services ("http://HOST:PORT") that convert the decks instead of this
    // machine's office; empty: convert here.
    std::vector<std::string> servers;
    std::optional<int32_t> restartAfter;  // RestartAfter
    int64_t officeMemoryLimitMiB = 1536;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// One option of the converter's command line, in the one table that both the converter
// and the conversion service read, so that both take the same values with the same
// checks and messages.
struct ConvertOptionSpec {
    const char* name;       // "--quality"
    const char* shortName;  // "-j", or nullptr
    const char* needs;      // what its value is ("a number 0..100"); nullptr: a flag
    // Whether it chooses how a deck is converted: the service takes exactly these as
    // form fields; the others (--output-dir, --jobs, --preview, ...) concern one run.
    bool conversion;
    // Stores `value` (ignored for a flag) into `options`. Returns "" or why the value is
    // wrong ("use a number 0..100"), which follows "invalid value 'V' for NAME: ".
    std::string (*store)(const std::string& value, ConvertOptions& options);
};

// Every option, in the order of the --help text.
const std::vector<ConvertOptionSpec>& ConvertOptionTable();
// The option named `name` ("--split", or a short name such as "-j"), or nullptr.
const ConvertOptionSpec* FindConvertOption(const std::string& name);
// "invalid value 'V' for NAME: WHY", the message for a value the option refuses.
std::string InvalidValueMessage(const ConvertOptionSpec& option, const std::string& value,
                                const std::string& why);
// The checks across options that both programs make (navigation against autoplay,
// --no-print without a page), as one usage error line, or "" when the options agree.
std::string CheckConvertOptions(const ConvertOptions& options);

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

// The conversion options that make a conversion service convert as the settings `s`
// (after ApplyConvertOptions) ask, as form fields named like the options without their
// dashes, each with its value ("" for a flag that is set); every field is given, so
// that the service's defaults never decide. "" in `error`, or why the settings cannot be
// asked of a service (a navigation style together with autoplay).
std::vector<std::pair<std::string, std::string>> ConversionFields(const ConversionSettings& s,
                                                                  std::string& error);

// Reads "URL[,URL...]", each "http://HOST[:PORT]" or "https://HOST[:PORT]" with no path
// ("/" at the end allowed, dropped); "" or why not.
std::string ParseServiceUrls(const std::string& text, std::vector<std::string>& urls);

// The --help text.
std::string ConvertUsage();

}  // namespace lv
