#include "core/PreviewServer.h"

#include <dirent.h>
#include <fcntl.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "core/HtmlText.h"

namespace lv {

struct PreviewServer::State {
    std::string folder;  // as given
    std::string root;    // its real path, without links
    int port = 0;
    httplib::Server server;
    std::thread thread;
};

namespace {

constexpr int kConnectionThreads = 8;

void Refuse(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content(why + "\n", "text/plain; charset=utf-8");
}

// Decodes %XX; false on a malformed escape or a NUL.
bool DecodeTarget(const std::string& in, std::string& out) {
    return PercentDecode(in, out) && out.find('\0') == std::string::npos;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The folder's player pages as links.
void Index(const std::string& root, httplib::Response& res) {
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
    std::string body =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Lumivane preview"
        "</title>\n</head>\n<body>\n<h1>Player pages</h1>\n";
    if (pages.empty())
        body += "<p>This folder holds no player page yet.</p>\n";
    else
        body += "<ul>\n";
    for (const std::string& page : pages) {
        body += "<li><a href=\"" + EscapeHtml(PercentEncodeUrlPath(page)) + "\">" +
                EscapeHtml(page) + "</a></li>\n";
    }
    if (!pages.empty())
        body += "</ul>\n";
    body += "</body>\n</html>\n";
    res.set_content(body, "text/html; charset=utf-8");
}

// Answers one request; every request is answered here, before any route.
void Answer(const PreviewServer::State& state, const httplib::Request& req,
            httplib::Response& res) {
    // A reconverted deck must show at once, not from the browser's cache.
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    // A page of another site that a name resolving to this machine reached (DNS
    // rebinding) must not read the folder: only our own address is answered.
    if (req.has_header("Host")) {
        const std::string host = Lower(req.get_header_value("Host"));
        const std::string port = ":" + std::to_string(state.port);
        if (host != "127.0.0.1" + port && host != "localhost" + port)
            return Refuse(res, 403, "Forbidden");
    }
    if (req.method != "GET" && req.method != "HEAD") {
        res.set_header("Allow", "GET, HEAD");
        return Refuse(res, 405, "Only GET and HEAD are served");
    }
    // The target as the client sent it: the library's decoded path hides a malformed
    // escape and an escaped NUL.
    const std::string path = req.target.substr(0, req.target.find_first_of("?#"));
    if (path.empty() || path[0] != '/')
        return Refuse(res, 400, "Bad request");
    std::string decoded;
    if (!DecodeTarget(path, decoded))
        return Refuse(res, 400, "Bad request");
    // No step up, however it was written.
    for (size_t begin = 0; begin <= decoded.size();) {
        size_t end = decoded.find('/', begin);
        if (end == std::string::npos)
            end = decoded.size();
        if (decoded.compare(begin, end - begin, "..") == 0 && end - begin == 2)
            return Refuse(res, 403, "Forbidden");
        begin = end + 1;
    }
    if (decoded == "/")
        return Index(state.root, res);

    // The file's real place must lie inside the folder (a link may point out).
    const std::string joined = state.root + decoded;
    char real[PATH_MAX];
    if (!::realpath(joined.c_str(), real))
        return Refuse(res, 404, "Not found");
    const std::string resolved = real;
    if (resolved != state.root && resolved.compare(0, state.root.size() + 1, state.root + "/") != 0)
        return Refuse(res, 403, "Forbidden");
    const int fd = ::open(real, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        return Refuse(res, 404, "Not found");
    }
    // Sent from the file opened here, whatever happens to its name meanwhile.
    res.set_content_provider(
        static_cast<size_t>(st.st_size), PreviewContentType(resolved),
        [fd](size_t offset, size_t length, httplib::DataSink& sink) {
            char buffer[65536];
            const ssize_t got =
                ::pread(fd, buffer, std::min(length, sizeof buffer), static_cast<off_t>(offset));
            return got > 0 && sink.write(buffer, static_cast<size_t>(got));
        },
        [fd](bool) { ::close(fd); });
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
    errno = 0;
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
    httplib::Server& server = state->server;
    server.new_task_queue = [] { return new httplib::ThreadPool(kConnectionThreads); };
    // One request per connection, and a client that sends nothing is not waited for long.
    server.set_keep_alive_max_count(1);
    server.set_read_timeout(std::chrono::seconds(10));
    server.set_write_timeout(std::chrono::seconds(60));
    State* raw = state.get();
    server.set_pre_routing_handler([raw](const httplib::Request& req, httplib::Response& res) {
        Answer(*raw, req, res);
        return httplib::Server::HandlerResponse::Handled;
    });
    state->port = server.bind_to_any_port("127.0.0.1");
    if (state->port <= 0) {
        error = std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno);
        return false;
    }
    state->thread = std::thread([raw] { raw->server.listen_after_bind(); });
    // A Stop that came before the listening began would not end it.
    for (int i = 0; i < 5000 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state_ = std::move(state);
    return true;
}

void PreviewServer::Stop() {
    if (!state_)
        return;
    std::shared_ptr<State> state = std::move(state_);
    // Closes the listening socket and waits for the connections being served.
    state->server.stop();
    state->thread.join();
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
