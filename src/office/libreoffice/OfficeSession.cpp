/*
 * Carries out one deck's use of an office: CheckOpen refuses calls once the session is closed or
 * aborted, ThrowCurrentAs sorts a failed call into cancelled, not answering, crashed or plain
 * failure, and Track and Untrack hold the deck's open documents until Quit closes them. Quit then
 * ends the office or keeps it for the next deck. Abort may come from another thread, so it and
 * Quit decide under stateMutex_: once Quit has kept the office, Abort leaves it alone.
 */
#include "office/libreoffice/OfficeSession.h"

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/util/XCloseable.hpp>

namespace lv::office {

using namespace com::sun::star;

OfficeSession::OfficeSession(std::shared_ptr<OfficeInstance> office, bool keep,
                             std::function<void()> onQuit)
    : office_(std::move(office)), keep_(keep), onQuit_(std::move(onQuit)) {}

OfficeSession::~OfficeSession() {
    Quit();
}

void OfficeSession::CheckOpen(const std::string& what) const {
    // Abort alone gives the cancelled text; once Quit has also run, closed_ wins and the text says
    // the office was already closed.
    if (aborted_ && !closed_) {
        throw AutomationError(ErrorCode::OfficeClosed,
                              "LibreOffice was ended while " + what + ": cancelled");
    }
    if (closed_ || office_->Terminated()) {
        throw AutomationError(ErrorCode::OfficeClosed,
                              "LibreOffice has already been closed (while " + what + ")");
    }
}

void OfficeSession::Abort() {
    // An office kept after Quit serves the slot's next deck, not this one.
    std::lock_guard<std::mutex> lock(stateMutex_);
    if (kept_)
        return;
    aborted_ = true;
    office_->Process().Kill();
}

// The order matters: a cancel comes first, then a watchdog that fired. Only for an unexplained
// loss does it wait up to 2 s, so that EndDescription has an exit status or signal to report.
AutomationError OfficeSession::Lost(const std::string& what) {
    if (aborted_) {
        return AutomationError(ErrorCode::OfficeClosed,
                               "LibreOffice was ended while " + what + ": cancelled");
    }
    if (office_->Guard().Fired()) {
        return AutomationError(ErrorCode::OfficeNotResponding,
                               "LibreOffice stopped answering while " + what +
                                   " (no reply within " + DurationText(office_->Guard().Limit()) +
                                   ") and was ended");
    }
    office_->Process().WaitForEnd(std::chrono::seconds(2));
    std::string how = office_->Process().EndDescription();
    return AutomationError(
        ErrorCode::OfficeCrashed,
        "LibreOffice ended unexpectedly while " + what + (how.empty() ? "" : " (" + how + ")"));
}

// Only valid inside a catch block: the bare throw rethrows the exception being handled so that it
// can be sorted by type.
void OfficeSession::ThrowCurrentAs(const std::string& what) {
    try {
        throw;
    } catch (const AutomationError&) {
        throw;
    } catch (const lang::DisposedException&) {
        throw Lost(what);
    } catch (const uno::Exception& e) {
        // Any UNO error after an abort, a fired watchdog or an ended process is reported as the
        // loss that most likely caused it, not as its own message.
        if (aborted_ || office_->Guard().Fired() || office_->Process().HasEnded())
            throw Lost(what);
        throw AutomationError(ErrorCode::Failed,
                              "LibreOffice failed while " + what + ": " + FromOffice(e.Message));
    } catch (const std::exception& e) {
        throw AutomationError(ErrorCode::Failed, "failed while " + what + ": " + e.what());
    }
}

void OfficeSession::Track(const uno::Reference<lang::XComponent>& document) {
    std::lock_guard<std::mutex> lock(documentsMutex_);
    documents_.push_back(document);
}

void OfficeSession::Untrack(const uno::Reference<lang::XComponent>& document) {
    std::lock_guard<std::mutex> lock(documentsMutex_);
    for (auto it = documents_.begin(); it != documents_.end(); ++it) {
        if (*it == document) {
            documents_.erase(it);
            return;
        }
    }
}

void OfficeSession::Quit() {
    if (closed_)
        return;
    // Set first, so a second Quit (such as from the destructor) returns at once.
    closed_ = true;
    std::vector<uno::Reference<lang::XComponent>> documents;
    {
        std::lock_guard<std::mutex> lock(documentsMutex_);
        // Swapped out under the lock, so a Track or Untrack from another thread never sees the
        // list while it is being closed.
        documents.swap(documents_);
    }
    bool closedAll = false;
    if (!office_->Ended()) {
        try {
            // The watchdog bounds all closes together to 10 s; any failure skips closedAll, so the
            // office is not kept.
            Watchdog::Scope scope(office_->Guard(), std::chrono::seconds(10));
            for (auto& document : documents) {
                uno::Reference<util::XCloseable> closeable(document, uno::UNO_QUERY);
                if (closeable.is())
                    closeable->close(true);
            }
            closedAll = true;
        } catch (...) {
            // The office has ended, stopped answering or kept a document open: it is
            // not handed on.
        }
    }
    // Drops the document references before the office is ended or handed on.
    documents.clear();
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        // Example: keep_ true, every close done, no abort and the office still running gives kept_
        // true, and Terminate is skipped.
        kept_ = keep_ && closedAll && !aborted_ && !office_->Ended();
    }
    if (!kept_)
        office_->Terminate();
    if (onQuit_)
        onQuit_();
}

}  // namespace lv::office
