#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include "office/LibreOfficeApplication.h"
#include "office/libreoffice/OfficeProcess.h"
#include "office/libreoffice/Watchdog.h"

namespace lv::office {

// One running office and our connection to it: the process, the UNO bridge and the
// watchdog that ends the process when a call does not return. It may serve one deck
// after another (each through an OfficeSession of its own); it is ended by Terminate or
// when the last owner lets go.
class OfficeInstance {
public:
    // Starts the office and connects; throws AutomationError(OfficeNotStarted).
    explicit OfficeInstance(const LibreOfficeOptions& options);
    ~OfficeInstance();
    OfficeInstance(const OfficeInstance&) = delete;
    OfficeInstance& operator=(const OfficeInstance&) = delete;

    com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2> Desktop() const {
        return desktop_;
    }
    com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext> Context() const {
        return context_;
    }
    bool HasReaderComponent() const { return !readerComponent_.empty(); }
    const LibreOfficeOptions& Options() const { return options_; }
    Watchdog& Guard() { return *watchdog_; }
    OfficeProcess& Process() { return *process_; }
    std::chrono::duration<double> StartDuration() const { return startDuration_; }

    // Whether the office has ended, was killed by the watchdog or by an abort.
    bool Ended() const;
    // Whether Terminate has been called.
    bool Terminated() const { return terminated_; }
    // Whether the office answers a cheap call within `limit` (the watchdog ends it if
    // not). Never throws.
    bool Answers(std::chrono::milliseconds limit);
    // The office process's resident memory in MiB (0 when it cannot be read).
    int64_t ResidentMiB() const;
    // Whether a deck's embedded fonts were made available to the office: they stay
    // active for as long as the office runs and would draw a later deck's text.
    bool HoldsDocumentFonts() const;

    // Asks the office to end, waits, kills it if needed, then removes its profile and
    // pipe. Never throws; safe to call twice.
    void Terminate();

private:
    void Connect(std::chrono::milliseconds startTimeout);

    LibreOfficeOptions options_;
    std::string readerComponent_;
    std::unique_ptr<OfficeProcess> process_;
    std::unique_ptr<Watchdog> watchdog_;
    com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext> context_;
    com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2> desktop_;
    std::atomic<bool> terminated_{false};
    std::chrono::duration<double> startDuration_{0};
};

// A limit as the error texts give it: "120 s", or "1500 ms" when not whole seconds.
std::string DurationText(std::chrono::milliseconds duration);

// UTF-8 to and from the office's strings.
rtl::OUString ToOffice(const std::string& text);
std::string FromOffice(const rtl::OUString& text);

}  // namespace lv::office
