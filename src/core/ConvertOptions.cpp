/*
 * Holds the one table of command-line options shared by the converter and the conversion service,
 * plus the code that uses it. ParseConvertOptions walks the arguments, finds each option with
 * FindConvertOption and lets the option's store function check and keep its value, then runs the
 * cross-option checks. ApplyConvertOptions lays the given options over stored or default
 * ConversionSettings, and ConvertSettingsConflict and ConvertSettingsNote judge the result.
 * ConversionFields turns such settings back into the form fields a service takes.
 */
#include "core/ConvertOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace lv {
namespace {

// Upper bound for --jobs; the lower bound is 1.
constexpr int kMaxJobs = 64;
constexpr int kMaxRestartAfter = 1000000;
constexpr int kMaxOfficeMemoryMiB = 1048576;

// A whole decimal number within [lower, upper], nothing else.
std::optional<int32_t> ParseInteger(const std::string& text, int32_t lower, int32_t upper) {
    // Ten digits cover every int32_t bound, and longer text is refused before strtol. Only digits
    // pass, so a sign is refused ("-5", "+5") while leading zeros are kept: "007" gives 7.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    // The digit check guarantees strtol reads the whole text, so no end pointer is needed.
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < lower || value > upper)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// Returns the position of an exact, case-sensitive match in `names`: "autohide-bar" among none,
// click, autohide-bar, bar gives 2.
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
    if (text.size() != 6)
        return std::nullopt;
    for (char c : text) {
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            return std::nullopt;
    }
    // Six checked hex digits keep the value within 0xFFFFFF.
    unsigned long rgb = std::strtoul(text.c_str(), nullptr, 16);
    unsigned long red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return static_cast<int32_t>(red | (green << 8) | (blue << 16));
}

// Flags take no value, so this only sets the member and returns "" for success.
std::string StoreFlag(bool ConvertOptions::*field, ConvertOptions& options) {
    options.*field = true;
    return "";
}

