/*
 * Locates the socket of the connection a request arrived on by scanning the process's descriptors
 * for one whose local and peer addresses match. It then uses that socket to check, without
 * blocking, whether the client has gone, and to shut down reading. The descriptor is only
 * borrowed: nothing here closes it.
 */
#include "service/ClientConnection.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace lv {
namespace {

// "ADDRESS" and port of a socket address, IPv4 or IPv6.
bool Describe(const sockaddr_storage& address, std::string& text, int& port) {
    // Addresses are compared as the text inet_ntop writes, so the caller's strings must be in that
    // same form.
    char buffer[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &in.sin_addr, buffer, sizeof buffer);
        port = ntohs(in.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &in6.sin6_addr, buffer, sizeof buffer);
        port = ntohs(in6.sin6_port);
    } else {
        return false;
    }
    text = buffer;
    return true;
}

bool Matches(int fd, const std::string& localAddress, int localPort,
             const std::string& remoteAddress, int remotePort) {
    sockaddr_storage local{}, remote{};
    socklen_t localSize = sizeof local, remoteSize = sizeof remote;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
        ::getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteSize) != 0)
        return false;
    std::string text;
    int port = 0;
    if (!Describe(local, text, port) || text != localAddress || port != localPort)
        return false;
    return Describe(remote, text, port) && text == remoteAddress && port == remotePort;
}

}  // namespace

ClientConnection::ClientConnection(const std::string& localAddress, int localPort,
                                   const std::string& remoteAddress, int remotePort) {
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return;
    while (dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", any other name that is not all digits, and the descriptor of the
        // directory being read.
        if (end == entry->d_name || *end != '\0' || fd == ::dirfd(folder))
            continue;
        struct stat st;
        if (::fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode))
            continue;
        // The first matching socket is kept. With none, or when /proc/self/fd cannot be opened,
        // fd_ stays -1 and found() is false.
        if (Matches(static_cast<int>(fd), localAddress, localPort, remoteAddress, remotePort)) {
            fd_ = static_cast<int>(fd);
            break;
        }
    }
    ::closedir(folder);
}

bool ClientConnection::Gone() const {
    if (fd_ < 0)
        return false;
    pollfd watch{fd_, POLLIN | POLLRDHUP, 0};
    // A zero timeout makes this a check that returns at once. No event, or a failed poll, counts
    // as the client still being there.
    if (::poll(&watch, 1, 0) <= 0)
        return false;
    if (watch.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL))
        return true;
    if (watch.revents & POLLIN) {
        char byte;
        // Peeking leaves any bytes sent ahead unread. A result of 0 bytes means an orderly close;
        // a failure other than would-block or interruption means a broken connection.
        const ssize_t got = ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    }
    return false;
}

void ClientConnection::StopReading() const {
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RD);
}

}  // namespace lv
