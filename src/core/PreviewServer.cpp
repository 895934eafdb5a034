#include "core/PreviewServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "core/HtmlText.h"

namespace lv {

struct PreviewServer::State {
    std::string folder;  // as given
    std::string root;    // its real path, without links
    int port = 0;
    int listenFd = -1;
    int stopPipe[2] = {-1, -1};
    std::thread acceptThread;
    std::mutex mutex;
    std::condition_variable idle;
    std::set<int> connections;
    bool stopping = false;
};

namespace {

constexpr size_t kMaxRequestHead = 16 * 1024;
constexpr size_t kMaxConnections = 64;

struct Answer {
    int status = 200;
    std::string reason = "OK";
    std::string type;
    std::string body;  // a generated answer
    int fileFd = -1;   // or a file to send
    off_t fileSize = 0;
    std::string allow;  // the Allow header of a 405
};

Answer Refuse(int status, const char* reason, const std::string& why) {
    Answer answer;
    answer.status = status;
    answer.reason = reason;
    answer.type = "text/plain; charset=utf-8";
    answer.body = why + "\n";
    return answer;
}

bool WriteAll(int fd, const char* p, size_t size) {
    while (size > 0) {
        ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes %XX; false on a malformed escape or a NUL.
bool PercentDecode(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '%') {
            if (i + 2 >= in.size())
                return false;
            int high = HexValue(in[i + 1]), low = HexValue(in[i + 2]);
            if (high < 0 || low < 0)
                return false;
            c = static_cast<char>(high * 16 + low);
            i += 2;
        }
        if (c == '\0')
            return false;
        out += c;
    }
    return true;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return "";
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// The folder's player pages as links.
Answer Index(const std::string& root) {
    std::vector<std::string> pages;
    if (DIR* dir = ::opendir(root.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name.empty() || name[0] == '.' || name.size() < 6 ||
                name.compare(name.size() - 5, 5, ".html") != 0)
                continue;
            pages.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(pages.begin(), pages.end());
    Answer answer;
    answer.type = "text/html; charset=utf-8";
    answer.body =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Lumivane preview"
        "</title>\n</head>\n<body>\n<h1>Player pages</h1>\n";
    if (pages.empty())
        answer.body += "<p>This folder holds no player page yet.</p>\n";
    else
        answer.body += "<ul>\n";
    for (const std::string& page : pages) {
        answer.body += "<li><a href=\"" + EscapeHtml(PercentEncodeUrlPath(page)) + "\">" +
                       EscapeHtml(page) + "</a></li>\n";
    }
    if (!pages.empty())
        answer.body += "</ul>\n";
    answer.body += "</body>\n</html>\n";
    return answer;
}

Answer AnswerRequest(const PreviewServer::State& state, const std::string& head) {
    const size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t sp1 = requestLine.find(' ');
    const size_t sp2 = requestLine.rfind(' ');
    if (sp1 == std::string::npos || sp2 == sp1)
        return Refuse(400, "Bad Request", "Bad request");
    const std::string method = requestLine.substr(0, sp1);
    const std::string target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string version = requestLine.substr(sp2 + 1);
    if (version.rfind("HTTP/1.", 0) != 0)
        return Refuse(400, "Bad Request", "Bad request");

    // A page of another site that a name resolving to this machine reached (DNS
    // rebinding) must not read the folder: only our own address is answered.
    size_t at = lineEnd;
    while (at != std::string::npos && at < head.size()) {
        size_t next = head.find("\r\n", at + 2);
        std::string line =
            head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        at = next;
        size_t colon = line.find(':');
        if (colon == std::string::npos || Lower(line.substr(0, colon)) != "host")
            continue;
        const std::string host = Lower(Trim(line.substr(colon + 1)));
        const std::string port = ":" + std::to_string(state.port);
        if (host != "127.0.0.1" + port && host != "localhost" + port)
            return Refuse(403, "Forbidden", "Forbidden");
    }

    if (method != "GET" && method != "HEAD") {
        Answer answer = Refuse(405, "Method Not Allowed", "Only GET and HEAD are served");
        answer.allow = "GET, HEAD";
        return answer;
    }
    std::string path = target.substr(0, target.find_first_of("?#"));
    if (path.empty() || path[0] != '/')
        return Refuse(400, "Bad Request", "Bad request");
    std::string decoded;
    if (!PercentDecode(path, decoded))
        return Refuse(400, "Bad Request", "Bad request");
    // No step up, however it was written.
    for (size_t begin = 0; begin <= decoded.size();) {
        size_t end = decoded.find('/', begin);
        if (end == std::string::npos)
            end = decoded.size();
        if (decoded.compare(begin, end - begin, "..") == 0 && end - begin == 2)
            return Refuse(403, "Forbidden", "Forbidden");
        begin = end + 1;
    }
    if (decoded == "/")
        return Index(state.root);

    // The file's real place must lie inside the folder (a link may point out).
    const std::string joined = state.root + decoded;
    char real[PATH_MAX];
    if (!::realpath(joined.c_str(), real))
        return Refuse(404, "Not Found", "Not found");
    const std::string resolved = real;
    if (resolved != state.root && resolved.compare(0, state.root.size() + 1, state.root + "/") != 0)
        return Refuse(403, "Forbidden", "Forbidden");
    int fd = ::open(real, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        return Refuse(404, "Not Found", "Not found");
    }
    Answer answer;
    answer.type = PreviewContentType(resolved);
    answer.fileFd = fd;
    answer.fileSize = st.st_size;
    return answer;
}

void Serve(const PreviewServer::State& state, int fd) {
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    timeval sendTimeout{60, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);

    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (head.size() > kMaxRequestHead) {
            Answer answer = Refuse(431, "Request Header Fields Too Large", "Request too large");
            std::string text =
                "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: "
                "close\r\nContent-Length: " +
                std::to_string(answer.body.size()) + "\r\n\r\n" + answer.body;
            WriteAll(fd, text.data(), text.size());
            return;
        }
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        head.append(buffer, static_cast<size_t>(n));
    }
    head.resize(head.find("\r\n\r\n") + 2);
    const bool headOnly = head.rfind("HEAD ", 0) == 0;

    Answer answer = AnswerRequest(state, head);
    const off_t length =
        answer.fileFd >= 0 ? answer.fileSize : static_cast<off_t>(answer.body.size());
    std::string text = "HTTP/1.1 " + std::to_string(answer.status) + " " + answer.reason + "\r\n";
    text += "Content-Type: " + answer.type + "\r\n";
    text += "Content-Length: " + std::to_string(length) + "\r\n";
    if (!answer.allow.empty())
        text += "Allow: " + answer.allow + "\r\n";
    // A reconverted deck must show at once, not from the browser's cache.
    text += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
    text += "Connection: close\r\n\r\n";
    if (!headOnly && answer.fileFd < 0)
        text += answer.body;
    bool ok = WriteAll(fd, text.data(), text.size());
    if (answer.fileFd >= 0) {
        off_t offset = 0;
        while (ok && !headOnly && offset < answer.fileSize) {
            ssize_t n = ::sendfile(fd, answer.fileFd, &offset,
                                   static_cast<size_t>(answer.fileSize - offset));
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
        }
        ::close(answer.fileFd);
    }
    ::shutdown(fd, SHUT_WR);
}

void AcceptLoop(std::shared_ptr<PreviewServer::State> state) {
    for (;;) {
        pollfd fds[2] = {{state->listenFd, POLLIN, 0}, {state->stopPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        int fd = ::accept4(state->listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (state->stopping || state->connections.size() >= kMaxConnections) {
                ::close(fd);
                continue;
            }
            state->connections.insert(fd);
        }
        std::thread([state, fd] {
            Serve(*state, fd);
            std::lock_guard<std::mutex> lock(state->mutex);
            state->connections.erase(fd);
            ::close(fd);
            state->idle.notify_all();
        }).detach();
    }
}

}  // namespace

std::string PreviewContentType(const std::string& name) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".swf", "application/x-shockwave-flash"},
        {".json", "application/json"},
        {".map", "application/json"},
        {".css", "text/css; charset=utf-8"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".svg", "image/svg+xml"},
        {".mp3", "audio/mpeg"},
        {".txt", "text/plain; charset=utf-8"},
        {".md", "text/plain; charset=utf-8"},
    };
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        const std::string extension = Lower(name.substr(dot));
        for (const auto& [known, type] : kTypes) {
            if (extension == known)
                return type;
        }
    }
    return "application/octet-stream";
}

