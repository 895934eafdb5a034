/*
 * Sends reports to one process-wide sink and tags each with the deck of the calling thread's
 * innermost ReportScope. The scopes form a chain for each thread: each constructor links to the
 * previous innermost scope and makes itself current, and each destructor restores that link.
 * Scopes therefore end in reverse order of creation, on the thread that made them. ReportError
 * counts errors in the current scope.
 */
#include "platform/Report.h"

#include <unistd.h>

#include <mutex>

namespace lv {
namespace {

std::mutex g_sinkMutex;
std::shared_ptr<ReportSink> g_sink;
thread_local ReportScope* t_scope = nullptr;

}  // namespace

void SetReportSink(std::shared_ptr<ReportSink> sink) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_sink = std::move(sink);
}

std::shared_ptr<ReportSink> CurrentReportSink() {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    // The first fetch with no sink set creates the standard-error sink under the lock, so only one
    // default is ever made.
    if (!g_sink)
        g_sink = std::make_shared<StderrReportSink>();
    return g_sink;
}

void ReportError(const std::string& text, ReportKind kind) {
    std::string context;
    if (t_scope) {
        context = t_scope->deckPath_;
        if (kind == ReportKind::Error)
            ++t_scope->errors_;
    }
    // The sink is copied out under the lock but shown outside it, so a slow Show does not block
    // other threads from fetching or replacing the sink.
    CurrentReportSink()->Show(kind, text, context);
}

ReportScope::ReportScope(std::string deckPath) : deckPath_(std::move(deckPath)), outer_(t_scope) {
    t_scope = this;
}

ReportScope::~ReportScope() {
    t_scope = outer_;
}

std::string FormatReportLine(ReportKind kind, const std::string& text, const std::string& context) {
    std::string line;
    if (kind == ReportKind::Error)
        line = "error: ";
    if (kind == ReportKind::Warning)
        line = "warning: ";
    if (!context.empty() && text.find(context) == std::string::npos)
        line += context + ": ";
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // One "; " per line break, whether it is \n, \r or \r\n; several breaks in a
            // row (a blank line) collapse into one separator.
            size_t j = i;
            while (j < text.size() && (text[j] == '\r' || text[j] == '\n'))
                ++j;
            // Breaks at the very start or end of the text add no separator. For example,
            // "a\r\n\r\nb" gives "a; b", and "\na" gives "a".
            if (i > 0 && j < text.size())
                line += "; ";
            i = j - 1;
        } else {
            line += c;
        }
    }
    return line;
}

void StderrReportSink::Show(ReportKind kind, const std::string& text, const std::string& context) {
    std::string line = FormatReportLine(kind, text, context) + "\n";
    // One write per line so that lines from several threads or processes never mix.
    static std::mutex writeMutex;
    std::lock_guard<std::mutex> lock(writeMutex);
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(STDERR_FILENO, p, left);
        if (n <= 0)
            break;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

}  // namespace lv
