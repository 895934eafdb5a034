/*
 * Drives OfficeSlot with stub offices whose behaviour each test sets through a shared Record, then
 * checks how many offices the slot started, how many decks each served and which ones were ended.
 * StubFactory appends one Office entry per start, and each StubOffice reads and writes that entry
 * by index, so a test can change an office's behaviour after the slot already holds it. A
 * StubApplication shares a flag with the office that served it, so quitting or destroying it makes
 * that office stop Serving. The tests give the slot a deck as Start, then Quit, then DeckEnded
 * with the outcome.
 */
#include "office/OfficeSlot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "office/AutomationError.h"

namespace lv::office {
namespace {

// What happened to the stub offices of one test: each office's number is its place in
// `offices`.
struct Record {
    // One stub office: the test sets unfit, answers and refuses, while the stub counts decks and
    // marks ended.
    struct Office {
        int decks = 0;
        bool ended = false;
        bool unfit = false;    // Unfit answers a reason
        bool answers = true;   // Answers
        bool refuses = false;  // Serve throws, as an office that ended unseen does
    };
    std::vector<Office> offices;
    // When set, the factory throws before adding an entry, so a failed start leaves offices
    // unchanged.
    bool failStart = false;
};

class StubApplication : public Application {
public:
    StubApplication(std::shared_ptr<bool> serving) : serving_(std::move(serving)) {}
    // Destruction quits as well, so an Application dropped without Quit still clears its office's
    // serving flag.
    ~StubApplication() override { Quit(); }
    std::unique_ptr<office::Presentations> Presentations() override { return nullptr; }
    void Quit() override { *serving_ = false; }

private:
    std::shared_ptr<bool> serving_;
};

class StubOffice : public ReusableOffice {
public:
    // Keeps the Record and an index rather than a reference to the Office entry: the factory's
    // emplace_back can reallocate the vector, which would leave a reference to an element
    // dangling.
    StubOffice(Record& record, size_t index) : record_(record), index_(index) {}
    // Throws before counting, so a refused deck adds nothing to decks; a deck served by an office
    // already ended fails the test.
    std::unique_ptr<Application> Serve() override {
        if (Me().refuses)
            throw AutomationError(ErrorCode::OfficeClosed, "LibreOffice has already been closed");
        EXPECT_FALSE(Me().ended);
        ++Me().decks;
        *serving_ = true;
        return std::make_unique<StubApplication>(serving_);
    }
    bool Serving() const override { return *serving_; }
    // Ignores the policy and returns a non-empty reason only when the test marked the office
    // unfit.
    std::string Unfit(const OfficeSlotPolicy&) const override {
        return record_.offices[index_].unfit ? "unfit" : "";
    }
    bool Answers(std::chrono::milliseconds) override { return Me().answers; }
    void End() override { Me().ended = true; }

private:
    Record::Office& Me() { return record_.offices[index_]; }
    Record& record_;
    size_t index_;
    // Starts false; Serve sets it and the Application it returns clears it, which is how the slot
    // can tell a deck that never quit its Application.
    std::shared_ptr<bool> serving_ = std::make_shared<bool>(false);
};

ReusableOfficeFactory StubFactory(Record& record) {
    return [&record]() -> std::unique_ptr<ReusableOffice> {
        if (record.failStart)
            throw AutomationError(ErrorCode::OfficeNotStarted, "no office");
        record.offices.emplace_back();
        return std::make_unique<StubOffice>(record, record.offices.size() - 1);
    };
}

// Converts one deck on the slot: an Application started and quit, then the outcome.
void Deck(OfficeSlot& slot, bool converted = true) {
    slot.Start()->Quit();
    slot.DeckEnded(converted);
}

// With restartAfter 50, 51 decks take two offices: the first serves 50 and is ended before deck
// 51, whose fresh office lives until the slot leaves scope at the inner closing brace.
TEST(OfficeSlotTest, OneOfficeServesDecksUntilTheLimitThenAFreshOne) {
    Record record;
    {
        OfficeSlotPolicy policy;
        policy.restartAfter = 50;
        OfficeSlot slot(StubFactory(record), policy);
        for (int i = 0; i < 51; ++i)
            Deck(slot);
        EXPECT_EQ(slot.OfficesStarted(), 2);
        ASSERT_EQ(record.offices.size(), 2u);
        EXPECT_EQ(record.offices[0].decks, 50);
        EXPECT_TRUE(record.offices[0].ended);
        EXPECT_EQ(record.offices[1].decks, 1);
        EXPECT_FALSE(record.offices[1].ended);
    }
    EXPECT_TRUE(record.offices[1].ended) << "the office ends with its slot";
}

// restartAfter 0 is taken as no limit: 120 decks are all served by one office.
TEST(OfficeSlotTest, NoLimitKeepsOneOffice) {
    Record record;
    OfficeSlotPolicy policy;
    policy.restartAfter = 0;
    OfficeSlot slot(StubFactory(record), policy);
    for (int i = 0; i < 120; ++i)
        Deck(slot);
    EXPECT_EQ(slot.OfficesStarted(), 1);
}

// Each case: what goes wrong with the first office during or after deck 1; deck 2 must
// then be served by a fresh office, and the first must have ended.
TEST(OfficeSlotTest, AFreshOfficeAfterAnythingThatMakesTheOldOneDoubtful) {
    struct Case {
        const char* what;
        bool converted;
        bool unfit;
        bool answers;
        bool quit;     // the deck quit its Application
        bool refuses;  // the office refuses the next deck although it looked sound
    };
    const Case cases[] = {
        {"a deck that did not convert", false, false, true, true, false},
        {"an office unfit after its deck (ended, fonts, memory)", true, true, true, true, false},
        {"an office that does not answer before the next deck", true, false, false, true, false},
        {"a deck that never quit its office", true, false, true, false, false},
        {"an office that ended unseen between decks", true, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Record and slot per case, so offices[0] is always the first office of that case.
        Record record;
        OfficeSlot slot(StubFactory(record));
        std::unique_ptr<Application> first = slot.Start();
        if (c.quit)
            first->Quit();
        // unfit and answers are set before DeckEnded, but refuses only after it, so the slot finds
        // the office sound when deck 1 ends and meets the refusal only when deck 2 asks it to
        // serve.
        record.offices[0].unfit = c.unfit;
        record.offices[0].answers = c.answers;
        slot.DeckEnded(c.converted);
        record.offices[0].refuses = c.refuses;
        Deck(slot);
        EXPECT_EQ(slot.OfficesStarted(), 2);
        EXPECT_TRUE(record.offices[0].ended);
        // In the refusing case this needs the slot to recover from the AutomationError thrown by
        // Serve by starting a second office within the same Start.
        EXPECT_EQ(record.offices[1].decks, 1);
    }
}

// Two Starts in one deck: the second gets an office of its own, which DeckEnded ends, while office
// 0 stays for the next deck and serves its second deck there.
TEST(OfficeSlotTest, ASecondApplicationOfOneDeckGetsAnOfficeOfItsOwn) {
    Record record;
    OfficeSlot slot(StubFactory(record));
    std::unique_ptr<Application> first = slot.Start();
    std::unique_ptr<Application> second = slot.Start();
    ASSERT_EQ(record.offices.size(), 2u);
    second->Quit();
    first->Quit();
    slot.DeckEnded(true);
    EXPECT_FALSE(record.offices[0].ended) << "the slot's own office stays warm";
    EXPECT_TRUE(record.offices[1].ended) << "the extra office served its deck alone";
    Deck(slot);
    EXPECT_EQ(record.offices[0].decks, 2);
}

// The failing factory makes Start throw; after DeckEnded(false) and clearing failStart, the next
// deck's office is the first entry in offices, since the failed start added none.
TEST(OfficeSlotTest, AnOfficeThatCannotStartFailsTheDeckAndTheNextTriesAgain) {
    Record record;
    OfficeSlot slot(StubFactory(record));
    record.failStart = true;
    EXPECT_THROW(slot.Start(), AutomationError);
    slot.DeckEnded(false);
    record.failStart = false;
    Deck(slot);
    EXPECT_EQ(record.offices.size(), 1u);
    EXPECT_EQ(record.offices[0].decks, 1);
}

}  // namespace
}  // namespace lv::office
