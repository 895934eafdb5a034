/*
 * Sends one hand-written HTTP/1.1 request over a loopback TCP socket, reads until the server
 * closes, and splits the raw reply into status, Content-Type and body. A failed connect, a reply
 * without a status line, or a reply without the blank line ending the head returns the answer with
 * status 0.
 */
#include "PreviewClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lv::test {

HttpAnswer HttpRequest(int port, const std::string& target, const std::string& method,
                       const std::string& host) {
    HttpAnswer answer;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return answer;
    }
    const std::string request = method + " " + target + " HTTP/1.1\r\nHost: " +
                                (host.empty() ? "127.0.0.1:" + std::to_string(port) : host) +
                                "\r\nConnection: close\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string raw;
    char buffer[65536];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        raw.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    size_t end = raw.find("\r\n\r\n");
    if (raw.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos)
        return answer;
    // "HTTP/1.1 " is 9 characters long, so the three status digits start at offset 9.
    answer.status = std::stoi(raw.substr(9, 3));
    // The head keeps its final CRLF, so the last header line also ends in "\r\n" for the search
    // below.
    const std::string head = raw.substr(0, end + 2);
    size_t type = head.find("\r\nContent-Type: ");
    if (type != std::string::npos) {
        // 16 is the length of "\r\nContent-Type: ".
        type += 16;
        answer.contentType = head.substr(type, head.find("\r\n", type) - type);
    }
    answer.body = raw.substr(end + 4);
    return answer;
}

}  // namespace lv::test
