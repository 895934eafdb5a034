/*
 * Test helper that installs its own report sink on construction and puts back the previous one on
 * destruction. Instances must therefore be destroyed in reverse order of creation. Each Show call
 * stores its report under a mutex, and entries() copies the list out under the same mutex.
 */
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Report.h"

namespace lv::test {

// Collects every report made while it is installed, instead of printing them.
class ReportCapture {
public:
    struct Entry {
        ReportKind kind;
        std::string text;
        std::string context;
    };

    // The current sink is read before the new one is installed, so the destructor can restore it.
    ReportCapture() : previous_(CurrentReportSink()), sink_(std::make_shared<Sink>()) {
        SetReportSink(sink_);
    }
    ~ReportCapture() { SetReportSink(previous_); }

    // Returns a copy taken under the lock, so callers can iterate without holding it.
    std::vector<Entry> entries() const {
        std::lock_guard<std::mutex> lock(sink_->mutex);
        return sink_->entries;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Entry& e : entries())
            out.push_back(e.text);
        return out;
    }

private:
    struct Sink : ReportSink {
        void Show(ReportKind kind, const std::string& text, const std::string& context) override {
            std::lock_guard<std::mutex> lock(mutex);
            entries.push_back({kind, text, context});
        }
        mutable std::mutex mutex;
        std::vector<Entry> entries;
    };
    std::shared_ptr<ReportSink> previous_;
    std::shared_ptr<Sink> sink_;
};

}  // namespace lv::test