// Each comma-separated item must be http or https with a non-empty host of letters, digits, dots,
// dashes, colons and brackets, so any path is refused. Because the loop runs while begin <= size,
// empty text or a trailing comma yields an empty item, which is refused. On a refused item the
// urls before it stay in `urls`.
std::string ParseServiceUrls(const std::string& text, std::vector<std::string>& urls) {
    urls.clear();
    for (size_t begin = 0; begin <= text.size();) {
        size_t end = text.find(',', begin);
        if (end == std::string::npos)
            end = text.size();
        std::string url = text.substr(begin, end - begin);
        begin = end + 1;
        if (!url.empty() && url.back() == '/')
            url.pop_back();
        const size_t scheme = url.find("://");
        const std::string name = scheme == std::string::npos ? "" : url.substr(0, scheme);
        const std::string host = scheme == std::string::npos ? "" : url.substr(scheme + 3);
        const bool allowed = host.find_first_not_of(
                                 "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                 "0123456789.-:[]") == std::string::npos;
        if ((name != "http" && name != "https") || host.empty() || host[0] == ':' || !allowed)
            return "use http://HOST:PORT, several separated by commas";
        urls.push_back(url);
    }
    return "";
}

// A captureless lambda, so it converts to the plain store function pointer that ConvertOptionSpec
// holds.
#define LV_FLAG(field) \
    [](const std::string&, ConvertOptions& o) { return StoreFlag(&ConvertOptions::field, o); }

// The fourth field marks the options that choose how a deck is converted; --output-dir, --preview,
// --jobs and the other run options carry false.
const std::vector<ConvertOptionSpec> kOptions = {
    {"--output-dir", nullptr, "a folder", false,
     [](const std::string& value, ConvertOptions& o) -> std::string {
         // An empty folder name, e.g. from "--output-dir=", is refused.
         if (value.empty())
             return "a folder is needed";
         o.outputDir = value;
         return "";
     }},
    {"--split", nullptr, nullptr, true, LV_FLAG(split)},
    {"--no-html", nullptr, nullptr, true, LV_FLAG(noHtml)},
    {"--navigation", nullptr, "none, click, autohide-bar or bar", true,
     [](const std::string& value, ConvertOptions& o) -> std::string {
         o.navigation = ParseChoice(value, {"none", "click", "autohide-bar", "bar"});
         return o.navigation ? "" : "use none, click, autohide-bar or bar";
     }},
    {"--autoplay", nullptr, "off, loop or once", true,
     [](const std::string& value, ConvertOptions& o) -> std::string {
         o.autoplay = ParseChoice(value, {"off", "loop", "once"});
         return o.autoplay ? "" : "use off, loop or once";
     }},
    {"--size", nullptr, "WIDTHxHEIGHT", true,
     [](const std::string& value, ConvertOptions& o) -> std::string {
         // The first x or X splits the sides: "640x480" gives 640 and 480, while "640x" leaves the
         // height empty and is refused.
         size_t x = value.find_first_of("xX");
         if (x == std::string::npos)
             return "use WIDTHxHEIGHT, e.g. 640x480";
         o.width = ParseInteger(value.substr(0, x), kMinFrameSize, kMaxFrameSize);
         o.height = ParseInteger(value.substr(x + 1), kMinFrameSize, kMaxFrameSize);
         return o.width && o.height ? "" : "each side must be 16..2048";
     }},
    {"--quality", nullptr, "a number 0..100", true,
     [](const std::string& value, ConvertOptions& o) -> std::string {
         o.quality = ParseInteger(value, kMinJpegQuality, kMaxJpegQuality);
         return o.quality ? "" : "use a number 0..100";
     }},
    {"--background", nullptr, "a colour RRGGBB", true,
     [](const std::string& value, ConvertOptions& o) -> std::string {
         o.background = ParseColour(value);
         return o.background ? "" : "use six hexadecimal digits RRGGBB";
     }},
    {"--keep-animations", nullptr, nullptr, true, LV_FLAG(keepAnimations)},
    {"--player-page", nullptr, nullptr, true, LV_FLAG(playerPage)},
    {"--transcript", nullptr, "none, visible or collapsed", true,
     [](const std::string& value, ConvertOptions& o) -> std::string {
         o.transcript = ParseChoice(value, {"none", "visible", "collapsed"});
         return o.transcript ? "" : "use none, visible or collapsed";
     }},
    {"--no-print", nullptr, nullptr, true, LV_FLAG(noPrint)},
    {"--blank-end", nullptr, nullptr, true, LV_FLAG(blankEnd)},
    {"--preview", nullptr, nullptr, false, LV_FLAG(preview)},
    {"--open", nullptr, nullptr, false, LV_FLAG(open)},
    {"--defaults", nullptr, nullptr, false, LV_FLAG(defaults)},
    {"--jobs", "-j", "a number", false,
     [](const std::string& value, ConvertOptions& o) -> std::string {
         // Refused values leave `jobs` at its default of 1, though the parse fails anyway.
         std::optional<int32_t> jobs = ParseInteger(value, 1, kMaxJobs);
         if (!jobs)
             return "use a number 1.." + std::to_string(kMaxJobs);
         o.jobs = *jobs;
         return "";
     }},
    {"--server", nullptr, "URL[,URL...]", false,
     [](const std::string& value, ConvertOptions& o) -> std::string {
         return ParseServiceUrls(value, o.servers);
     }},
    {"--restart-after", nullptr, "a number", false,
     [](const std::string& value, ConvertOptions& o) -> std::string {
         // An optional holding 0 still counts as given, so "0", meaning never restart, is
         // accepted.
         o.restartAfter = ParseInteger(value, 0, kMaxRestartAfter);
         return o.restartAfter
                    ? ""
                    : "use a number 0.." + std::to_string(kMaxRestartAfter) + " (0: never)";
     }},
    {"--office-memory-limit", nullptr, "a size in MiB", false,
     [](const std::string& value, ConvertOptions& o) -> std::string {
         // 0 is accepted and means no limit.
         std::optional<int32_t> limit = ParseInteger(value, 0, kMaxOfficeMemoryMiB);
         if (!limit)
             return "use a number of MiB 0.." + std::to_string(kMaxOfficeMemoryMiB) +
                    " (0: no limit)";
         o.officeMemoryLimitMiB = *limit;
         return "";
     }},
    {"--quiet", "-q", nullptr, false, LV_FLAG(quiet)},
    {"--help", "-h", nullptr, false, LV_FLAG(help)},
    {"--version", nullptr, nullptr, false, LV_FLAG(version)},
};

#undef LV_FLAG

}  // namespace

