#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Report.h"

namespace lv::test {

// Collects the reports made while it is installed, instead of printing them.
class ReportCapture : public ReportSink {
public:
    struct Entry {
        ReportKind kind;
        std::string text;
    };

    static std::shared_ptr<ReportCapture> Install() {
        auto capture = std::make_shared<ReportCapture>();
        SetReportSink(capture);
        return capture;
    }

    void Show(ReportKind kind, const std::string& text, const std::string&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back(Entry{kind, text});
    }

    std::vector<Entry> entries() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_;
    }

    // All texts of one kind, joined by line breaks.
    std::string texts(ReportKind kind) const {
        std::string all;
        for (const Entry& e : entries()) {
            if (e.kind == kind) {
                all += e.text + "\n";
            }
        }
        return all;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace lv::test
