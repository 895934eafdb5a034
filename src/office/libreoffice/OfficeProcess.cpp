#include "office/libreoffice/OfficeProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "office/AutomationError.h"
#include "office/libreoffice/FileUrl.h"
#include "office/libreoffice/ProcessSockets.h"
#include "office/libreoffice/StaleOfficeFiles.h"
#include "platform/TempFile.h"

namespace lv::office {
namespace fs = std::filesystem;

namespace {

constexpr int kRestartStatus = 81;  // soffice.bin's "start me again"
constexpr int kMaxRestarts = 3;
// Where the office makes the socket file of its pipe ("OSL_PIPE_<uid>_<name>").
constexpr const char* kPipeFolder = "/tmp";

// "7.4" from the installation's "ProductKey=LibreOffice 7.4", or "" when unknown.
std::string InstalledVersion(const std::string& programFolder) {
    std::ifstream in(programFolder + "/bootstraprc");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("ProductKey=", 0) != 0)
            continue;
        size_t space = line.find_last_of(' ');
        if (space == std::string::npos)
            return "";
        std::string version = line.substr(space + 1);
        size_t dot = version.find('.');
        if (dot == std::string::npos)
            return version;
        size_t end = version.find('.', dot + 1);
        return version.substr(0, end);
    }
    return "";
}

// A profile that says it has already run this version skips the first-start
// self-tests (seconds); auto-recovery and macros are off in it.
void SeedProfile(const std::string& profile, const std::string& version) {
    fs::create_directories(profile + "/user");
    std::ofstream out(profile + "/user/registrymodifications.xcu");
    auto item = [&](const char* path, const char* name, const std::string& value) {
        out << "<item oor:path=\"" << path << "\"><prop oor:name=\"" << name
            << "\" oor:op=\"fuse\"><value>" << value << "</value></prop></item>\n";
    };
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
           "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";
    if (!version.empty())
        item("/org.openoffice.Setup/Product", "ooSetupLastVersion", version);
    item("/org.openoffice.Office.Recovery/AutoSave", "Enabled", "false");
    item("/org.openoffice.Office.Recovery/RecoveryInfo", "Enabled", "false");
    item("/org.openoffice.Office.Common/Security/Scripting", "DisableMacrosExecution", "true");
    out << "</oor:items>\n";
}

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void ExecOffice(pid_t parent, int logFd, const char* program, char* const argv[]) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);  // the parent died before the signal was armed
    setpgid(0, 0);   // its own group: killed as a whole, spared Ctrl-C
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0)
        dup2(devNull, 0);
    dup2(logFd, 1);
    dup2(logFd, 2);
    if (syscall(SYS_close_range, 3U, ~0U, 0U) != 0) {
        for (int fd = 3; fd < 65536; ++fd)
            close(fd);
    }
    execv(program, argv);
    _exit(127);
}

// Removes the tree at `path`, also while another thread removes it: remove_all stops at
// the first entry the other one took away first, so it is repeated until the tree is gone.
void RemoveTree(const std::string& path) {
    std::error_code ec;
    for (int attempt = 0;
         attempt < 50 && fs::symlink_status(path, ec).type() != fs::file_type::not_found; ++attempt)
        fs::remove_all(path, ec);
}

// Whether a process with this id exists (whoever owns it).
bool ProcessExists(long pid) {
    return pid > 0 && pid <= INT32_MAX && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// An office that is killed leaves its session folder in the temporary folder behind: only
// a folder of ours whose name has exactly that shape goes.
void RemoveSessionFolders(const std::vector<int>& pids) {
    std::error_code ec;
    for (fs::directory_iterator it(TempFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (int pid : pids) {
            struct stat info {};
            if (!IsSessionFolderName(name, pid, ProcessExists) ||
                lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
                info.st_uid != getuid())
                continue;
            RemoveTree(it->path().string());
        }
    }
}

// Every office of this process, for EndEveryOffice.
std::mutex g_officesMutex;
std::set<OfficeProcess*> g_offices;

}  // namespace

void EndEveryOffice() {
    std::lock_guard<std::mutex> lock(g_officesMutex);
    for (OfficeProcess* office : g_offices)
        office->KillAndRemoveFiles();
}

OfficeProcess::OfficeProcess(const std::string& programFolder, const std::string& extraServices)
    : program_(programFolder + "/soffice.bin"), extraServices_(extraServices) {
    if (access(program_.c_str(), X_OK) != 0) {
        throw AutomationError(ErrorCode::OfficeNotStarted,
                              "LibreOffice could not be started: " + program_ +
                                  " cannot be run: " + std::strerror(errno));
    }
    // Offices of processes that were killed left their pipe files and folders behind.
    RemoveStaleOfficeFiles(kPipeFolder, TempFolder());
    std::string templ = TempFolder() + "/lvoffice-XXXXXX";
    if (!mkdtemp(templ.data())) {
        throw AutomationError(
            ErrorCode::OfficeNotStarted,
            "LibreOffice could not be started: cannot create a private folder in " + TempFolder() +
                ": " + std::strerror(errno));
    }
    folder_ = templ;
    pipeName_ = OfficePipeName(getpid(), templ.substr(templ.size() - 6));
    try {
        SeedProfile(folder_ + "/profile", InstalledVersion(programFolder));
    } catch (const std::exception& e) {
        Remove();
        throw AutomationError(
            ErrorCode::OfficeNotStarted,
            "cannot prepare the office's profile in " + folder_ + ": " + e.what());
    }
    {
        std::lock_guard<std::mutex> lock(g_officesMutex);
        g_offices.insert(this);
    }
    keeper_ = std::thread(&OfficeProcess::Keep, this);
}

OfficeProcess::~OfficeProcess() {
    Remove();
}

void OfficeProcess::Keep() {
    std::string logPath = folder_ + "/office.log";
    int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    std::vector<std::string> args = {
        program_,
        "--headless",
        "--invisible",
        "--norestore",
        "--nologo",
        "--nodefault",
        "--nolockcheck",
        "-env:UserInstallation=" + FileUrl(folder_ + "/profile"),
        "--accept=pipe,name=" + pipeName_ + ";urp;",
    };
    if (!extraServices_.empty()) {
        // This list replaces the office's own: its services stay first.
        const std::string program = program_.substr(0, program_.rfind('/'));
        args.push_back("-env:URE_MORE_SERVICES=<" + FileUrl(program + "/services") + ">* " +
                       FileUrl(extraServices_));
    }
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    for (int restarts = 0;; ++restarts) {
        pid_t parent = getpid();
        pid_t pid = logFd < 0 ? -1 : fork();
        if (pid == 0)
            ExecOffice(parent, logFd, program_.c_str(), argv.data());
        if (pid < 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            startError_ = std::string("cannot start ") + program_ + ": " + std::strerror(errno);
            hasEnded_ = true;
            status_ = -1;
            ended_.notify_all();
            break;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pid_ = pid;
            officePids_.push_back(pid);
            if (killRequested_) {
                kill(-pid, SIGKILL);
                kill(pid, SIGKILL);
            }
        }
        // Wait without reaping first, so that Kill never signals a reused process id.
        siginfo_t info{};
        while (waitid(P_PID, pid, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
        }
        std::lock_guard<std::mutex> lock(mutex_);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
        bool restart = WIFEXITED(status) && WEXITSTATUS(status) == kRestartStatus &&
                       !killRequested_ && restarts < kMaxRestarts;
        if (!restart) {
            hasEnded_ = true;
            status_ = status;
            ended_.notify_all();
            break;
        }
    }
    if (logFd >= 0)
        close(logFd);
}

std::string OfficeProcess::ConnectUrl() const {
    return "uno:pipe,name=" + pipeName_ + ";urp;StarOffice.ComponentContext";
}

std::string OfficeProcess::PipeFile() const {
    return std::string(kPipeFolder) + "/OSL_PIPE_" + std::to_string(getuid()) + "_" + pipeName_;
}

int OfficeProcess::Pid() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pid_;
}

bool OfficeProcess::HasEnded() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hasEnded_;
}

