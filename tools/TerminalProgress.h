#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/ConversionJob.h"
#include "core/JobOutcome.h"
#include "core/ProgressCallback.h"
#include "platform/Report.h"

namespace lv {

// The converter's progress on standard error: on a terminal one status line with a bar
// that is redrawn in place, otherwise one plain line per stage. Report lines are printed
// through it (Sink()) so that they never break into the bar. Thread-safe: several decks
// may report at once.
class TerminalProgress {
public:
    // `fd` is where to write (standard error); `interrupted` says when Ctrl-C was pressed,
    // which the decks' progress turns into a cancel at their next stage.
    TerminalProgress(int fd, bool terminal, bool quiet, int totalDecks,
                     std::function<bool()> interrupted);

    // The progress of one deck, for the driver.
    std::unique_ptr<ProgressCallback> ForDeck(const ConversionJob& job);
    void DeckFinished(const ConversionJob& job, JobOutcome outcome);
    // Clears the status line.
    void Finish();

    // Cancels every deck in progress at once (their offices are ended), and every deck
    // made afterwards. Safe from any thread.
    void CancelAll();
    // The temporary folders of the decks in progress.
    std::vector<std::string> RunningTempFolders() const;

    // A report sink writing one line per report, like the plain standard-error sink.
    std::shared_ptr<ReportSink> Sink();

    // The status line for a terminal `columns` wide (without the line end).
    std::string StatusLine(int columns) const;

private:
    class DeckProgress;
    friend class DeckProgress;
    void Stage(const std::string& deck, const std::string& text);
    void Range(const std::string& deck, int steps);
    void WriteLine(const std::string& line);  // with the mutex held
    void Redraw();                            // with the mutex held
    void Write(const std::string& bytes);

    int fd_;
    bool terminal_;
    bool quiet_;
    int totalDecks_;
    std::function<bool()> interrupted_;
    mutable std::mutex mutex_;
    // How far one deck in progress is: its engine reports `phases` ranges of steps (the
    // slide-image engine one, the animation-preserving engine an analysis and a
    // composition), each announced before its steps.
    struct DeckState {
        int phases = 1;
        int phase = 0;  // ranges announced so far
        int range = 0;  // steps of the current range
        int steps = 0;  // steps reported in it
    };
    // The share of its bar a deck in progress has filled, 0..1.
    static double Done(const DeckState& deck);

    int decksDone_ = 0;
    std::map<std::string, DeckState> running_;    // deck path → how far it is
    std::map<std::string, std::string> current_;  // deck path → its latest stage text
    bool barShown_ = false;
    bool stageSeen_ = false;  // a stage has been reported: the bar is in use
    bool cancelAll_ = false;
    std::set<DeckProgress*> decks_;  // in progress
};

}  // namespace lv
