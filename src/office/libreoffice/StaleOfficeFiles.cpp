/*
 * Finds and clears what killed office processes leave behind. Each office's pipe socket is named
 * from its owner's process id and a suffix, and the suffix also names the office's private folder.
 * RemoveStaleOfficeFiles parses that name and proves the socket dead by several separate checks;
 * only then does it delete the folder and the socket. OfficePipeName builds the part of the name
 * after the prefix. IsSessionFolderName matches an office's session folder but rejects names that
 * could belong to a longer living process id.
 */
#include "office/libreoffice/StaleOfficeFiles.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace lv::office {
namespace fs = std::filesystem;

namespace {

// kill with signal 0 only probes. Any error other than ESRCH (such as EPERM for another user's
// process) still means the id is in use. Ids of 0 or below are refused because kill would then
// address process groups.
bool ProcessExists(long pid) {
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

// True when something accepts connections on the socket file `path`.
bool SomeoneListens(const std::string& path) {
    sockaddr_un address{};
    // A path that doesn't fit sun_path with its terminator can't be probed, so it counts as
    // listened on and is kept.
    if (path.size() >= sizeof address.sun_path)
        return true;  // cannot tell: leave it
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true;
    int result = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // errno is read before close, which may overwrite it.
    int error = errno;
    close(fd);
    // Only a refused connection or a vanished file proves that nobody listens; any other failure
    // is taken as a live office.
    return result == 0 || (error != ECONNREFUSED && error != ENOENT);
}

// lstat doesn't follow links, so a link to a socket or folder is never taken for one. The file
// must belong to the current user and be of the wanted type.
bool OwnedByUs(const std::string& path, bool wantSocket) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || info.st_uid != getuid())
        return false;
    return wantSocket ? S_ISSOCK(info.st_mode) : S_ISDIR(info.st_mode);
}

}  // namespace

std::string OfficePipeName(int ownerPid, const std::string& folderSuffix) {
    return "lumivane_" + std::to_string(ownerPid) + "_" + folderSuffix;
}

void RemoveStaleOfficeFiles(const std::string& pipeFolder, const std::string& tempFolder) {
    // Only names made for the current user id with the lumivane prefix are considered.
    const std::string prefix = "OSL_PIPE_" + std::to_string(getuid()) + "_lumivane_";
    std::error_code ec;
    // An error opening or advancing the folder ends the scan quietly.
    for (fs::directory_iterator it(pipeFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // "<owner pid>_<suffix>"
        const std::string rest = name.substr(prefix.size());
        // Example: "1234_ab" passes, since the underscore and the first non-digit are both at 4.
        // "12a_b" and "_ab" are skipped, so the owner is always a non-empty run of digits.
        const size_t underscore = rest.find('_');
        if (underscore == 0 || underscore == std::string::npos ||
            rest.find_first_not_of("0123456789") != underscore) {
            continue;
        }
        const long owner = std::strtol(rest.c_str(), nullptr, 10);
        const std::string suffix = rest.substr(underscore + 1);
        // An empty suffix would name the bare "lvoffice-" folder.
        if (suffix.empty() || suffix.find('/') != std::string::npos)
            continue;
        const std::string pipe = it->path().string();
        // The pipe is skipped when it is this process's, its owner is alive, it isn't our own
        // socket, or anything answers on it.
        if (owner == getpid() || ProcessExists(owner) || !OwnedByUs(pipe, true) ||
            SomeoneListens(pipe)) {
            continue;
        }
        std::error_code ignored;
        // The folder goes before the pipe. The pipe is what names the folder, so if removal stops
        // midway the pipe is still there for the next pass to find the folder.
        const std::string folder = tempFolder + "/lvoffice-" + suffix;
        if (OwnedByUs(folder, false))
            fs::remove_all(folder, ignored);
        fs::remove(pipe, ignored);
    }
}

bool IsSessionFolderName(const std::string& name, int pid,
                         const std::function<bool(long)>& processExists) {
    const std::string head = "lu" + std::to_string(pid);
    const std::string tail = ".tmp";
    // The length check limits the counter to one to six characters. For pid 2469, "lu2469" plus
    // ".tmp" allows names of 11 to 16 characters.
    if (name.size() < head.size() + 1 + tail.size() ||
        name.size() > head.size() + 6 + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const size_t digitsEnd = name.size() - tail.size();
    for (size_t i = head.size(); i < digitsEnd; ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    }
    // For each leading digit of the counter, the pid plus the digits up to that one is tried as a
    // process id. For pid 2469, "lu24692ab.tmp" asks about 24692, then stops at 'a'. Any living
    // one rejects the name.
    for (size_t i = head.size(); i < digitsEnd && std::isdigit(static_cast<unsigned char>(name[i]));
         ++i) {
        if (processExists(std::stol(name.substr(2, i - 1))))
            return false;
    }
    return true;
}

}  // namespace lv::office
