#include "OfficeLeftovers.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace lv::test {
namespace fs = std::filesystem;

OfficeTraces TracesOf(const office::LibreOfficeApplication& application) {
    return {application.ProcessId(), application.PrivateFolder(), application.PipeFile()};
}

namespace {

// The state letter in a /proc/.../stat file ('Z' for a zombie), or 0 when it is gone.
char StateIn(const std::string& statPath) {
    std::ifstream in(statPath);
    std::string line;
    if (!std::getline(in, line))
        return 0;
    size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? 0 : line[close + 2];
}

// True when some thread of process `pid` is in a state other than those in `states`
// (threads already gone count as in them).
bool AnyThreadNotIn(int pid, const std::string& states) {
    std::error_code ec;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (fs::directory_iterator it(tasks, ec), end; !ec && it != end; it.increment(ec)) {
        char state = StateIn(it->path().string() + "/stat");
        if (state != 0 && states.find(state) == std::string::npos)
            return true;
    }
    return false;
}

// True while any thread of process `pid` has not finished exiting: the first thread
// turns zombie before the others have closed the process's files (its pipe).
bool AnyThreadAlive(int pid) {
    return AnyThreadNotIn(pid, "ZX");
}

// True when every thread of process `pid` is stopped (or has exited).
bool AllThreadsStopped(int pid) {
    return !AnyThreadNotIn(pid, "TtZX");
}

}  // namespace

void StopProcess(int pid) {
    ::kill(pid, SIGSTOP);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!AllThreadsStopped(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool OfficeRuns(const OfficeTraces& traces) {
    if (traces.pid <= 0 || traces.privateFolder.empty())
        return false;
    if (!AnyThreadAlive(traces.pid))
        return false;
    std::ifstream in("/proc/" + std::to_string(traces.pid) + "/cmdline", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A process that is exiting has no command line any more but may still hold its files
    // (the pipe) open: it still counts until it is a zombie.
    if (text.str().empty())
        return true;
    // The folder's own name ("lvoffice-XXXXXX"): the command line holds it as a file URL.
    return text.str().find(fs::path(traces.privateFolder).filename().string()) != std::string::npos;
}

void ExpectNoTraces(const OfficeTraces& traces) {
    EXPECT_FALSE(OfficeRuns(traces)) << "office process " << traces.pid << " still runs";
    EXPECT_FALSE(traces.privateFolder.empty());
    EXPECT_FALSE(fs::exists(traces.privateFolder)) << traces.privateFolder << " was left behind";
    EXPECT_FALSE(fs::exists(traces.pipeFile)) << traces.pipeFile << " was left behind";
}

std::vector<int> RunningOfficeChildren() {
    std::vector<int> pids;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!std::getline(in, line))
            continue;
        size_t close = line.rfind(')');
        size_t open = line.find('(');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::string comm = line.substr(open + 1, close - open - 1);
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        int ppid = 0;
        rest >> state >> ppid;
        if (ppid == getpid() && comm.rfind("soffice", 0) == 0 && state != 'Z') {
            pids.push_back(std::stoi(name));
        }
    }
    return pids;
}

office::ApplicationFactory RecordingLibreOfficeFactory(std::vector<OfficeTraces>& traces,
                                                       const office::LibreOfficeOptions& options) {
    return [&traces, options]() -> std::unique_ptr<office::Application> {
        auto application = office::LibreOfficeApplication::Start(options);
        traces.push_back(TracesOf(*application));
        return application;
    };
}

}  // namespace lv::test
