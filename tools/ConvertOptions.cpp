/*
 * Turns the arguments of lumivane-convert into ConvertOptions and those into ConversionSettings.
 * ParseConvertOptions walks the arguments once, checking each value with the small parsers below,
 * then rejects combinations that cannot work together. ApplyConvertOptions lays the given options
 * over stored or default settings, and ConvertSettingsConflict and ConvertSettingsNote look at
 * that merged result, because a stored setting can make an option impossible or pointless.
 * ConvertUsage holds the matching help text.
 */
#include "ConvertOptions.h"

#include <cerrno>
#include <cstdlib>

namespace lv {
namespace {

// Upper bounds of --jobs, --restart-after and --office-memory-limit; each also appears in that
// option's error message.
constexpr int kMaxJobs = 64;
constexpr int kMaxRestartAfter = 1000000;
constexpr int kMaxOfficeMemoryMiB = 1048576;

// A whole decimal number within [lower, upper], nothing else.
std::optional<int32_t> ParseInteger(const std::string& text, int32_t lower, int32_t upper) {
    // Only plain digits pass, so a sign, a space or a hexadecimal prefix is refused, while leading
    // zeros are accepted ("007" gives 7). At most ten digits are read; a number too big for long
    // is clamped by strtol to LONG_MAX, which is still above any int32_t upper bound, so the range
    // test rejects it.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < lower || value > upper)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// Returns the position of `text` in `names`, counting from 0, so the order of the list fixes the
// stored number: for --navigation, "autohide-bar" gives 2. Matching is exact and case-sensitive;
// no match gives nullopt.
std::optional<int32_t> ParseChoice(const std::string& text,
                                   std::initializer_list<const char*> names) {
    int32_t index = 0;
    for (const char* name : names) {
        if (text == name)
            return index;
        ++index;
    }
    return std::nullopt;
}

// "RRGGBB" (an optional leading "#" allowed) to the COLORREF 0x00BBGGRR.
std::optional<int32_t> ParseColour(std::string text) {
    if (!text.empty() && text[0] == '#')
        text.erase(0, 1);
    // Exactly six digits must remain, so "FFF" or "#FF80001" is refused.
    if (text.size() != 6)
        return std::nullopt;
    for (char c : text) {
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            return std::nullopt;
    }
    unsigned long rgb = std::strtoul(text.c_str(), nullptr, 16);
    // For "#FF8000": red 0xFF, green 0x80, blue 0x00, so the result is 0x000080FF; each part is at
    // most 0xFF, so the top byte is 0 and the value fits int32_t.
    unsigned long red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return static_cast<int32_t>(red | (green << 8) | (blue << 16));
}

}  // namespace

// Each argument is a file, the "--" separator or an option, and options are handled in the order
// given, so a repeated valued option keeps its last value. Checks that need the whole command line
// come after the loop.
std::optional<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& args,
                                                  std::string& error) {
    ConvertOptions options;
    bool onlyFiles = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // An empty argument and a lone "-" count as files, as does everything after "--".
        if (onlyFiles || arg.empty() || arg[0] != '-' || arg == "-") {
            options.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyFiles = true;
            continue;
        }
        // "--name=value" and "--name value" both work.
        std::string name = arg, value;
        bool inlineValue = false;
        // Only arguments starting with "--" are split at "=", so "-j=4" stays whole and is
        // reported as an unknown option.
        if (size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        // Uses the inline value if there was one, else consumes the next argument as it stands,
        // even one that begins with "-"; at the end of the list it sets the error instead.
        auto takesValue = [&](const char* what) -> bool {
            if (inlineValue)
                return true;
            if (i + 1 >= args.size()) {
                error = name + " needs " + what;
                return false;
            }
            value = args[++i];
            return true;
        };
        // Its return type is std::nullopt_t, so `return bad(...)` ends the parse with a message
        // quoting the offending value.
        auto bad = [&](const std::string& why) {
            error = "invalid value '" + value + "' for " + name + ": " + why;
            return std::nullopt;
        };
        // A flag given twice just stays true; "--split=yes" is refused.
        auto flag = [&](bool& field) {
            if (inlineValue) {
                error = name + " takes no value";
                return false;
            }
            field = true;
            return true;
        };

        if (name == "--output-dir") {
            if (!takesValue("a folder"))
                return std::nullopt;
            // An empty folder can still arrive as "--output-dir=" or as an empty next argument.
            if (value.empty())
                return bad("a folder is needed");
            options.outputDir = value;
        } else if (name == "--split") {
            if (!flag(options.split))
                return std::nullopt;
        } else if (name == "--no-html") {
            if (!flag(options.noHtml))
                return std::nullopt;
        } else if (name == "--navigation") {
            if (!takesValue("none, click, autohide-bar or bar"))
                return std::nullopt;
            options.navigation = ParseChoice(value, {"none", "click", "autohide-bar", "bar"});
            if (!options.navigation)
                return bad("use none, click, autohide-bar or bar");
        } else if (name == "--autoplay") {
            if (!takesValue("off, loop or once"))
                return std::nullopt;
            options.autoplay = ParseChoice(value, {"off", "loop", "once"});
            if (!options.autoplay)
                return bad("use off, loop or once");
        } else if (name == "--size") {
            if (!takesValue("WIDTHxHEIGHT"))
                return std::nullopt;
            // The first x or X splits the value: "640x480" gives 640 and 480, while "640x" leaves
            // an empty height that ParseInteger refuses.
            size_t x = value.find_first_of("xX");
            if (x == std::string::npos)
                return bad("use WIDTHxHEIGHT, e.g. 640x480");
            options.width = ParseInteger(value.substr(0, x), kMinFrameSize, kMaxFrameSize);
            options.height = ParseInteger(value.substr(x + 1), kMinFrameSize, kMaxFrameSize);
            if (!options.width || !options.height)
                return bad("each side must be 16..2048");
        } else if (name == "--quality") {
            if (!takesValue("a number 0..100"))
                return std::nullopt;
            options.quality = ParseInteger(value, kMinJpegQuality, kMaxJpegQuality);
            if (!options.quality)
                return bad("use a number 0..100");
        } else if (name == "--background") {
            if (!takesValue("a colour RRGGBB"))
                return std::nullopt;
            options.background = ParseColour(value);
            if (!options.background)
                return bad("use six hexadecimal digits RRGGBB");
        } else if (name == "--keep-animations") {
            if (!flag(options.keepAnimations))
                return std::nullopt;
        } else if (name == "--player-page") {
            if (!flag(options.playerPage))
                return std::nullopt;
        } else if (name == "--transcript") {
            if (!takesValue("none, visible or collapsed"))
                return std::nullopt;
            options.transcript = ParseChoice(value, {"none", "visible", "collapsed"});
            if (!options.transcript)
                return bad("use none, visible or collapsed");
        } else if (name == "--no-print") {
            if (!flag(options.noPrint))
                return std::nullopt;
        } else if (name == "--blank-end") {
            if (!flag(options.blankEnd))
                return std::nullopt;
        } else if (name == "--preview") {
            if (!flag(options.preview))
                return std::nullopt;
        } else if (name == "--open") {
            if (!flag(options.open))
                return std::nullopt;
        } else if (name == "--defaults") {
            if (!flag(options.defaults))
                return std::nullopt;
        } else if (name == "--jobs" || name == "-j") {
            if (!takesValue("a number"))
                return std::nullopt;
            std::optional<int32_t> jobs = ParseInteger(value, 1, kMaxJobs);
            if (!jobs)
                return bad("use a number 1.." + std::to_string(kMaxJobs));
            options.jobs = *jobs;
        } else if (name == "--restart-after") {
            if (!takesValue("a number"))
                return std::nullopt;
            // 0 is kept as a present value meaning never, and ApplyConvertOptions still applies it
            // because it tests presence, not the number.
            options.restartAfter = ParseInteger(value, 0, kMaxRestartAfter);
            if (!options.restartAfter)
                return bad("use a number 0.." + std::to_string(kMaxRestartAfter) + " (0: never)");
        } else if (name == "--office-memory-limit") {
            if (!takesValue("a size in MiB"))
                return std::nullopt;
            // Parsed as int32_t but stored in an int64_t field; the default 1536 stays when the
            // option is absent.
            std::optional<int32_t> limit = ParseInteger(value, 0, kMaxOfficeMemoryMiB);
            if (!limit)
                return bad("use a number of MiB 0.." + std::to_string(kMaxOfficeMemoryMiB) +
                           " (0: no limit)");
            options.officeMemoryLimitMiB = *limit;
        } else if (name == "--quiet" || name == "-q") {
            if (!flag(options.quiet))
                return std::nullopt;
        } else if (name == "--help" || name == "-h") {
            if (!flag(options.help))
                return std::nullopt;
        } else if (name == "--version") {
            if (!flag(options.version))
                return std::nullopt;
        } else {
            error = "unknown option " + name;
            return std::nullopt;
        }
    }
    // Help and version skip every check below, including the need for a file.
    if (options.help || options.version)
        return options;
    // An absent option counts as 0 (none or off), so "--navigation none --autoplay loop" passes
    // and only two non-zero choices clash.
    if (options.navigation.value_or(0) != 0 && options.autoplay.value_or(0) != 0) {
        error =
            "--navigation and --autoplay exclude each other: a movie either plays by "
            "itself or is navigated";
        return std::nullopt;
    }
    // --preview counts as a page because ApplyConvertOptions turns it into PlayerPage; whether the
    // stored settings give a page is checked later by ConvertSettingsConflict.
    if (options.noPrint && options.noHtml && !options.playerPage && !options.preview) {
        error = "--no-print needs a page: not with --no-html unless --player-page is given";
        return std::nullopt;
    }
    // --preview alone shows what the output folder already holds.
    if (options.files.empty() && !options.preview) {
        error = "no presentation given";
        return std::nullopt;
    }
    return options;
}

// Works on its own copy of `base` and returns it. The boolean options only switch a setting on
// (or, for --no-html, off), so they cannot undo a stored value the other way; the optional fields
// apply whenever present, even at 0. Jobs, quiet, defaults and the memory limit are not read here.
ConversionSettings ApplyConvertOptions(ConversionSettings s, const ConvertOptions& options) {
    if (options.outputDir)
        s.OutputDir = *options.outputDir;
    if (options.split)
        s.SplitPPT = 1;
    if (options.noHtml)
        s.GenHTML = 0;
    // Navigation is applied before autoplay: with "--navigation none --autoplay loop" the second
    // block sets ControlType back to 0, and a non-zero navigation clears an autoplay stored in
    // `base`.
    if (options.navigation) {
        s.ControlType = *options.navigation;
        if (s.ControlType != 0)
            s.AutoplayMode = 0;
    }
    if (options.autoplay) {
        s.AutoplayMode = *options.autoplay;
        if (s.AutoplayMode != 0)
            s.ControlType = 0;
    }
    if (options.width)
        s.Width = *options.width;
    if (options.height)
        s.Height = *options.height;
    if (options.quality)
        s.JpgQlt = *options.quality;
    if (options.background)
        s.BgColor = *options.background;
    if (options.keepAnimations)
        s.KeepAnimations = 1;
    if (options.playerPage || options.preview)
        s.PlayerPage = 1;
    if (options.transcript)
        s.Transcript = *options.transcript;
    if (options.noPrint)
        s.NoPrint = 1;
    if (options.blankEnd)
        s.BlankEnd = 1;
    if (options.restartAfter)
        s.RestartAfter = *options.restartAfter;
    // Set both ways, so a stored OpenDest is replaced by the --open choice every time.
    s.OpenDest = options.open ? 1 : 0;
    return s;
}

std::string ConvertSettingsConflict(const ConvertOptions& options, const ConversionSettings& s) {
    // Checked on the merged settings, since GenHTML and PlayerPage may come from the stored
    // settings rather than the command line.
    if (options.noPrint && !s.GenHTML && !s.PlayerPage)
        return "--no-print needs a page: the stored settings write none, so give --player-page";
    if (options.transcript && !s.PlayerPage)
        return "--transcript goes on the player page: give --player-page";
    return "";
}

// Looks only at the settings, so it also warns when both values were stored and no option asked
// for them.
std::string ConvertSettingsNote(const ConversionSettings& s) {
    if (s.KeepAnimations && s.SplitPPT)
        return "split output does not apply when keeping animations: each deck gives one movie";
    return "";
}

// The defaults printed for --jobs and --office-memory-limit match the initialisers in
// ConvertOptions, and the options listed are the ones ParseConvertOptions accepts.
std::string ConvertUsage() {
    return "Usage: lumivane-convert [options] FILE...\n"
           "  or:  lumivane-convert --preview [--output-dir DIR]\n"
           "Converts presentations (.ppt, .pps, .pptx, .ppsx, .pptm, .odp) into SWF movies\n"
           "and HTML pages, with the program's stored settings unless options say otherwise.\n"
           "\n"
           "Options:\n"
           "  --output-dir DIR       write into DIR, made with any missing parent folders\n"
           "  --split                one movie per slide: NAME_0001.swf, NAME_0002.swf, ...\n"
           "  --no-html              no HTML page\n"
           "  --navigation STYLE     none, click (keys and click anywhere), autohide-bar\n"
           "                         (bar near the bottom edge) or bar (always shown)\n"
           "  --autoplay MODE        off, loop or once: play by the slides' advance times\n"
           "                         (not together with a navigation other than none)\n"
           "  --size WxH             frame size in pixels, 16..2048 each (default 640x480)\n"
           "  --quality N            JPEG quality 0..100 (default 75)\n"
           "  --background RRGGBB    background colour (default 000000)\n"
           "  --keep-animations      one movie with the deck's shapes, text, builds, slide\n"
           "                         transitions and sounds (--split, --navigation,\n"
           "                         --autoplay, --quality and --background do not apply)\n"
           "  --player-page          also write NAME.html, a page that plays the movie in\n"
           "                         current browsers through Ruffle (copied to ruffle/)\n"
           "  --transcript STYLE     the deck's text below the movie on the player page:\n"
           "                         none, visible or collapsed (default: a folded part\n"
           "                         per slide)\n"
           "  --no-print             the pages leave the movie out of printing, and the\n"
           "                         movie asks players not to print it (needs a page)\n"
           "  --blank-end            end the movie with an empty frame after the last slide\n"
           "  --preview              serve the output folder on 127.0.0.1 and open the\n"
           "                         player page in the browser until Ctrl-C (implies\n"
           "                         --player-page; without FILE, show the folder as it is)\n"
           "  --open                 open the output folder when done\n"
           "  --defaults             ignore the stored settings\n"
           "  -j, --jobs N           convert N decks at once (default 1), each job with an\n"
           "                         office kept running from one deck to the next\n"
           "      --restart-after N  start a fresh office after N decks (default 50,\n"
           "                         0: never); it is also replaced after a deck that\n"
           "                         failed\n"
           "      --office-memory-limit MIB\n"
           "                         replace an office whose memory passes MIB after its\n"
           "                         deck (default 1536, 0: no limit)\n"
           "  -q, --quiet            print errors only\n"
           "  -h, --help             show this text\n"
           "      --version          show the version\n"
           "\n"
           "Exit status: 0 every deck converted, 1 some deck failed, 2 bad usage,\n"
           "130 interrupted (Ctrl-C).\n";
}

}  // namespace lv