const std::vector<ConvertOptionSpec>& ConvertOptionTable() {
    return kOptions;
}

// A linear search over the table; options without a short name carry nullptr, which the check
// skips.
const ConvertOptionSpec* FindConvertOption(const std::string& name) {
    for (const ConvertOptionSpec& option : kOptions) {
        if (name == option.name || (option.shortName && name == option.shortName))
            return &option;
    }
    return nullptr;
}

std::string InvalidValueMessage(const ConvertOptionSpec& option, const std::string& value,
                                const std::string& why) {
    return "invalid value '" + value + "' for " + option.name + ": " + why;
}

std::string CheckConvertOptions(const ConvertOptions& options) {
    // An option not given counts as 0 (none or off), so "--navigation click --autoplay off" passes
    // while "--navigation click --autoplay loop" is refused.
    if (options.navigation.value_or(0) != 0 && options.autoplay.value_or(0) != 0) {
        return "--navigation and --autoplay exclude each other: a movie either plays by "
               "itself or is navigated";
    }
    // --preview counts as a page here because ApplyConvertOptions turns it into the player page.
    if (options.noPrint && options.noHtml && !options.playerPage && !options.preview)
        return "--no-print needs a page: not with --no-html unless --player-page is given";
    return "";
}

std::optional<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& args,
                                                  std::string& error) {
    ConvertOptions options;
    bool onlyFiles = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Non-option arguments, "-" alone, empty arguments and everything after "--" are taken as
        // files.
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
        // The "=" form is split only for long names: "-j=4" is looked up whole and reported as
        // unknown.
        if (size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const ConvertOptionSpec* option = FindConvertOption(name);
        if (!option) {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (!option->needs && inlineValue) {
            error = name + " takes no value";
            return std::nullopt;
        }
        if (option->needs && !inlineValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs " + option->needs;
                return std::nullopt;
            }
            // The next argument is taken even when it begins with '-': "--quality -5" stores "-5",
            // which ParseInteger refuses.
            value = args[++i];
        }
        if (std::string why = option->store(value, options); !why.empty()) {
            // Unlike InvalidValueMessage, this names the option as typed, e.g. "-j" rather than
            // "--jobs".
            error = "invalid value '" + value + "' for " + name + ": " + why;
            return std::nullopt;
        }
    }
    // --help and --version skip the cross checks and the need for a file.
    if (options.help || options.version)
        return options;
    // The assignment also clears `error` when the options agree.
    if (error = CheckConvertOptions(options); !error.empty())
        return std::nullopt;
    // --preview alone shows what the output folder already holds.
    if (options.files.empty() && !options.preview) {
        error = "no presentation given";
        return std::nullopt;
    }
    return options;
}

ConversionSettings ApplyConvertOptions(ConversionSettings s, const ConvertOptions& options) {
    if (options.outputDir)
        s.OutputDir = *options.outputDir;
    if (options.split)
        s.SplitPPT = 1;
    if (options.noHtml)
        s.GenHTML = 0;
    // A navigation other than none resets autoplay: with a stored autoplay of 1 (loop),
    // "--navigation bar" gives ControlType 3 and AutoplayMode 0, while "--navigation none" keeps
    // the stored autoplay.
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
    // --preview implies the player page, which it then opens.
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
    // Always overwritten, so a stored setting never opens the folder; only --open does.
    s.OpenDest = options.open ? 1 : 0;
    return s;
}

