#include "office/LibreOfficeApplication.h"

#include "office/libreoffice/LibreOfficePresentation.h"
#include "office/libreoffice/OfficeSession.h"

namespace lv::office {

std::unique_ptr<LibreOfficeApplication> LibreOfficeApplication::Start(
    const LibreOfficeOptions& options) {
    return std::make_unique<LibreOfficeApplication>(std::make_shared<OfficeSession>(options));
}

LibreOfficeApplication::LibreOfficeApplication(std::shared_ptr<OfficeSession> session)
    : session_(std::move(session)) {}

LibreOfficeApplication::~LibreOfficeApplication() {
    Quit();
}

std::unique_ptr<office::Presentations> LibreOfficeApplication::Presentations() {
    if (session_->Closed()) {
        throw AutomationError(ErrorCode::OfficeClosed, "LibreOffice has already been closed");
    }
    return MakeLibreOfficePresentations(session_);
}

void LibreOfficeApplication::Quit() {
    session_->Quit();
}

void LibreOfficeApplication::Abort() {
    session_->Abort();
}

int LibreOfficeApplication::ProcessId() const {
    return session_->Process().Pid();
}

std::string LibreOfficeApplication::PrivateFolder() const {
    return session_->Process().PrivateFolder();
}

std::string LibreOfficeApplication::PipeFile() const {
    return session_->Process().PipeFile();
}

std::chrono::duration<double> LibreOfficeApplication::StartDuration() const {
    return session_->StartDuration();
}

void EndEveryLibreOffice() {
    EndEveryOffice();
}

ApplicationFactory LibreOfficeFactory(const LibreOfficeOptions& options) {
    return [options]() -> std::unique_ptr<Application> {
        return LibreOfficeApplication::Start(options);
    };
}

}  // namespace lv::office