bool OfficeProcess::KillRequested() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return killRequested_;
}

bool OfficeProcess::WaitForEnd(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return ended_.wait_for(lock, limit, [this] { return hasEnded_; });
}

std::string OfficeProcess::EndDescription() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!hasEnded_)
        return "";
    if (!startError_.empty())
        return startError_;
    if (WIFEXITED(status_)) {
        int code = WEXITSTATUS(status_);
        if (code == 127)
            return "the office program could not be run";
        return "it exited with status " + std::to_string(code);
    }
    if (WIFSIGNALED(status_)) {
        int sig = WTERMSIG(status_);
        return "it was ended by signal " + std::to_string(sig) + " (" + strsignal(sig) + ")";
    }
    return "it ended";
}

std::string OfficeProcess::LogTail() const {
    std::ifstream in(folder_ + "/office.log", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string log = text.str();
    if (log.size() > 400)
        log = log.substr(log.size() - 400);
    while (!log.empty() && isspace(static_cast<unsigned char>(log.back())))
        log.pop_back();
    for (char& c : log) {
        if (c == '\n')
            c = ' ';
    }
    return log;
}

void OfficeProcess::Kill() {
    std::lock_guard<std::mutex> lock(mutex_);
    killRequested_ = true;
    if (pid_ > 0) {
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
    }
}

void OfficeProcess::RecordSocketFiles() {
    const int pid = Pid();
    if (pid <= 0)
        return;
    const std::string pipePrefix = std::string(kPipeFolder) + "/OSL_PIPE_";
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& path : SocketFilesOf(pid)) {
        if (path.compare(0, pipePrefix.size(), pipePrefix) == 0)
            socketFiles_.push_back(std::move(path));
    }
}

void OfficeProcess::KillAndRemoveFiles() {
    Kill();
    // A killed office still writes until it is gone: its files go after it.
    WaitForEnd(std::chrono::seconds(2));
    std::vector<int> pids;
    std::vector<std::string> socketFiles;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pids = officePids_;
        socketFiles = socketFiles_;
    }
    std::error_code ignored;
    fs::remove(PipeFile(), ignored);
    for (const auto& path : socketFiles)
        fs::remove(path, ignored);
    RemoveTree(folder_);
    RemoveSessionFolders(pids);
}

void OfficeProcess::Remove() {
    if (removed_)
        return;
    removed_ = true;
    if (keeper_.joinable()) {
        if (!WaitForEnd(std::chrono::milliseconds(0)))
            Kill();
        WaitForEnd(std::chrono::seconds(30));
        keeper_.join();
    }
    std::error_code ignored;
    fs::remove(PipeFile(), ignored);
    // Its single-instance pipe ("OSL_PIPE_<uid>_SingleOfficeIPC_<hash>") too: a killed
    // office leaves it.
    for (const auto& path : socketFiles_)
        fs::remove(path, ignored);
    if (!folder_.empty())
        RemoveTree(folder_);
    RemoveSessionFolders(officePids_);
    // Only now: until its files are gone, EndEveryOffice (a second Ctrl-C that ends the
    // program at once) must still find this office and remove them itself.
    std::lock_guard<std::mutex> lock(g_officesMutex);
    g_offices.erase(this);
}

}  // namespace lv::office
