// The model of every fixture deck, read by a real LibreOffice, printed as text
// (ModelText) and compared with the expected text committed in
// tests/analysis/expected/<deck>.txt; a deck the office cannot open is expected to give
// its error message. long.pptx is left out: its 300 alike slides would make a text of
// thousands of alike lines.
//
// When the model changes on purpose (a new field, a changed fixture deck), write the
// expected texts again and review their diff before committing it:
//
//     LV_WRITE_EXPECTED=1 build/tests/analysis/lv_analysis_model_text_test

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "FakeDecks.h"
#include "ModelText.h"
#include "TestEnvironment.h"
#include "analysis/PresentationAnalyzer.h"
#include "office/LibreOfficeApplication.h"

namespace lv::test {
namespace {

// Each deck with the expected text it gives: the slide-show forms (.pps, .ppsx) give the
// model of the same deck saved as .ppt and .pptx.
struct Deck {
    const char* name;
    const char* expected;
};
const Deck kDecks[] = {
    {"fixture.ppt", "fixture.ppt"},
    {"fixture.pps", "fixture.ppt"},
    {"fixture.pptx", "fixture.pptx"},
    {"fixture.ppsx", "fixture.pptx"},
    {"fixture.odp", "fixture.odp"},
    {"twelve.pptx", "twelve.pptx"},
    {"objectmodel.odp", "objectmodel.odp"},
    {"objectmodel.pptx", "objectmodel.pptx"},
    {"textlayout.odp", "textlayout.odp"},
    {"textlayout.pptx", "textlayout.pptx"},
    {"animated.pptx", "animated.pptx"},
    {"sound-linked.odp", "sound-linked.odp"},
    {"sound-linked.pptx", "sound-linked.pptx"},
    {"sound-mp3.odp", "sound-mp3.odp"},
    {"sound-mp3.pptx", "sound-mp3.pptx"},
    {"transcript.odp", "transcript.odp"},
    {"transcript.pptx", "transcript.pptx"},
    {"not-a-presentation.ppt", "not-a-presentation.ppt"},
    {"truncated.pptx", "truncated.pptx"},
};

// Every occurrence of `from` in `text` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Where two texts part: the first differing line of each and how many lines differ.
std::string FirstDifference(const std::string& want, const std::string& got) {
    std::vector<std::string> a = Lines(want), b = Lines(got);
    size_t n = std::max(a.size(), b.size());
    size_t first = n, count = 0;
    for (size_t i = 0; i < n; ++i) {
        const std::string x = i < a.size() ? a[i] : "(end)", y = i < b.size() ? b[i] : "(end)";
        if (x != y) {
            first = std::min(first, i);
            ++count;
        }
    }
    if (first == n)
        return "";
    return std::to_string(count) + " lines differ; the first is line " + std::to_string(first + 1) +
           ":\n  expected: " + (first < a.size() ? a[first] : "(end)") +
           "\n  analysed: " + (first < b.size() ? b[first] : "(end)");
}

TEST(AnalyzeModelTextTest, EveryFixtureDeckGivesItsExpectedModel) {
    const char* write = std::getenv("LV_WRITE_EXPECTED");
    const bool writing = write && *write;
    const std::string decks = SourceDir() + "/tests/fixtures/decks/";
    std::unique_ptr<office::Application> office = office::LibreOfficeApplication::Start();
    for (const Deck& deck : kDecks) {
        const std::string name = deck.name;
        SCOPED_TRACE(name);
        auto reports = ReportLog::Install();
        PresentationModel model;
        InitFallbackFonts(model);
        ProgressLog progress;
        int result;
        {
            JobTempFolder temp;
            PresentationAnalyzer analyzer(
                [&office] { return std::make_unique<SharedOffice>(*office); }, progress.Callback(),
                temp);
            result = analyzer.Analyze(decks + name, model);
        }
        std::string text;
        for (const std::string& error : reports->Texts(ReportKind::Error))
            text += "error: " + Replaced(error, decks, "<decks>/") + "\n";
        SetReportSink(nullptr);
        if (result == 1) {
            text += ModelText(model);
        } else {
            // The office may have gone with the deck: start a fresh one.
            office->Quit();
            office = office::LibreOfficeApplication::Start();
        }
        const std::string expected =
            SourceDir() + "/tests/analysis/expected/" + deck.expected + ".txt";
        if (writing && name == deck.expected) {
            WriteFile(expected, text);
            continue;
        }
        if (!std::filesystem::exists(expected)) {
            ADD_FAILURE() << "no expected text " << expected
                          << "; write it with LV_WRITE_EXPECTED=1 (see the test's comment)";
            continue;
        }
        std::string difference = FirstDifference(ReadFile(expected), text);
        EXPECT_TRUE(difference.empty()) << difference;
    }
    office->Quit();
}

}  // namespace
}  // namespace lv::test
