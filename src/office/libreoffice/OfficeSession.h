#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include "office/AutomationError.h"
#include "office/LibreOfficeApplication.h"
#include "office/libreoffice/OfficeInstance.h"
#include "office/libreoffice/OfficeProcess.h"
#include "office/libreoffice/Watchdog.h"

namespace lv::office {

// One deck's use of a running office, as the objects of the LibreOffice backend share
// it: the office, and the documents the deck has open. Every call across the connection
// goes through Run, which arms the office's watchdog and turns its failures into
// AutomationErrors. Quit closes the deck's documents unsaved, then either ends the office
// or (for an office a job slot keeps warm) hands it back for the next deck; later calls
// through this session throw OfficeClosed either way.
class OfficeSession {
public:
    // `keep`: Quit leaves a sound office running for the next deck instead of ending it.
    // `onQuit` is called once Quit is done.
    explicit OfficeSession(std::shared_ptr<OfficeInstance> office, bool keep = false,
                           std::function<void()> onQuit = {});
    ~OfficeSession();
    OfficeSession(const OfficeSession&) = delete;
    OfficeSession& operator=(const OfficeSession&) = delete;

    // Runs `call` (which talks to the office) under the watchdog. `what` says what the
    // call does, naming the file ("opening /x/a.ppt"), for the error texts.
    template <class Call>
    auto Run(const std::string& what, Call&& call) -> decltype(call()) {
        CheckOpen(what);
        Watchdog::Scope scope(office_->Guard());
        try {
            return call();
        } catch (...) {
            ThrowCurrentAs(what);
        }
    }

    // The error for a call that failed because the office stopped answering or ended.
    AutomationError Lost(const std::string& what);

    com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2> Desktop() const {
        return office_->Desktop();
    }
    // The office's component context (remote).
    com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext> Context() const {
        return office_->Context();
    }
    // Whether the office was started with the reader component registered.
    bool HasReaderComponent() const { return office_->HasReaderComponent(); }
    // Whether the deck's snapshot takes the laid-out text.
    bool TextLayout() const { return office_->Options().textLayout; }

    // Documents are closed before the session ends.
    void Track(const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document);
    void Untrack(const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document);

    // Kills the office at once from any thread (the conversion was cancelled): the call
    // in progress fails with an error saying so. Quit still cleans up.
    void Abort();

    // Closes the deck's documents unsaved; then ends the office (terminate, wait, kill,
    // remove the profile and the pipe) unless it is kept and sound. Never throws.
    void Quit();
    bool Closed() const { return closed_; }

    OfficeProcess& Process() { return office_->Process(); }
    std::chrono::duration<double> StartDuration() const { return office_->StartDuration(); }

private:
    void CheckOpen(const std::string& what) const;
    [[noreturn]] void ThrowCurrentAs(const std::string& what);

    std::shared_ptr<OfficeInstance> office_;
    bool keep_;
    std::function<void()> onQuit_;
    std::mutex documentsMutex_;
    std::vector<com::sun::star::uno::Reference<com::sun::star::lang::XComponent>> documents_;
    bool closed_ = false;
    std::mutex stateMutex_;  // Abort may come from another thread while Quit runs
    std::atomic<bool> aborted_{false};
    bool kept_ = false;
};

}  // namespace lv::office
