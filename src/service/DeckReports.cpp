/*
 * Routes reports. A report whose context is a deck registered through Listen goes to that deck's
 * task: only errors are kept, as its first-error message with the request folder cut out, and
 * warnings are dropped. Any other report becomes one JSON line on standard error. Listen and the
 * handle's destructor add and remove the deck under the same mutex that Show uses for its lookup.
 */
#include "service/DeckReports.h"

#include <cstdio>

#include "service/JsonText.h"

namespace lv {

std::string WithoutFolder(std::string text, const std::string& folder) {
    // Longer prefixes go first, so that "F/deck/talk.pptx" loses "F/deck/" whole rather than
    // keeping "deck/" after "F/" is cut; the bare folder catches mentions with no slash after it.
    for (const std::string& prefix : {folder + "/deck/", folder + "/out/", folder + "/", folder}) {
        // Each search resumes at the erase point, because the text after it has shifted left into
        // that place.
        for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at))
            text.erase(at, prefix.size());
    }
    return text;
}

void DeckReports::Show(ReportKind kind, const std::string& text, const std::string& context) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = tasks_.find(context);
        if (it != tasks_.end()) {
            if (kind == ReportKind::Error) {
                DeckTask& task = *it->second;
                task.NoteError(
                    WithoutFolder(FormatReportLine(kind, text, context), task.requestFolder()));
            }
            // A listened deck's warnings end here without being logged.
            return;
        }
    }
    const char* level = kind == ReportKind::Error ? "error" : "warning";
    const std::string line = std::string("{\"level\":\"") + level +
                             "\",\"message\":" + JsonString(FormatReportLine(kind, text, context)) +
                             "}\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::unique_ptr<DeckReports::Listening> DeckReports::Listen(DeckTask& task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_[task.deckPath()] = &task;
    return std::make_unique<Listening>(*this, task.deckPath());
}

DeckReports::Listening::~Listening() {
    std::lock_guard<std::mutex> lock(owner_.mutex_);
    owner_.tasks_.erase(deckPath_);
}

}  // namespace lv
