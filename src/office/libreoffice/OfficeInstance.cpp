#include "office/libreoffice/OfficeInstance.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/ConnectionSetupException.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <cppuhelper/bootstrap.hxx>

#include "office/AutomationError.h"

namespace lv::office {

using namespace com::sun::star;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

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

}  // namespace

std::string DurationText(std::chrono::milliseconds duration) {
    auto ms = duration.count();
    if (ms % 1000 == 0)
        return std::to_string(ms / 1000) + " s";
    return std::to_string(ms) + " ms";
}

rtl::OUString ToOffice(const std::string& text) {
    return rtl::OStringToOUString(rtl::OString(text.data(), static_cast<sal_Int32>(text.size())),
                                  RTL_TEXTENCODING_UTF8);
}

std::string FromOffice(const rtl::OUString& text) {
    return rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8).getStr();
}

OfficeInstance::OfficeInstance(const LibreOfficeOptions& options) : options_(options) {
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

OfficeInstance::~OfficeInstance() {
    Terminate();
}

void OfficeInstance::Connect(std::chrono::milliseconds startTimeout) {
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
            throw fail("it did not answer within " + DurationText(startTimeout));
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
            throw fail("it did not accept a connection within " + DurationText(startTimeout) +
                       (lastError.empty() ? "" : " (last: " + lastError + ")"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool OfficeInstance::Ended() const {
    return terminated_ || process_->HasEnded() || process_->KillRequested() || watchdog_->Fired();
}

bool OfficeInstance::Answers(std::chrono::milliseconds limit) {
    if (Ended() || !desktop_.is())
        return false;
    try {
        Watchdog::Scope scope(*watchdog_, limit);
        // A cheap round trip through the office's main loop: a hung or dialog-bound
        // office does not answer it.
        desktop_->getComponents();
        return !Ended();
    } catch (...) {
        return false;
    }
}

int64_t OfficeInstance::ResidentMiB() const {
    const int pid = process_->Pid();
    if (pid <= 0)
        return 0;
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtoll(line.c_str() + 6, nullptr, 10) / 1024;
    }
    return 0;
}

bool OfficeInstance::HoldsDocumentFonts() const {
    // Where the office writes a document's embedded fonts before it activates them.
    const std::string folder =
        process_->PrivateFolder() + "/profile/user/temp/embeddedfonts/fromdocs";
    std::error_code ec;
    return fs::exists(folder, ec) && !fs::is_empty(folder, ec);
}

void OfficeInstance::Terminate() {
    if (terminated_)
        return;
    terminated_ = true;
    if (!process_->HasEnded() && desktop_.is()) {
        try {
            Watchdog::Scope scope(*watchdog_, std::chrono::seconds(10));
            desktop_->terminate();
        } catch (...) {
            // A terminating office drops the connection before it answers.
        }
        if (!process_->WaitForEnd(std::chrono::seconds(5)))
            process_->Kill();
    }
    desktop_.clear();
    context_.clear();
    process_->Remove();
}

}  // namespace lv::office
