#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include "office/AutomationError.h"
#include "office/LibreOfficeApplication.h"
#include "office/libreoffice/OfficeProcess.h"
#include "office/libreoffice/Watchdog.h"

namespace lv::office {

// One running office as the objects of the LibreOffice backend share it: the process,
// the UNO connection to it, the watchdog, and the documents it has open. Every call
// across the connection goes through Call, which arms the watchdog and turns the
// office's failures into AutomationErrors.
class OfficeSession {
public:
    // Starts the office and connects; throws AutomationError(OfficeNotStarted).
    explicit OfficeSession(const LibreOfficeOptions& options);
    ~OfficeSession();
    OfficeSession(const OfficeSession&) = delete;
    OfficeSession& operator=(const OfficeSession&) = delete;

    // Runs `call` (which talks to the office) under the watchdog. `what` says what the
    // call does, naming the file ("opening /x/a.ppt"), for the error texts.
    template <class Call>
    auto Run(const std::string& what, Call&& call) -> decltype(call()) {
        CheckOpen(what);
        Watchdog::Scope scope(*watchdog_);
        try {
            return call();
        } catch (...) {
            ThrowCurrentAs(what);
        }
    }

    // The error for a call that failed because the office stopped answering or ended.
    AutomationError Lost(const std::string& what);

    com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2> Desktop() const {
        return desktop_;
    }
    // The office's component context (remote).
    com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext> Context() const {
        return context_;
    }
    // Whether the office was started with the reader component registered.
    bool HasReaderComponent() const { return !readerComponent_.empty(); }
    // Whether the deck's snapshot takes the laid-out text.
    bool TextLayout() const { return options_.textLayout; }

    // Documents are closed before the office is terminated.
    void Track(const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document);
    void Untrack(const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document);

    // Kills the office at once from any thread (the conversion was cancelled): the call
    // in progress fails with an error saying so. Quit still cleans up.
    void Abort();

    // Terminate, wait, kill; then remove the profile and the pipe. Never throws.
    void Quit();
    bool Closed() const { return closed_; }

    OfficeProcess& Process() { return *process_; }
    std::chrono::duration<double> StartDuration() const { return startDuration_; }

private:
    void Connect(std::chrono::milliseconds startTimeout);
    void CheckOpen(const std::string& what) const;
    [[noreturn]] void ThrowCurrentAs(const std::string& what);

    LibreOfficeOptions options_;
    std::string readerComponent_;
    std::unique_ptr<OfficeProcess> process_;
    std::unique_ptr<Watchdog> watchdog_;
    com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext> context_;
    com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2> desktop_;
    std::mutex documentsMutex_;
    std::vector<com::sun::star::uno::Reference<com::sun::star::lang::XComponent>> documents_;
    bool closed_ = false;
    std::atomic<bool> aborted_{false};
    std::chrono::duration<double> startDuration_{0};
};

// UTF-8 to and from the office's strings.
rtl::OUString ToOffice(const std::string& text);
std::string FromOffice(const rtl::OUString& text);

}  // namespace lv::office
