#include "office/libreoffice/OfficeSession.h"

#include <unistd.h>

#include <cstdlib>
#include <thread>

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/ConnectionSetupException.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>

namespace lv::office {

using namespace com::sun::star;
using Clock = std::chrono::steady_clock;

namespace {

// The UNO environment of our own process, made once and shared by every session. It is
// bootstrapped from the office's own fundamentalrc so that it knows every type the office
// does: without the type descriptions, the bridge cannot map calls on remote interfaces
// (the first acquire of a remote XDesktop would crash inside the bridge).
uno::Reference<uno::XComponentContext> LocalContext(const std::string& programFolder) {
    static uno::Reference<uno::XComponentContext> context = [&programFolder] {
        // The bootstrap reads URE_BOOTSTRAP. Set on every attempt: a failed one (an office
        // folder without the runtime) leaves the static unset, and the next tries again.
        std::string ini = "vnd.sun.star.pathname:" + programFolder + "/fundamentalrc";
        setenv("URE_BOOTSTRAP", ini.c_str(), 1);
        return cppu::defaultBootstrap_InitialComponentContext();
    }();
    return context;
}

bool Readable(const std::string& file) {
    return !file.empty() && access(file.c_str(), R_OK) == 0;
}

// The installed registration, PREFIX/LIBDIR/lumivane beside the program's PREFIX/bin; ""
// when the program's own path cannot be read.
std::string InstalledReaderComponent() {
#ifdef LV_INSTALL_LIBDIR
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "";
    std::string exe(path, static_cast<size_t>(length));
    std::string bin = exe.substr(0, exe.rfind('/'));
    return bin + "/../" LV_INSTALL_LIBDIR "/lumivane/lumivane-reader.component";
#else
    return "";
#endif
}

// The reader component's registration: the one named, else the installed one, else the
// one built with the program; "" when none of them exists.
std::string ReaderComponentFile(const std::string& named) {
    if (!named.empty())
        return Readable(named) ? named : "";
    std::string installed = InstalledReaderComponent();
    if (Readable(installed))
        return installed;
#ifdef LV_READER_COMPONENT
    if (Readable(LV_READER_COMPONENT))
        return LV_READER_COMPONENT;
#endif
    return "";
}

std::string Seconds(std::chrono::milliseconds duration) {
    auto ms = duration.count();
    if (ms % 1000 == 0)
        return std::to_string(ms / 1000) + " s";
    return std::to_string(ms) + " ms";
}

}  // namespace

rtl::OUString ToOffice(const std::string& text) {
    return rtl::OStringToOUString(rtl::OString(text.data(), static_cast<sal_Int32>(text.size())),
                                  RTL_TEXTENCODING_UTF8);
}

std::string FromOffice(const rtl::OUString& text) {
    return rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8).getStr();
}

OfficeSession::OfficeSession(const LibreOfficeOptions& options) : options_(options) {
    auto started = Clock::now();
    readerComponent_ = ReaderComponentFile(options.readerComponent);
    process_ = std::make_unique<OfficeProcess>(options.programFolder, readerComponent_);
    OfficeProcess* process = process_.get();
    watchdog_ = std::make_unique<Watchdog>(options.callTimeout, [process] { process->Kill(); });
    try {
        Connect(options.startTimeout);
    } catch (...) {
        watchdog_.reset();
        desktop_.clear();
        context_.clear();
        process_->Remove();
        throw;
    }
    startDuration_ = Clock::now() - started;
}

OfficeSession::~OfficeSession() {
    Quit();
}

