/*
 * Starts LibreOffice and wraps it as an Application. Start builds one OfficeInstance behind one
 * OfficeSession, and LibreOfficeApplication forwards Presentations, Quit, Abort and the test
 * accessors to that session. WarmLibreOffice instead keeps one OfficeInstance for several decks.
 * It gives each deck a new session over that instance, whose end callback clears a shared serving
 * flag, and it decides whether the office may take another deck.
 */
#include "office/LibreOfficeApplication.h"

#include <atomic>

#include "office/libreoffice/LibreOfficePresentation.h"
#include "office/libreoffice/OfficeInstance.h"
#include "office/libreoffice/OfficeSession.h"

namespace lv::office {

std::unique_ptr<LibreOfficeApplication> LibreOfficeApplication::Start(
    const LibreOfficeOptions& options) {
    return std::make_unique<LibreOfficeApplication>(
        std::make_shared<OfficeSession>(std::make_shared<OfficeInstance>(options)));
}

namespace {

// A LibreOffice kept running between decks: each deck gets a session of its own over
// the same office, which its Quit leaves running when the office is sound.
class WarmLibreOffice : public ReusableOffice {
public:
    explicit WarmLibreOffice(const LibreOfficeOptions& options)
        : office_(std::make_shared<OfficeInstance>(options)),
          serving_(std::make_shared<std::atomic<bool>>(false)) {}
    ~WarmLibreOffice() override { End(); }

    std::unique_ptr<Application> Serve() override {
        if (office_->Ended()) {
            throw AutomationError(ErrorCode::OfficeClosed, "LibreOffice has already been closed");
        }
        *serving_ = true;
        // The lambda holds its own copy of the shared flag. The session can therefore clear it
        // when the deck ends, even if this WarmLibreOffice is destroyed first.
        auto serving = serving_;
        return std::make_unique<LibreOfficeApplication>(
            std::make_shared<OfficeSession>(office_, true, [serving] { *serving = false; }));
    }

    bool Serving() const override { return *serving_; }

    // An empty string means the office may serve again; otherwise the first failing check gives
    // the reason. A limit of 0 or less skips the memory check. Example: with a limit of 2048 and
    // 2100 MiB resident, it answers "it uses more than 2048 MiB".
    std::string Unfit(const OfficeSlotPolicy& policy) const override {
        if (office_->Ended())
            return "it has ended";
        if (office_->HoldsDocumentFonts())
            return "it holds a deck's embedded fonts";
        if (policy.memoryLimitMiB > 0 && office_->ResidentMiB() > policy.memoryLimitMiB)
            return "it uses more than " + std::to_string(policy.memoryLimitMiB) + " MiB";
        return "";
    }

    bool Answers(std::chrono::milliseconds limit) override { return office_->Answers(limit); }

    void End() override { office_->Terminate(); }

private:
    std::shared_ptr<OfficeInstance> office_;
    std::shared_ptr<std::atomic<bool>> serving_;
};

}  // namespace

ReusableOfficeFactory ReusableLibreOffice(const LibreOfficeOptions& options) {
    // The options are captured by value, so each call of the factory starts its own office from
    // the same settings.
    return [options]() -> std::unique_ptr<ReusableOffice> {
        return std::make_unique<WarmLibreOffice>(options);
    };
}

LibreOfficeApplication::LibreOfficeApplication(std::shared_ptr<OfficeSession> session)
    : session_(std::move(session)) {}

LibreOfficeApplication::~LibreOfficeApplication() {
    Quit();
}

std::unique_ptr<office::Presentations> LibreOfficeApplication::Presentations() {
    // Checking here makes every call after Quit throw OfficeClosed instead of reaching a closed
    // session.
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
