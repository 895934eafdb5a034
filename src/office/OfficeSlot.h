#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "office/Application.h"

namespace lv::office {

// When a job slot ends its office and starts a fresh one.
struct OfficeSlotPolicy {
    // Decks one office serves before a fresh one is started; 0 or less: no limit.
    int restartAfter = 50;
    // Resident memory (MiB) past which the office is ended after its deck; 0: no limit.
    int64_t memoryLimitMiB = 1536;
    // How long a warm office may take to answer a short call before its next deck.
    std::chrono::milliseconds answerLimit{5000};
};

// An office that can serve one deck after another: each deck gets an Application of its
// own, whose Quit closes the deck's documents unsaved and leaves a sound office running
// for the next deck (an office that was aborted or failed is ended by that Quit).
class ReusableOffice {
public:
    virtual ~ReusableOffice() = default;

    // An Application for the next deck. Throws AutomationError.
    virtual std::unique_ptr<Application> Serve() = 0;
    // Whether an Application it served has not quit yet.
    virtual bool Serving() const = 0;
    // Why the office must not serve another deck ("it has ended", ...), or "" when it
    // may. Cheap: no call into the office.
    virtual std::string Unfit(const OfficeSlotPolicy& policy) const = 0;
    // Whether the office answers a short call within `limit`. Never throws.
    virtual bool Answers(std::chrono::milliseconds limit) = 0;
    // Ends the office and removes what it left. Never throws.
    virtual void End() = 0;
};

// Starts a ReusableOffice; throws AutomationError(OfficeNotStarted) when it cannot.
using ReusableOfficeFactory = std::function<std::unique_ptr<ReusableOffice>()>;

// The office of one job slot (one of the converter's --jobs, the program's conversion
// list): decks converted one after another on the slot are served by one warm office
// instead of a new one each. A fresh office is started after a deck that did not
// convert, after `restartAfter` decks, past the memory limit, and when the office has
// ended or does not answer before the next deck. Used by one thread at a time; the
// office ends with the slot, so a slot that is done holds no office.
class OfficeSlot {
public:
    explicit OfficeSlot(ReusableOfficeFactory start, OfficeSlotPolicy policy = {});
    ~OfficeSlot();
    OfficeSlot(const OfficeSlot&) = delete;
    OfficeSlot& operator=(const OfficeSlot&) = delete;

    // The Application for the slot's next deck (what the engines' factory returns).
    // Throws AutomationError.
    std::unique_ptr<Application> Start();
    // Start, as an ApplicationFactory bound to this slot (which must outlive it).
    ApplicationFactory Factory();
    // The deck served last has ended; a deck that did not convert takes its office
    // with it.
    void DeckEnded(bool converted);
    // Ends the office now (the slot starts a fresh one when asked again).
    void EndOffice();
    // Starts the slot's office now when it has none, so that the next deck finds it
    // running instead of waiting for its start. Throws AutomationError.
    void Warm();
    // Whether the slot holds an office (warm, or serving a deck).
    bool HoldsOffice() const { return office_ != nullptr; }

    // How many offices this slot has started.
    int OfficesStarted() const { return started_; }

private:
    void StartOffice();  // office_ must be empty
    void EndExtras();

    ReusableOfficeFactory start_;
    OfficeSlotPolicy policy_;
    std::unique_ptr<ReusableOffice> office_;
    // Offices of a deck that asked for a second Application while its first still ran:
    // they serve that deck alone.
    std::vector<std::unique_ptr<ReusableOffice>> extra_;
    int served_ = 0;  // decks the current office has served
    int started_ = 0;
};

}  // namespace lv::office
