/*
 * Reads lumivane-serve's arguments one at a time, each option as "--name value" or "--name=value",
 * checks every number against its range and the listen address and instance name against their
 * forms, and stops at the first error with a one-line message. Defaults come from ServiceOptions;
 * workers and queue are worked out only after every argument is read, since the queue's default
 * depends on the workers. InstanceName and ServiceUsage stand apart: one cleans up a name for job
 * IDs, the other is the help text.
 */
#include "service/ServiceOptions.h"

#include <unistd.h>

#include <cctype>
#include <thread>

namespace lv {
namespace {

// A whole decimal number within [lower, upper], nothing else.
std::optional<int64_t> ParseNumber(const std::string& text, int64_t lower, int64_t upper) {
    // At most twelve digits, so the value stays below 10^12 and the loop cannot overflow; a sign
    // or a space is refused.
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // The range is checked after parsing: "0" for --workers is a whole number but below 1, so it
    // fails.
    if (value < lower || value > upper)
        return std::nullopt;
    return value;
}

// "ADDRESS:PORT" (an IPv6 address in brackets) into host and port.
bool ParseListen(const std::string& text, std::string& host, int& port) {
    // The last colon splits host from port, so "[::1]:8080" gives "[::1]" and 8080, and the
    // brackets are then removed; ":8080" with no host is refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    std::string address = text.substr(0, colon);
    if (address.size() > 2 && address.front() == '[' && address.back() == ']')
        address = address.substr(1, address.size() - 2);
    std::optional<int64_t> number = ParseNumber(text.substr(colon + 1), 1, 65535);
    // Ports outside 1..65535, and addresses with a space or a slash, are refused; the address is
    // otherwise not checked here.
    if (!number || address.find_first_of(" /") != std::string::npos)
        return false;
    host = address;
    port = static_cast<int>(*number);
    return true;
}

// An option's name, its range and the hint shown when its value is out of range.
struct NumberOption {
    const char* name;
    int64_t lower, upper;
    const char* hint;
};

}  // namespace

std::optional<ServiceOptions> ParseServiceOptions(const std::vector<std::string>& args,
                                                  std::string& error) {
    ServiceOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Only arguments starting with "--" are split at the first "=": "--queue=8" gives name
        // "--queue" and value "8", while "-h=1" stays whole and is an unknown option.
        if (size_t eq = name.find('='); eq != std::string::npos && name.rfind("--", 0) == 0) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        // A flag refuses an inline value: "--help=yes" is an error.
        auto flag = [&](bool& field) {
            if (inlineValue) {
                error = name + " takes no value";
                return false;
            }
            field = true;
            return true;
        };
        // Without an inline value the next argument is the value, even one starting with "-", and
        // i moves past it so it is not read again as an option.
        auto takeValue = [&](const char* what) {
            if (inlineValue)
                return true;
            if (i + 1 >= args.size()) {
                error = name + " needs " + what;
                return false;
            }
            value = args[++i];
            return true;
        };
        // The parsed int64_t is cast to the field's own type; every range's upper bound fits an
        // int, so nothing is lost.
        auto number = [&](const NumberOption& option, auto& field) {
            if (!takeValue("a number"))
                return false;
            std::optional<int64_t> parsed = ParseNumber(value, option.lower, option.upper);
            if (!parsed) {
                error = "invalid value '" + value + "' for " + name + ": use " + option.hint;
                return false;
            }
            field = static_cast<std::decay_t<decltype(field)>>(*parsed);
            return true;
        };
        bool ok = true;
        if (name == "--listen") {
            ok = takeValue("ADDRESS:PORT");
            if (ok && !ParseListen(value, options.host, options.port)) {
                error = "invalid value '" + value +
                        "' for --listen: use ADDRESS:PORT, e.g. 127.0.0.1:8080";
                ok = false;
            }
        } else if (name == "--workers") {
            ok = number({"--workers", 1, 64, "a number 1..64"}, options.workers);
        } else if (name == "--queue") {
            // Unlike --workers, 0 is accepted here.
            ok = number({"--queue", 0, 10000, "a number 0..10000"}, options.queue);
        } else if (name == "--timeout") {
            ok = number({"--timeout", 1, 86400, "a number of seconds 1..86400"},
                        options.timeoutSeconds);
        } else if (name == "--max-upload-mb") {
            ok = number({"--max-upload-mb", 1, 4095, "a number of MiB 1..4095"},
                        options.maxUploadMiB);
        } else if (name == "--token-file") {
            ok = takeValue("a file");
            if (ok)
                options.tokenFile = value;
        } else if (name == "--grace") {
            ok =
                number({"--grace", 0, 86400, "a number of seconds 0..86400"}, options.graceSeconds);
        } else if (name == "--restart-after") {
            // 0 is in range; the help text gives it as never.
            ok = number({"--restart-after", 0, 1000000, "a number 0..1000000 (0: never)"},
                        options.restartAfter);
        } else if (name == "--office-memory-limit") {
            ok = number(
                {"--office-memory-limit", 0, 1048576, "a number of MiB 0..1048576 (0: no limit)"},
                options.officeMemoryLimitMiB);
        } else if (name == "--keep-results") {
            ok = number({"--keep-results", 1, 2592000, "a number of seconds 1..2592000"},
                        options.keepResultsSeconds);
        } else if (name == "--instance") {
            ok = takeValue("a name");
            // An instance name must be 1 to 63 ASCII letters, digits or '-': "web-1" passes, while
            // "web_1" and an empty value fail.
            if (ok &&
                (value.empty() || value.size() > 63 ||
                 value.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                         "0123456789-") != std::string::npos)) {
                error = "invalid value '" + value +
                        "' for --instance: use 1 to 63 letters, digits and '-'";
                ok = false;
            }
            if (ok)
                options.instance = value;
        } else if (name == "--help" || name == "-h") {
            ok = flag(options.help);
        } else if (name == "--version") {
            ok = flag(options.version);
        } else {
            // Anything starting with "-" that matched no option is an unknown option; anything
            // else, such as a stray file name, is an unexpected argument.
            error = (name.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + name;
            ok = false;
        }
        if (!ok)
            return std::nullopt;
    }
    // workers is 0 only when --workers was not given, as its range starts at 1;
    // hardware_concurrency may return 0, hence at least 1.
    if (options.workers == 0)
        options.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // queue is negative only when not given, and its default uses the workers just settled: 8
    // workers give a queue of 32.
    if (options.queue < 0)
        options.queue = 4 * options.workers;
    return options;
}

