/*
 * Tests how reports are turned into lines and passed to a sink. FormatReportLine adds a prefix for
 * the kind, joins line breaks with "; ", and puts the context first unless the text already
 * contains it. The ReportScope test runs two threads, each with its own scope, and checks which
 * reports mark a scope failed and which context each report carries to the sink.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/Report.h"

namespace lv {
namespace {

struct Recorded {
    ReportKind kind;
    std::string text;
    std::string context;
};

// Records every report in a list. The lock is needed because both test threads report at once.
class RecordingSink : public ReportSink {
public:
    void Show(ReportKind kind, const std::string& text, const std::string& context) override {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back({kind, text, context});
    }
    std::mutex mutex;
    std::vector<Recorded> seen;
};

TEST(ReportLine, PrefixesBreaksAndContext) {
    struct Case {
        ReportKind kind;
        const char* text;
        const char* context;
        const char* line;
    } cases[] = {
        {ReportKind::Error, "Failed to encode image!", "/d/a.ppt",
         "error: /d/a.ppt: Failed to encode image!"},
        {ReportKind::Warning, "careful", "", "warning: careful"},
        {ReportKind::Notice, "Unsupported Sample Rate, skipped!", "/d/a.ppt",
         "/d/a.ppt: Unsupported Sample Rate, skipped!"},
        {ReportKind::Information, "one\ntwo\r\nthree\n\nfour", "", "one; two; three; four"},
        // A text that names the deck gets no second copy of it.
        {ReportKind::Error, "Cannot open /d/a.ppt", "/d/a.ppt", "error: Cannot open /d/a.ppt"},
        {ReportKind::Error, "trailing\n", "", "error: trailing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatReportLine(c.kind, c.text, c.context), c.line) << c.text;
}

TEST(ReportScope, OnlyErrorsFailTheDeckAndScopesArePerThread) {
    auto sink = std::make_shared<RecordingSink>();
    SetReportSink(sink);
    // failedA starts out true, so its expected false can only come from the scope itself.
    bool failedA = true, failedB = false;
    std::thread a([&] {
        ReportScope scope("a.ppt");
        ReportError("n", ReportKind::Notice);
        ReportError("w", ReportKind::Warning);
        ReportError("i", ReportKind::Information);
        failedA = scope.failed();
    });
    std::thread b([&] {
        ReportScope scope("b.ppt");
        ReportError("e");
        failedB = scope.failed();
    });
    a.join();
    b.join();
    // Reported after both scopes have ended, so no context applies.
    ReportError("outside");
    EXPECT_FALSE(failedA);
    EXPECT_TRUE(failedB);
    // Five reports: three from thread a, one from thread b and one from outside any scope.
    ASSERT_EQ(sink->seen.size(), 5u);
    for (const Recorded& r : sink->seen) {
        if (r.text == "e") {
            EXPECT_EQ(r.context, "b.ppt");
        } else if (r.text == "n") {
            EXPECT_EQ(r.context, "a.ppt");
        } else if (r.text == "outside") {
            EXPECT_EQ(r.context, "");
        }
    }
    // Clears the global sink so later tests do not report into this recorder.
    SetReportSink(nullptr);
}

}  // namespace
}  // namespace lv