std::string ConvertSettingsConflict(const ConvertOptions& options, const ConversionSettings& s) {
    // Judged after applying, so stored settings that already write a page satisfy --no-print.
    if (options.noPrint && !s.GenHTML && !s.PlayerPage)
        return "--no-print needs a page: the stored settings write none, so give --player-page";
    if (options.transcript && !s.PlayerPage)
        return "--transcript goes on the player page: give --player-page";
    return "";
}

std::string ConvertSettingsNote(const ConversionSettings& s) {
    if (s.KeepAnimations && s.SplitPPT)
        return "split output does not apply when keeping animations: each deck gives one movie";
    return "";
}

std::vector<std::pair<std::string, std::string>> ConversionFields(const ConversionSettings& s,
                                                                  std::string& error) {
    static const char* const kNavigation[] = {"none", "click", "autohide-bar", "bar"};
    static const char* const kAutoplay[] = {"off", "loop", "once"};
    static const char* const kTranscript[] = {"none", "visible", "collapsed"};
    std::vector<std::pair<std::string, std::string>> fields;
    error.clear();
    const auto flag = [&fields](const char* name, bool on) {
        fields.emplace_back(name, on ? "true" : "false");
    };
    // The ranges are checked before they index the name tables below; both modes set at once
    // cannot be sent, since only one of the two fields is written.
    if (s.ControlType < 0 || s.ControlType > 3 || s.AutoplayMode < 0 || s.AutoplayMode > 2 ||
        (s.ControlType != 0 && s.AutoplayMode != 0)) {
        error =
            "the stored navigation style and autoplay cannot be asked of a service "
            "together; give --navigation or --autoplay";
        return {};
    }
    flag("split", s.SplitPPT != 0);
    flag("no-html", s.GenHTML == 0);
    // Exactly one of autoplay or navigation goes out, whichever is active.
    if (s.AutoplayMode != 0)
        fields.emplace_back("autoplay", kAutoplay[s.AutoplayMode]);
    else
        fields.emplace_back("navigation", kNavigation[s.ControlType]);
    fields.emplace_back("size", std::to_string(s.Width) + "x" + std::to_string(s.Height));
    fields.emplace_back("quality", std::to_string(s.JpgQlt));
    // Each byte prints as two digits, so six characters plus the terminator fit; 0x000080FF prints
    // as "FF8000", reversing ParseColour.
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02X%02X%02X", s.BgColor & 0xFF, (s.BgColor >> 8) & 0xFF,
                  (s.BgColor >> 16) & 0xFF);
    fields.emplace_back("background", colour);
    flag("keep-animations", s.KeepAnimations != 0);
    flag("player-page", s.PlayerPage != 0);
    // The transcript goes on the player page only: without it a service refuses it.
    if (s.PlayerPage != 0 && s.Transcript >= 0 && s.Transcript <= 2)
        fields.emplace_back("transcript", kTranscript[s.Transcript]);
    // Without a page the setting changes nothing, and a service refuses it.
    flag("no-print", s.NoPrint != 0 && (s.GenHTML != 0 || s.PlayerPage != 0));
    flag("blank-end", s.BlankEnd != 0);
    return fields;
}

// The option list and its stated defaults are written here by hand, apart from kOptions, so a
// change to the table needs a matching change in this text.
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
           "      --server URL[,URL...]\n"
           "                         convert through the conversion services at URL\n"
           "                         (lumivane-serve, http://HOST:PORT) instead of here:\n"
           "                         the same files, names and exit status; --jobs N\n"
           "                         requests at a time, spread over the URLs; a busy or\n"
           "                         lost service is tried again on the next URL\n"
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
