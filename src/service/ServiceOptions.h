#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lv {

// What the command line of lumivane-serve asks for.
struct ServiceOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    int workers = 0;  // 0: the number of cores
    int queue = -1;   // -1: 4 x workers
    int timeoutSeconds = 300;
    int64_t maxUploadMiB = 200;
    std::optional<std::string> tokenFile;
    int graceSeconds = 30;
    int restartAfter = 50;
    int64_t officeMemoryLimitMiB = 1536;
    int keepResultsSeconds = 3600;
    std::string instance;  // "": the host's name (see InstanceName)
    bool help = false;
    bool version = false;
};

// Reads argv[1..]; on a usage error returns nullopt with one line in `error`. Workers
// and queue are filled in (the number of cores; 4 x workers) when not given.
std::optional<ServiceOptions> ParseServiceOptions(const std::vector<std::string>& args,
                                                  std::string& error);

// The name a job's ID starts with: `given` when not empty, else the host's name, with
// anything but letters, digits and "-" left out, at most 63 characters ("lumivane"
// when nothing is left).
std::string InstanceName(const std::string& given);

// The --help text.
std::string ServiceUsage();

}  // namespace lv
