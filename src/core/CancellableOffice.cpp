#include "core/CancellableOffice.h"

#include <memory>

#include "office/AutomationError.h"
#include "office/LibreOfficeApplication.h"

namespace lv {
namespace {

// Passes every call on to the office it owns; while it lives, a cancel aborts that
// office. The hook goes before the office does, so no abort reaches a dead office.
class CancellableApplication : public office::Application {
public:
    CancellableApplication(std::unique_ptr<office::Application> inner, Cancellation& cancellation)
        : inner_(std::move(inner)) {
        office::Application* office = inner_.get();
        hook_ = cancellation.OnCancel([office] { office->Abort(); });
    }
    ~CancellableApplication() override {
        hook_.reset();
        inner_.reset();
    }
    std::unique_ptr<office::Presentations> Presentations() override {
        return inner_->Presentations();
    }
    void Quit() override { inner_->Quit(); }
    void Abort() override { inner_->Abort(); }

private:
    std::unique_ptr<office::Application> inner_;
    std::unique_ptr<Cancellation::Hook> hook_;
};

}  // namespace

office::ApplicationFactory CancellableOffice(office::ApplicationFactory start,
                                             Cancellation& cancellation) {
    if (!start)
        start = office::LibreOfficeFactory();
    return [start = std::move(start), &cancellation]() -> std::unique_ptr<office::Application> {
        if (cancellation.Cancelled()) {
            throw office::AutomationError(office::ErrorCode::OfficeClosed,
                                          "the conversion was cancelled");
        }
        return std::make_unique<CancellableApplication>(start(), cancellation);
    };
}

}  // namespace lv
