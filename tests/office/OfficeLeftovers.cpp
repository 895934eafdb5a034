#include "OfficeLeftovers.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace lv::test {
namespace fs = std::filesystem;

OfficeTraces TracesOf(const office::LibreOfficeApplication& application) {
    return {application.ProcessId(), application.PrivateFolder(), application.PipeFile()};
}

void ExpectNoTraces(const OfficeTraces& traces) {
    if (traces.pid > 0) {
        errno = 0;
        EXPECT_TRUE(kill(traces.pid, 0) != 0 && errno == ESRCH)
            << "office process " << traces.pid << " still runs";
    }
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
