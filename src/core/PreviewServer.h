#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace lv {

// A small static web server that shows an output folder to the browser on this machine,
// so that player pages run (browsers do not start Ruffle from file:// pages). It listens
// on 127.0.0.1 only, at a free port, answers GET and HEAD with the files of the folder
// and their types (".wasm" as application/wasm), refuses paths that lead out of the
// folder (".." also percent-encoded, symbolic links pointing out) and requests for
// another host name, and lists the folder's player pages at "/". HTTP is cpp-httplib's;
// every answer closes its connection.
class PreviewServer {
public:
    PreviewServer();
    ~PreviewServer();  // stops
    PreviewServer(const PreviewServer&) = delete;
    PreviewServer& operator=(const PreviewServer&) = delete;

    // Starts serving `folder`. On failure returns false with the reason in `error`.
    bool Start(const std::string& folder, std::string& error);
    // Stops listening, ends the open connections and waits for their threads.
    void Stop();

    bool running() const;
    const std::string& folder() const;
    int port() const;
    // The address of a file in the folder ("deck.html" → "http://127.0.0.1:PORT/deck.html").
    std::string Url(const std::string& relativePath = "") const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// The Content-Type the preview gives a file name.
std::string PreviewContentType(const std::string& name);

}  // namespace lv
