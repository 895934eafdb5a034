/*
 * Tests a watchdog that calls its expiry callback when a guarded call runs longer than its limit.
 * Each Watchdog::Scope marks one guarded call. The first test shows that time outside any Scope is
 * not counted, and that a call running well past the limit fires exactly once. The second test
 * shows that nested Scopes keep the outermost deadline, and that a Scope can set its own limit in
 * place of the watchdog's default.
 */
#include "office/libreoffice/Watchdog.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace lv::office {
namespace {

using std::chrono::milliseconds;

TEST(WatchdogTest, FiresOnlyWhileACallOutlivesTheLimit) {
    std::atomic<int> expired{0};
    Watchdog watchdog(milliseconds(100), [&] { ++expired; });
    {
        Watchdog::Scope call(watchdog);  // a quick call
    }
    // No Scope is open here, so twice the limit passing must not count against any call.
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_EQ(expired, 0);
    EXPECT_FALSE(watchdog.Fired());
    {
        Watchdog::Scope call(watchdog);  // a hung call
        std::this_thread::sleep_for(milliseconds(400));
    }
    // The call ran four times the 100 ms limit, yet the count is one, so the callback does not
    // repeat within a single call.
    EXPECT_EQ(expired, 1);
    EXPECT_TRUE(watchdog.Fired());
}

TEST(WatchdogTest, NestedCallsKeepTheOuterDeadlineAndScopesCanSetTheirOwn) {
    std::atomic<int> expired{0};
    Watchdog watchdog(milliseconds(5000), [&] { ++expired; });
    auto start = std::chrono::steady_clock::now();
    {
        Watchdog::Scope outer(watchdog, milliseconds(150));
        Watchdog::Scope inner(watchdog);  // must not push the deadline to 5 s
        // Polls until the watchdog fires. The 3 s cap makes a watchdog that never fires fail the
        // test instead of hanging it.
        while (!watchdog.Fired() && std::chrono::steady_clock::now() - start < milliseconds(3000)) {
            std::this_thread::sleep_for(milliseconds(10));
        }
    }
    EXPECT_EQ(expired, 1);
    // Finishing under 2 s shows that the outer Scope's 150 ms deadline ruled, not the 5 s default
    // the inner Scope would have set.
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(2000));
}

}  // namespace
}  // namespace lv::office