PreviewServer::PreviewServer() = default;

PreviewServer::~PreviewServer() {
    Stop();
}

bool PreviewServer::Start(const std::string& folder, std::string& error) {
    Stop();
    auto state = std::make_shared<State>();
    state->folder = folder;
    char real[PATH_MAX];
    struct stat st;
    if (!::realpath(folder.c_str(), real) || ::stat(real, &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "cannot show " + folder + ": " +
                (errno ? std::strerror(errno) : std::string("not a folder"));
        return false;
    }
    state->root = real;
    if (state->root == "/") {
        error = "cannot show the whole file system";
        return false;
    }
    state->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // a free port
    socklen_t size = sizeof address;
    if (state->listenFd < 0 ||
        ::bind(state->listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(state->listenFd, 64) != 0 ||
        ::getsockname(state->listenFd, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        ::pipe2(state->stopPipe, O_CLOEXEC) != 0) {
        error = std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno);
        if (state->listenFd >= 0)
            ::close(state->listenFd);
        return false;
    }
    state->port = ntohs(address.sin_port);
    state->acceptThread = std::thread(AcceptLoop, state);
    state_ = std::move(state);
    return true;
}

void PreviewServer::Stop() {
    if (!state_)
        return;
    std::shared_ptr<State> state = std::move(state_);
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->stopping = true;
    }
    char byte = 1;
    while (::write(state->stopPipe[1], &byte, 1) < 0 && errno == EINTR) {
    }
    state->acceptThread.join();
    ::close(state->listenFd);
    std::unique_lock<std::mutex> lock(state->mutex);
    for (int fd : state->connections)
        ::shutdown(fd, SHUT_RDWR);
    state->idle.wait(lock, [&] { return state->connections.empty(); });
    ::close(state->stopPipe[0]);
    ::close(state->stopPipe[1]);
}

bool PreviewServer::running() const {
    return state_ != nullptr;
}

const std::string& PreviewServer::folder() const {
    static const std::string none;
    return state_ ? state_->folder : none;
}

int PreviewServer::port() const {
    return state_ ? state_->port : 0;
}

std::string PreviewServer::Url(const std::string& relativePath) const {
    return "http://127.0.0.1:" + std::to_string(port()) + "/" + PercentEncodeUrlPath(relativePath);
}

}  // namespace lv
