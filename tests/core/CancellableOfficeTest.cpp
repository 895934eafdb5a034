/*
 * Checks that CancellableOffice wraps an application factory so that a Cancellation can end an
 * office call blocked in another thread, and that no new office starts once cancelled. SlowOffice
 * is the state shared by the test thread and SlowApplication, guarded by its mutex and signalled
 * through its condition variable. The application raises inCall when a call begins and then waits
 * there until Abort marks it aborted. Quit only counts, so a test can see that it still reached
 * the wrapped application.
 */
#include "core/CancellableOffice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include "office/AutomationError.h"

namespace lv {
namespace {

using namespace std::chrono_literals;

// An office whose every call takes until it is aborted, as a long export does.
struct SlowOffice {
    std::mutex mutex;
    std::condition_variable changed;
    bool inCall = false;
    bool aborted = false;
    int quits = 0;
};

class SlowApplication : public office::Application {
public:
    explicit SlowApplication(SlowOffice& office) : office_(office) {}
    std::unique_ptr<office::Presentations> Presentations() override {
        std::unique_lock<std::mutex> lock(office_.mutex);
        office_.inCall = true;
        office_.changed.notify_all();
        // The call waits at most 60 seconds and throws either way, so only the 30-second bound on
        // the future below shows that the abort, not the timeout, ended it.
        office_.changed.wait_for(lock, 60s, [this] { return office_.aborted; });
        throw office::AutomationError(office::ErrorCode::OfficeCrashed, "the office ended");
    }
    void Quit() override {
        std::lock_guard<std::mutex> lock(office_.mutex);
        ++office_.quits;
    }
    void Abort() override {
        std::lock_guard<std::mutex> lock(office_.mutex);
        office_.aborted = true;
        office_.changed.notify_all();
    }

private:
    SlowOffice& office_;
};

TEST(CancellableOfficeTest, CancelEndsTheCallInProgress) {
    SlowOffice slow;
    Cancellation cancellation;
    office::ApplicationFactory factory = CancellableOffice(
        [&slow] { return std::make_unique<SlowApplication>(slow); }, cancellation);
    std::unique_ptr<office::Application> office = factory();
    auto call = std::async(std::launch::async, [&] {
        try {
            office->Presentations();
        } catch (const office::AutomationError&) {
            return true;
        }
        return false;
    });
    {
        std::unique_lock<std::mutex> lock(slow.mutex);
        // Cancelling only after the call has begun makes the test exercise aborting a call in
        // progress rather than refusing one that never started.
        ASSERT_TRUE(slow.changed.wait_for(lock, 30s, [&] { return slow.inCall; }));
    }
    cancellation.Cancel();  // from another thread than the call's
    ASSERT_EQ(call.wait_for(30s), std::future_status::ready) << "the call did not end";
    EXPECT_TRUE(call.get());
    // Quit still reaches the wrapped application after a cancel, and quits counts exactly one.
    office->Quit();
    office.reset();
    EXPECT_EQ(slow.quits, 1);
}

TEST(CancellableOfficeTest, NoOfficeStartsOnceCancelledAndAGoneOneIsNotAborted) {
    SlowOffice slow;
    Cancellation cancellation;
    int started = 0;
    office::ApplicationFactory factory = CancellableOffice(
        [&] {
            ++started;
            return std::make_unique<SlowApplication>(slow);
        },
        cancellation);
    // The first application is destroyed before the cancel, so aborted staying false shows that
    // the cancel does not call Abort on an application that is gone.
    factory().reset();  // gone before the cancel: nothing may reach it
    cancellation.Cancel();
    EXPECT_FALSE(slow.aborted);
    // After the cancel the factory throws instead of calling the creator, which the started count
    // of one confirms.
    EXPECT_THROW(factory(), office::AutomationError);
    EXPECT_EQ(started, 1);
}

}  // namespace
}  // namespace lv
