#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lv::test {

// One run of the lumivane-convert program built beside the tests.
struct ConverterResult {
    int exitCode = -1;  // 128 + signal when a signal ended it
    std::string out;    // standard output
    std::string err;    // standard error
    std::vector<std::string> errLines() const;
};

std::string ConverterPath();

// Starts the converter with `args`; TMPDIR points at `tempDir` so that every temporary
// file and office profile it makes can be found afterwards.
pid_t StartConverter(const std::vector<std::string>& args, const std::string& tempDir,
                     const std::string& outFile, const std::string& errFile);
int WaitConverter(pid_t pid);

ConverterResult RunConverter(const std::vector<std::string>& args, const std::string& tempDir);

// Process ids of running processes whose command line mentions `text`.
std::vector<int> ProcessesMentioning(const std::string& text);

// Every file or folder under `dir` (relative paths), sorted.
std::vector<std::string> TreeListing(const std::string& dir);

}  // namespace lv::test
