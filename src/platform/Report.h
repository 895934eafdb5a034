#pragma once

#include <memory>
#include <string>

namespace lv {

// What a report is: an error fails the deck being converted; the others only inform.
// A notice is a plain box with no icon (e.g. a skipped sound).
enum class ReportKind { Error, Warning, Notice, Information };

// Where reports go: a message box in the program, a line on standard error in the
// command-line converter. Implementations must be thread-safe.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    // `context` is the path of the deck being converted on this thread, or empty.
    virtual void Show(ReportKind kind, const std::string& text, const std::string& context) = 0;
};

// Installs the sink for the whole process (the program's or the converter's main does
// this once). Without one, reports go to standard error.
void SetReportSink(std::shared_ptr<ReportSink> sink);
std::shared_ptr<ReportSink> CurrentReportSink();

// Shows a text through the sink; returns when it has been shown. Errors mark the deck
// of the current ReportScope as failed.
void ReportError(const std::string& text, ReportKind kind = ReportKind::Error);

// Names the deck converted on this thread for the reports made while the scope lives,
// and records whether any of them was an error. Scopes nest; the innermost wins.
class ReportScope {
public:
    explicit ReportScope(std::string deckPath);
    ~ReportScope();
    ReportScope(const ReportScope&) = delete;
    ReportScope& operator=(const ReportScope&) = delete;

    const std::string& deckPath() const { return deckPath_; }
    bool failed() const { return errors_ > 0; }
    int errors() const { return errors_; }

private:
    friend void ReportError(const std::string&, ReportKind);
    std::string deckPath_;
    int errors_ = 0;
    ReportScope* outer_;
};

// Formats a report as the converter's one line: "error: ", "warning: " or no prefix,
// line breaks turned into "; ", and "CONTEXT: " in front when the text does not
// already name the context. No trailing newline.
std::string FormatReportLine(ReportKind kind, const std::string& text, const std::string& context);

// Writes FormatReportLine(...) plus "\n" to standard error, one whole line at a time.
class StderrReportSink : public ReportSink {
public:
    void Show(ReportKind kind, const std::string& text, const std::string& context) override;
};

}  // namespace lv