void OfficeSession::Connect(std::chrono::milliseconds startTimeout) {
    auto fail = [this](const std::string& reason) {
        std::string log = process_->LogTail();
        return AutomationError(ErrorCode::OfficeNotStarted,
                               "LibreOffice could not be started: " + reason +
                                   (log.empty() ? "" : " (it wrote: " + log + ")"));
    };
    uno::Reference<bridge::XUnoUrlResolver> resolver;
    try {
        resolver = bridge::UnoUrlResolver::create(LocalContext(options_.programFolder));
    } catch (const uno::Exception& e) {
        throw fail("the UNO runtime could not be set up: " + FromOffice(e.Message));
    }
    const auto deadline = Clock::now() + startTimeout;
    const auto url = ToOffice(process_->ConnectUrl());
    std::string lastError;
    for (;;) {
        if (watchdog_->Fired())
            throw fail("it did not answer within " + Seconds(startTimeout));
        if (process_->HasEnded())
            throw fail(process_->EndDescription());
        try {
            Watchdog::Scope scope(*watchdog_, startTimeout);
            context_.set(resolver->resolve(url), uno::UNO_QUERY_THROW);
            desktop_ = frame::Desktop::create(context_);
            process_->RecordSocketFiles();
            return;
        } catch (const connection::NoConnectException&) {
        } catch (const connection::ConnectionSetupException&) {
        } catch (const uno::Exception& e) {
            // An office reached while it is still setting itself up (most often on a busy
            // machine) drops the connection or lacks its services for a moment: try again
            // until it has ended or the time is up.
            lastError = FromOffice(e.Message);
            context_.clear();
            desktop_.clear();
            if (process_->WaitForEnd(std::chrono::milliseconds(200)) && !watchdog_->Fired())
                throw fail(process_->EndDescription());
        }
        if (Clock::now() > deadline) {
            process_->Kill();
            throw fail("it did not accept a connection within " + Seconds(startTimeout) +
                       (lastError.empty() ? "" : " (last: " + lastError + ")"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void OfficeSession::CheckOpen(const std::string& what) const {
    if (aborted_ && !closed_) {
        throw AutomationError(ErrorCode::OfficeClosed,
                              "LibreOffice was ended while " + what + ": cancelled");
    }
    if (closed_) {
        throw AutomationError(ErrorCode::OfficeClosed,
                              "LibreOffice has already been closed (while " + what + ")");
    }
}

void OfficeSession::Abort() {
    aborted_ = true;
    process_->Kill();
}

AutomationError OfficeSession::Lost(const std::string& what) {
    if (aborted_) {
        return AutomationError(ErrorCode::OfficeClosed,
                               "LibreOffice was ended while " + what + ": cancelled");
    }
    if (watchdog_->Fired()) {
        return AutomationError(ErrorCode::OfficeNotResponding,
                               "LibreOffice stopped answering while " + what +
                                   " (no reply within " + Seconds(watchdog_->Limit()) +
                                   ") and was ended");
    }
    process_->WaitForEnd(std::chrono::seconds(2));
    std::string how = process_->EndDescription();
    return AutomationError(
        ErrorCode::OfficeCrashed,
        "LibreOffice ended unexpectedly while " + what + (how.empty() ? "" : " (" + how + ")"));
}

void OfficeSession::ThrowCurrentAs(const std::string& what) {
    try {
        throw;
    } catch (const AutomationError&) {
        throw;
    } catch (const lang::DisposedException&) {
        throw Lost(what);
    } catch (const uno::Exception& e) {
        if (aborted_ || watchdog_->Fired() || process_->HasEnded())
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
    closed_ = true;
    std::vector<uno::Reference<lang::XComponent>> documents;
    {
        std::lock_guard<std::mutex> lock(documentsMutex_);
        documents.swap(documents_);
    }
    if (!process_->HasEnded() && desktop_.is()) {
        try {
            Watchdog::Scope scope(*watchdog_, std::chrono::seconds(10));
            for (auto& document : documents) {
                uno::Reference<util::XCloseable> closeable(document, uno::UNO_QUERY);
                if (closeable.is())
                    closeable->close(true);
            }
            desktop_->terminate();
        } catch (...) {
            // A terminating office drops the connection before it answers.
        }
        if (!process_->WaitForEnd(std::chrono::seconds(5)))
            process_->Kill();
    }
    documents.clear();
    desktop_.clear();
    context_.clear();
    process_->Remove();
}

}  // namespace lv::office