std::string InstanceName(const std::string& given) {
    std::string name = given;
    if (name.empty()) {
        // The buffer starts zeroed and gethostname may write one byte less, so the name always
        // ends with a null even when truncated.
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) == 0)
            name = host;
    }
    // Only ASCII letters, digits and '-' are kept: "my.host.example" becomes "myhostexample".
    std::string kept;
    for (char c : name) {
        // The check against 0x80 keeps only ASCII, whatever the locale lets isalnum accept.
        if ((std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) ||
            c == '-')
            kept += c;
    }
    // At most 63 characters are kept, counted after filtering.
    kept = kept.substr(0, 63);
    // Falls back to "lumivane" when nothing was given, the host name could not be read, or every
    // character was left out.
    return kept.empty() ? "lumivane" : kept;
}

std::string ServiceUsage() {
    // The options and ranges listed here match ParseServiceOptions, and the defaults shown match
    // ServiceOptions.
    return "Usage: lumivane-serve [options]\n"
           "Converts presentations sent over HTTP into SWF movies and HTML pages, with\n"
           "warm offices, as lumivane-convert --defaults converts them.\n"
           "\n"
           "  POST /convert         multipart/form-data: the deck as field 'file', options\n"
           "                        as fields named like lumivane-convert's conversion\n"
           "                        options (split, no-html, navigation, autoplay, size,\n"
           "                        quality, background, keep-animations, player-page,\n"
           "                        transcript, no-print, blank-end); answers a ZIP of the\n"
           "                        outputs\n"
           "  POST /jobs            the same form; answers 202 with 'Location: /jobs/ID'\n"
           "                        and converts on after the answer\n"
           "  GET /jobs/ID          the job's state as JSON (queued, running, done, failed)\n"
           "  GET /jobs/ID/result   the ZIP of a done job\n"
           "  DELETE /jobs/ID       cancels a job, or removes a finished job's result\n"
           "  GET /health           the process answers\n"
           "  GET /ready            a warm worker takes conversions (503 while starting\n"
           "                        and while stopping)\n"
           "  GET /metrics          Prometheus text\n"
           "Errors are JSON {\"error\": \"...\"}: 400 bad form or option, 401 no or wrong\n"
           "token, 404, 413 upload too large, 422 a deck that cannot be converted, 429\n"
           "queue full (with Retry-After), 500 the office or program failed, 503 not ready\n"
           "or stopping, 504 past the time limit.\n"
           "\n"
           "Options:\n"
           "  --listen ADDR:PORT          where to listen (default 127.0.0.1:8080)\n"
           "  --workers N                 warm offices converting at once (default: the\n"
           "                              number of cores)\n"
           "  --queue N                   requests waiting for a worker before 429\n"
           "                              (default 4 x workers)\n"
           "  --timeout SECONDS           longest conversion; its office is then ended and\n"
           "                              the request answered 504 (default 300)\n"
           "  --max-upload-mb MIB         largest deck accepted (default 200)\n"
           "  --token-file FILE           every route but /health and /ready needs\n"
           "                              'Authorization: Bearer TOKEN', TOKEN the file's\n"
           "                              first line (16 characters at least)\n"
           "  --grace SECONDS             on SIGTERM, how long running conversions may\n"
           "                              finish before they are cancelled (default 30)\n"
           "  --restart-after N           start a fresh office after N decks (default 50,\n"
           "                              0: never)\n"
           "  --office-memory-limit MIB   replace an office whose memory passes MIB after\n"
           "                              its deck (default 1536, 0: no limit)\n"
           "  --keep-results SECONDS      how long a finished job's result is kept before\n"
           "                              it is removed (default 3600)\n"
           "  --instance NAME             the name each job's ID starts with, NAME_..., so\n"
           "                              that a balancer can send /jobs/NAME_... back to\n"
           "                              this service (default: the host's name)\n"
           "  -h, --help                  show this text\n"
           "      --version               show the version\n"
           "\n"
           "One JSON line per request is written to standard error. SIGTERM or SIGINT\n"
           "drains: no new conversion is taken, running ones finish within --grace, then\n"
           "the service ends; a second signal ends it at once.\n";
}

}  // namespace lv
