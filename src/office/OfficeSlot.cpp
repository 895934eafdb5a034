#include "office/OfficeSlot.h"

#include "office/AutomationError.h"

namespace lv::office {

OfficeSlot::OfficeSlot(ReusableOfficeFactory start, OfficeSlotPolicy policy)
    : start_(std::move(start)), policy_(policy) {}

OfficeSlot::~OfficeSlot() {
    EndOffice();
}

std::unique_ptr<Application> OfficeSlot::Start() {
    if (office_ && office_->Serving()) {
        extra_.push_back(start_());
        ++started_;
        return extra_.back()->Serve();
    }
    // Whether the office is fit was judged when its last deck ended (or it was started
    // by Warm); while it waited it can only have ended or stopped answering.
    const bool waited = office_ != nullptr;
    if (waited && !office_->Answers(policy_.answerLimit))
        EndOffice();
    if (!office_)
        StartOffice();
    std::unique_ptr<Application> application;
    try {
        application = office_->Serve();
    } catch (const AutomationError&) {
        // A warm office may end between the check and the deck (killed while idle): the
        // deck gets a fresh one instead of the old one's error.
        if (!waited)
            throw;
        EndOffice();
        StartOffice();
        application = office_->Serve();
    }
    ++served_;
    return application;
}

ApplicationFactory OfficeSlot::Factory() {
    return [this] { return Start(); };
}

void OfficeSlot::DeckEnded(bool converted) {
    EndExtras();
    if (!office_)
        return;
    // An office still serving was not quit by its deck: it cannot be trusted with the next.
    if (!converted || office_->Serving() ||
        (policy_.restartAfter > 0 && served_ >= policy_.restartAfter) ||
        !office_->Unfit(policy_).empty())
        EndOffice();
}

void OfficeSlot::EndOffice() {
    EndExtras();
    if (office_) {
        office_->End();
        office_.reset();
    }
    served_ = 0;
}

void OfficeSlot::Warm() {
    if (!office_)
        StartOffice();
}

void OfficeSlot::StartOffice() {
    office_ = start_();
    ++started_;
}

void OfficeSlot::EndExtras() {
    for (auto& extra : extra_)
        extra->End();
    extra_.clear();
}

}  // namespace lv::office
