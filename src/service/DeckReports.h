#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Report.h"
#include "service/DeckTask.h"

namespace lv {

// The service's report sink. A report made while a deck converts (its context is the
// deck's path, unique to its request) goes to that deck's task, its request folder cut
// out of the text so that no server path reaches the client; the first error becomes
// the answer's message. Any other report is written to standard error as one JSON line.
class DeckReports : public ReportSink {
public:
    void Show(ReportKind kind, const std::string& text, const std::string& context) override;

    // While the returned handle lives, reports about `task`'s deck go to it.
    class Listening {
    public:
        Listening(DeckReports& owner, const std::string& deckPath)
            : owner_(owner), deckPath_(deckPath) {}
        ~Listening();
        Listening(const Listening&) = delete;
        Listening& operator=(const Listening&) = delete;

    private:
        DeckReports& owner_;
        std::string deckPath_;
    };
    std::unique_ptr<Listening> Listen(DeckTask& task);

private:
    std::mutex mutex_;
    std::map<std::string, DeckTask*> tasks_;  // deck path → its task
};

// `text` with every mention of `folder` + "/" and of its "deck/" and "out/" folders cut
// out, so that "/tmp/lvserve-ab12/deck/talk.pptx" reads "talk.pptx".
std::string WithoutFolder(std::string text, const std::string& folder);

}  // namespace lv
