/*
 * Runs the built converter as a child process for tests and collects what it did. StartConverter
 * forks, sends the child's standard output and error into two files and sets TMPDIR before exec.
 * WaitConverter reaps the child and folds a normal exit or a signal into one code. RunConverter
 * chains the two and reads both files only after the wait returns. ProcessesMentioning scans /proc
 * command lines, and TreeListing gives a sorted listing of a folder with paths relative to it.
 */
#include "ConverterRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestEnvironment.h"

namespace lv::test {
namespace fs = std::filesystem;

// Splits on newlines, so a trailing newline adds no empty last entry and an empty err gives an
// empty vector.
std::vector<std::string> ConverterResult::errLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string ConverterPath() {
    return std::string(LV_BINARY_DIR) + "/tools/lumivane-convert";
}

pid_t StartConverter(const std::vector<std::string>& args, const std::string& tempDir,
                     const std::string& outFile, const std::string& errFile) {
    std::vector<std::string> argv = {ConverterPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = ::fork();
    // Only the child takes this branch; descriptors 1 and 2 are swapped for the files before exec
    // so the converter writes into them, and exit code 127 reports that execv returned.
    if (pid == 0) {
        int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::setenv("TMPDIR", tempDir.c_str(), 1);
        // execv needs mutable char pointers; they point into argv's strings, which live until
        // exec, and the list must end with nullptr.
        std::vector<char*> cargv;
        for (std::string& a : argv)
            cargv.push_back(a.data());
        cargv.push_back(nullptr);
        ::execv(cargv[0], cargv.data());
        ::_exit(127);
    }
    return pid;
}

int WaitConverter(pid_t pid) {
    int status = 0;
    // Retries until waitpid reports the child, so an interrupted wait does not lose the status.
    while (::waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A signal maps to 128 plus its number, e.g. SIGINT (2) gives 130.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

ConverterResult RunConverter(const std::vector<std::string>& args, const std::string& tempDir) {
    // The capture files sit in tempDir's parent, outside the folder given as TMPDIR.
    std::string outFile = tempDir + "/../converter.out";
    std::string errFile = tempDir + "/../converter.err";
    ConverterResult result;
    // Waiting first means the files hold everything the child wrote before they are read.
    result.exitCode = WaitConverter(StartConverter(args, tempDir, outFile, errFile));
    result.out = ReadFile(outFile);
    result.err = ReadFile(errFile);
    return result;
}

std::vector<int> ProcessesMentioning(const std::string& text) {
    std::vector<int> pids;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::string name = entry.path().filename();
        // Only all-digit names under /proc are process entries; names such as "self" are skipped.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string cmdline = ReadFile(entry.path().string() + "/cmdline");
        // Arguments in cmdline are separated by NUL bytes; turning them into spaces lets text span
        // arguments, e.g. "--preview /x".
        std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
        if (cmdline.find(text) != std::string::npos)
            pids.push_back(std::stoi(name));
    }
    return pids;
}

std::vector<std::string> TreeListing(const std::string& dir) {
    std::vector<std::string> names;
    // A folder that does not exist gives an empty list instead of an iterator error.
    if (!fs::exists(dir))
        return names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        names.push_back(fs::relative(entry.path(), dir).string());
    // Sorting makes the result independent of directory iteration order, so listings compare
    // directly.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace lv::test
