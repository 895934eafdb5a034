/*
 * Shows the progress of a batch of deck conversions on one output descriptor, as plain lines or,
 * on a terminal, as one status bar redrawn in place. ForDeck gives each job a DeckProgress whose
 * Report calls feed Range and Stage; DeckFinished counts the deck and drops its state, and Finish
 * clears the bar at the end. All shared state sits behind mutex_, and report lines from Sink clear
 * the bar before printing. A step reports 0 once the interrupted callback fires or CancelAll has
 * run.
 */
#include "TerminalProgress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace lv {
namespace {

constexpr int kStagesPerDeck = 3;

std::string OneLine(std::string text) {
    for (size_t at; (at = text.find('\n')) != std::string::npos;)
        text.replace(at, 1, " ");
    return text;
}

std::string FileNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Falls back to 80 when the descriptor is not a terminal (a pipe, as in the tests) or reports zero
// columns.
int TerminalColumns(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

}  // namespace

class TerminalProgress::DeckProgress : public ProgressCallback {
public:
    // Registering under the lock means a concurrent CancelAll either finds this object or has
    // already set cancelAll_, so a deck made after CancelAll starts cancelled. State is keyed by
    // source path, so two jobs for one path share an entry.
    DeckProgress(TerminalProgress& owner, std::string deck, std::string tempFolder, int phases)
        : owner_(owner), deck_(std::move(deck)), tempFolder_(std::move(tempFolder)) {
        std::lock_guard<std::mutex> lock(owner_.mutex_);
        owner_.decks_.insert(this);
        owner_.running_[deck_].phases = phases;
        if (owner_.cancelAll_)
            cancellation().Cancel();
    }
    // Only unregisters from cancellation; the entry in running_ is dropped by DeckFinished.
    ~DeckProgress() override {
        std::lock_guard<std::mutex> lock(owner_.mutex_);
        owner_.decks_.erase(this);
    }
    // Start opens a new range and step records the stage; the stop check comes after Stage, so the
    // step's text is still shown. Any other kind returns 1 untouched.
    int Report(int kind, const std::string& text, int number) override {
        if (kind == kProgressStart)
            owner_.Range(deck_, number);
        if (kind == kProgressStep) {
            owner_.Stage(deck_, text);
            if ((owner_.interrupted_ && owner_.interrupted_()) || cancellation().Cancelled())
                return 0;
        }
        return 1;
    }
    const std::string& tempFolder() const { return tempFolder_; }

private:
    TerminalProgress& owner_;
    std::string deck_;
    std::string tempFolder_;
};

TerminalProgress::TerminalProgress(int fd, bool terminal, bool quiet, int totalDecks,
                                   std::function<bool()> interrupted)
    : fd_(fd),
      terminal_(terminal),
      quiet_(quiet),
      totalDecks_(std::max(totalDecks, 1)),
      interrupted_(std::move(interrupted)) {}

std::unique_ptr<ProgressCallback> TerminalProgress::ForDeck(const ConversionJob& job) {
    // The animation-preserving engine reports two ranges: the analysis, the composition.
    return std::make_unique<DeckProgress>(*this, job.sourcePath, job.tempFolder,
                                          job.KeepAnimations ? 2 : 1);
}

void TerminalProgress::CancelAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelAll_ = true;
    for (DeckProgress* deck : decks_)
        deck->cancellation().Cancel();
}

std::vector<std::string> TerminalProgress::RunningTempFolders() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> folders;
    for (const DeckProgress* deck : decks_)
        folders.push_back(deck->tempFolder());
    return folders;
}

// A slide-image deck with no range is 1/3 done after one step; an animated deck in phase 2 with 2
// of 4 steps is (1 + 0.5) / 2 = 0.75. Extra steps never push a phase past its end.
double TerminalProgress::Done(const DeckState& deck) {
    // Without a range, the three stages of the slide-image engine.
    const double range = deck.range > 0 ? deck.range : kStagesPerDeck;
    const double inPhase = std::min(1.0, deck.steps / range);
    const double done = (std::max(deck.phase, 1) - 1 + inPhase) / std::max(deck.phases, 1);
    return std::min(1.0, done);
}

void TerminalProgress::Range(const std::string& deck, int steps) {
    std::lock_guard<std::mutex> lock(mutex_);
    DeckState& state = running_[deck];
    ++state.phase;
    state.range = steps;
    state.steps = 0;
}

void TerminalProgress::Stage(const std::string& deck, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++running_[deck].steps;
    current_[deck] = text;
    // Set once any stage arrives, so report lines printed before it do not bring up a bar.
    stageSeen_ = true;
    if (quiet_)
        return;
    if (terminal_) {
        Redraw();
    } else {
        WriteLine(OneLine(text));
    }
}

