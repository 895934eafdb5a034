/*
 * Finds the socket files a process has bound. The socket inodes that its descriptors link to are
 * matched against the inode column of /proc/net/unix, and the paths of the matching entries are
 * kept. A process or table that cannot be read just yields fewer or no paths.
 */
#include "office/libreoffice/ProcessSockets.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace lv::office {
namespace fs = std::filesystem;

std::vector<std::string> SocketFilesOf(int pid) {
    // The inodes of the process's sockets: its descriptors link to "socket:[inode]".
    std::set<std::string> inodes;
    std::error_code ec;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (fs::directory_iterator it(fds, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code linkError;
        std::string target = fs::read_symlink(it->path(), linkError).string();
        // A link such as "socket:[12345]" yields the inode "12345".
        if (!linkError && target.compare(0, 8, "socket:[") == 0 && target.back() == ']')
            inodes.insert(target.substr(8, target.size() - 9));
    }
    // /proc/net/unix: "Num RefCount Protocol Flags Type St Inode Path".
    std::vector<std::string> paths;
    std::ifstream table("/proc/net/unix");
    std::string line;
    // Skips the table's header line.
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string num, refCount, protocol, flags, type, state, inode, path;
        // Entries without a path fail the read and are skipped; path[0] == '/' keeps only file
        // paths and drops abstract names.
        if (fields >> num >> refCount >> protocol >> flags >> type >> state >> inode >> path &&
            path[0] == '/' && inodes.count(inode)) {
            paths.push_back(path);
        }
    }
    return paths;
}

}  // namespace lv::office
