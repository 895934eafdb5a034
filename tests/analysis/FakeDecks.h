#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "analysis/AnalysisProgress.h"
#include "office/Application.h"
#include "office/ObjectModelValues.h"
#include "office/fake/FakeOffice.h"
#include "platform/Report.h"

namespace lv::test {

using office::snapshot::ParagraphRecord;
using office::snapshot::RunRecord;
using office::snapshot::ShapeRecord;

// A deck of `slides` empty slides on master 0, with masters named "Master 1" ...
office::FakeDeck DeckWith(int slides, int masters = 1, int titleMaster = -1);

ShapeRecord TextBox(const std::string& name, std::vector<ParagraphRecord> paragraphs);
RunRecord TextRun(const std::string& text, int line = 0, int bold = 0, const char* face = "Arial");
ParagraphRecord Paragraph(std::vector<RunRecord> runs);
ShapeRecord Group(const std::string& name, std::vector<ShapeRecord> items);

// Records every progress call; answers 0 (cancel) at the step whose text is `cancelAt`.
struct ProgressLog {
    struct Call {
        int kind;
        std::string text;
        int number;
    };
    std::vector<Call> calls;
    std::string cancelAt;
    AnalysisProgress Callback() {
        return [this](int kind, const std::string& text, int number) {
            calls.push_back({kind, text, number});
            return (kind == kAnalysisStep && text == cancelAt) ? 0 : 1;
        };
    }
    int Steps() const;
};

// Hands out one running office to every analysis, so that a test of many decks does not
// pay for a start each time; Quit leaves it running (the test quits it at the end).
class SharedOffice : public office::Application {
public:
    explicit SharedOffice(office::Application& office) : office_(office) {}
    std::unique_ptr<office::Presentations> Presentations() override {
        return office_.Presentations();
    }
    void Quit() override {}

private:
    office::Application& office_;
};

// Collects the reports made while it is installed, instead of printing them.
class ReportLog : public ReportSink {
public:
    static std::shared_ptr<ReportLog> Install();
    ~ReportLog() override;
    void Show(ReportKind kind, const std::string& text, const std::string&) override;
    std::vector<std::string> Texts(ReportKind kind) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<ReportKind, std::string>> entries_;
};

}  // namespace lv::test
