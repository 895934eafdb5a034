#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "office/Application.h"
#include "office/OfficeSlot.h"

namespace lv::office {

struct LibreOfficeOptions {
    // Folder holding soffice.bin and the UNO type libraries.
    std::string programFolder = "/usr/lib/libreoffice/program";
    // An office that takes longer than this to answer one call is killed, and the call
    // throws OfficeNotResponding.
    std::chrono::milliseconds callTimeout{120000};
    // Longest wait for a starting office to accept the connection.
    std::chrono::milliseconds startTimeout{60000};
    // The .component file registering the reader that takes a deck's snapshot inside the
    // office in one call. Empty: the one built with the program, when it exists; a
    // missing file means the snapshot is read by remote calls (slower, with a warning).
    std::string readerComponent;
    // Whether the snapshot holds the text as the office lays it out (lines, baselines,
    // advances, bullets and numbers as drawn); off only to measure what that costs.
    bool textLayout = true;
};

class OfficeSession;

// The Application backed by a private headless LibreOffice: its own soffice.bin
// process, user profile (in a new temporary folder) and pipe. The process dies with
// ours. Quit (or the destructor) ends it and removes the profile and the pipe.
class LibreOfficeApplication : public Application {
public:
    // Starts the office and connects to it; throws AutomationError(OfficeNotStarted)
    // with the reason (nothing is left behind then).
    static std::unique_ptr<LibreOfficeApplication> Start(const LibreOfficeOptions& options = {});

    ~LibreOfficeApplication() override;
    std::unique_ptr<office::Presentations> Presentations() override;
    void Quit() override;
    void Abort() override;  // kills the office, as its watchdog does

    // For tests and benchmarks: the office's process id (0 once ended), its private
    // folder (profile and log), the socket file of its pipe, and how long the start took.
    int ProcessId() const;
    std::string PrivateFolder() const;
    std::string PipeFile() const;
    std::chrono::duration<double> StartDuration() const;

    explicit LibreOfficeApplication(std::shared_ptr<OfficeSession> session);

private:
    std::shared_ptr<OfficeSession> session_;
};

// A factory starting a LibreOfficeApplication with these options.
ApplicationFactory LibreOfficeFactory(const LibreOfficeOptions& options = {});

// A factory starting LibreOffices that serve one deck after another (for an OfficeSlot):
// a deck's Quit closes its documents unsaved and leaves the office running. A deck whose
// embedded fonts the office made available leaves it unfit for the next deck.
ReusableOfficeFactory ReusableLibreOffice(const LibreOfficeOptions& options = {});

// Kills every LibreOffice this process started and removes their private folders and
// pipes at once, for a program about to end abruptly.
void EndEveryLibreOffice();

}  // namespace lv::office