void TerminalProgress::DeckFinished(const ConversionJob& job, JobOutcome outcome) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A deck that ended early counts whole, so the bar reaches the end.
    ++decksDone_;
    running_.erase(job.sourcePath);
    current_.erase(job.sourcePath);
    if (quiet_)
        return;
    if (!terminal_ && outcome == JobOutcome::Converted)
        WriteLine("Converted " + job.sourcePath);
    if (!terminal_ && outcome == JobOutcome::Cancelled)
        WriteLine("Cancelled " + job.sourcePath);
    if (terminal_)
        Redraw();
}

void TerminalProgress::Finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (barShown_)
        Write("\r\033[K");
    barShown_ = false;
}

std::string TerminalProgress::StatusLine(int columns) const {
    double decks = decksDone_;
    for (const auto& [path, deck] : running_)
        decks += Done(deck);
    // totalDecks_ is at least 1, so this never divides by zero; percent and hashes are truncated,
    // 1/6 giving 16% and 3 of 20.
    const double share = std::min(1.0, decks / totalDecks_);
    const int percent = static_cast<int>(share * 100);
    const int barWidth = 20;
    const int filled = static_cast<int>(share * barWidth);
    std::string line = "[" + std::string(filled, '#') + std::string(barWidth - filled, '.') + "] ";
    std::string pct = std::to_string(percent) + "%";
    // Pads the percentage to four columns: "16%" becomes " 16%", "100%" needs no pad.
    line += std::string(4 - std::min<size_t>(4, pct.size()), ' ') + pct;
    line += "  " + std::to_string(decksDone_) + "/" + std::to_string(totalDecks_) + " decks";
    if (!current_.empty()) {
        // "Stage\n/path/deck.ppt" shows the stage and the deck's file name; the
        // animation-preserving engine's "Stage\n\nWhat" shows both on one line.
        const std::string& text = current_.begin()->second;
        size_t nl = text.find('\n');
        std::string stage = nl == std::string::npos ? text : text.substr(0, nl);
        std::string rest = nl == std::string::npos ? "" : text.substr(nl + 1);
        // Strips the empty line between stage and step; a rest starting with "/" is a path and is
        // cut to its file name.
        rest.erase(0, rest.find_first_not_of('\n'));
        rest = rest.rfind('/', 0) == 0 ? FileNameOf(rest) : OneLine(rest);
        line += "  " + stage + " " + rest;
        if (current_.size() > 1)
            line += " (+" + std::to_string(current_.size() - 1) + ")";
    }
    // Never wrap: a wrapped line could not be redrawn in place. Cut at a character
    // boundary of UTF-8, counting code points as columns.
    size_t width = 0, cut = line.size();
    // Continuation bytes (10xxxxxx) add no column; the cut lands on the code point that would fill
    // the last column, so at most columns - 1 remain.
    for (size_t i = 0; i < line.size(); ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80)
            continue;
        if (static_cast<int>(++width) > columns - 1) {
            cut = i;
            break;
        }
    }
    return line.substr(0, cut);
}

std::shared_ptr<ReportSink> TerminalProgress::Sink() {
    struct LineSink : ReportSink {
        explicit LineSink(TerminalProgress& p) : progress(p) {}
        // Writes even in quiet mode, so these reports are the only output quiet leaves.
        void Show(ReportKind kind, const std::string& text, const std::string& context) override {
            std::lock_guard<std::mutex> lock(progress.mutex_);
            progress.WriteLine(FormatReportLine(kind, text, context));
        }
        TerminalProgress& progress;
    };
    return std::make_shared<LineSink>(*this);
}

// Every caller holds mutex_. The bar comes back under the line only while decks remain, so after
// the last deck no bar is left behind.
void TerminalProgress::WriteLine(const std::string& line) {
    std::string bytes;
    if (barShown_)
        bytes = "\r\033[K";
    bytes += line + "\n";
    barShown_ = false;
    Write(bytes);
    if (terminal_ && !quiet_ && decksDone_ < totalDecks_ && stageSeen_)
        Redraw();
}

void TerminalProgress::Redraw() {
    // Erasing to the end of the line removes what a longer previous status left.
    Write("\r" + StatusLine(TerminalColumns(fd_)) + "\033[K");
    barShown_ = true;
}

// Loops over partial writes and retries on EINTR; on any other error or a zero write, the rest is
// dropped silently.
void TerminalProgress::Write(const std::string& bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

}  // namespace lv
