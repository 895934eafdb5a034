// Analyze on every deck of the shared samples, read by a real LibreOffice: each one the
// office opens gives a model, the others fail with one clear error, and nothing is left
// in the job's folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "FakeDecks.h"
#include "TestEnvironment.h"
#include "analysis/PresentationAnalyzer.h"
#include "office/LibreOfficeApplication.h"

namespace lv::test {
namespace {

namespace fs = std::filesystem;

TEST(AnalyzeSamplesTest, EverySampleGivesAModelOrOneClearError) {
    const std::string samples = SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no shared samples";
    std::ifstream manifest(samples + "/manifest.tsv");
    std::string line;
    std::getline(manifest, line);
    std::unique_ptr<office::Application> office = office::LibreOfficeApplication::Start();
    auto reports = ReportLog::Install();
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::vector<std::string> columns;
        std::string column;
        while (std::getline(fields, column, '\t'))
            columns.push_back(column);
        if (columns.size() < 14)
            continue;
        const std::string& file = columns[0];
        const bool loads = columns[13] == "yes";
        SCOPED_TRACE(file);
        auto before = reports->Texts(ReportKind::Error).size();
        PresentationModel model;
        ProgressLog progress;
        std::string folder;
        int result;
        {
            JobTempFolder temp;
            folder = temp.path();
            PresentationAnalyzer analyzer(
                [&office] { return std::make_unique<SharedOffice>(*office); }, progress.Callback(),
                temp);
            result = analyzer.Analyze(samples + "/" + file, model);
        }
        EXPECT_FALSE(fs::exists(folder));
        auto errors = reports->Texts(ReportKind::Error);
        if (loads) {
            EXPECT_EQ(result, 1);
            for (size_t i = before; i < errors.size(); ++i)
                ADD_FAILURE() << errors[i];
            EXPECT_EQ(std::to_string(model.slides.size()), columns[7]);
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(errors.size(), before + 1);
        }
        if (result == 0) {
            // The office may have gone with the deck: start a fresh one.
            office->Quit();
            office = office::LibreOfficeApplication::Start();
        }
    }
    office->Quit();
    SetReportSink(nullptr);
}

}  // namespace
}  // namespace lv::test
