// Job slots with real LibreOffices: how many offices a run starts, what a killed office
// costs, and that nothing of the offices outlives the run.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "OfficeLeftovers.h"
#include "TestEnvironment.h"
#include "core/ConvertAll.h"
#include "office/LibreOfficeApplication.h"

namespace lv {
namespace {
namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
    return test::SourceDir() + "/tests/fixtures/decks/" + name;
}

// Warm LibreOffices that record the traces of every office started and the office
// serving each deck, in order.
struct RecordedOffices {
    office::ReusableOfficeFactory Factory() {
        return [this]() -> std::unique_ptr<office::ReusableOffice> {
            auto office = std::make_unique<Recorded>(*this, office::ReusableLibreOffice()());
            std::lock_guard<std::mutex> lock(mutex);
            ++started;
            return office;
        };
    }

    class Recorded : public office::ReusableOffice {
    public:
        Recorded(RecordedOffices& owner, std::unique_ptr<office::ReusableOffice> inner)
            : owner_(owner), inner_(std::move(inner)) {}
        std::unique_ptr<office::Application> Serve() override {
            auto application = inner_->Serve();
            auto* libreOffice = dynamic_cast<office::LibreOfficeApplication*>(application.get());
            std::lock_guard<std::mutex> lock(owner_.mutex);
            if (libreOffice) {
                owner_.servedBy.push_back(test::TracesOf(*libreOffice));
                if (static_cast<int>(owner_.servedBy.size()) == owner_.killOnDeck)
                    ::kill(owner_.servedBy.back().pid, SIGKILL);
            }
            return application;
        }
        bool Serving() const override { return inner_->Serving(); }
        std::string Unfit(const office::OfficeSlotPolicy& policy) const override {
            return inner_->Unfit(policy);
        }
        bool Answers(std::chrono::milliseconds limit) override { return inner_->Answers(limit); }
        void End() override { inner_->End(); }

    private:
        RecordedOffices& owner_;
        std::unique_ptr<office::ReusableOffice> inner_;
    };

    std::mutex mutex;
    int started = 0;
    std::vector<test::OfficeTraces> servedBy;
    int killOnDeck = 0;  // the office is killed as soon as it serves this deck (1, 2, ...)
};

class WarmOfficeTest : public testing::Test {
protected:
    void SetUp() override {
        out = test::MakeTempDir("out");
        settings.OutputDir = out;
        settings.OpenDest = 0;
        settings.GenHTML = 0;
        hooks.startWarmOffice = offices.Factory();
    }

    void ExpectNoOfficeLeft() {
        EXPECT_EQ(test::RunningOfficeChildren(), std::vector<int>{});
        for (const test::OfficeTraces& traces : offices.servedBy)
            test::ExpectNoTraces(traces);
    }

    RecordedOffices offices;
    ConversionSettings settings;
    ConversionHooks hooks;
    std::string out;
};

TEST_F(WarmOfficeTest, RestartAfterTwoOverFiveDecksStartsThreeOffices) {
    settings.RestartAfter = 2;
    const std::vector<std::string> decks = {Fixture("fixture.pptx"), Fixture("twelve.pptx"),
                                            Fixture("fixture.odp"), Fixture("fixture.ppt"),
                                            Fixture("outlines.odp")};
    ConversionSummary summary = ConvertAll(decks, settings, hooks);
    EXPECT_EQ(summary.converted, 5);
    EXPECT_EQ(offices.started, 3);
    ASSERT_EQ(offices.servedBy.size(), 5u);
    EXPECT_EQ(offices.servedBy[0].pid, offices.servedBy[1].pid);
    EXPECT_NE(offices.servedBy[1].pid, offices.servedBy[2].pid);
    EXPECT_EQ(offices.servedBy[2].pid, offices.servedBy[3].pid);
    EXPECT_NE(offices.servedBy[3].pid, offices.servedBy[4].pid);
    ExpectNoOfficeLeft();
}

// The warm office is killed once it serves the second deck: that deck fails with the office's
// message, the third converts in a fresh office.
TEST_F(WarmOfficeTest, AnOfficeKilledDuringADeckFailsThatDeckAlone) {
    const std::vector<std::string> decks = {Fixture("twelve.pptx"), Fixture("fixture.pptx"),
                                            Fixture("fixture.odp")};
    std::vector<JobOutcome> outcomes;
    hooks.jobFinished = [&](const ConversionJob&, JobOutcome outcome) {
        outcomes.push_back(outcome);
    };
    offices.killOnDeck = 2;
    ConversionSummary summary = ConvertAll(decks, settings, hooks);
    EXPECT_EQ(outcomes, (std::vector<JobOutcome>{JobOutcome::Converted, JobOutcome::Failed,
                                                 JobOutcome::Converted}));
    EXPECT_EQ(summary.converted, 2);
    EXPECT_TRUE(fs::exists(out + "/twelve.swf"));
    EXPECT_FALSE(fs::exists(out + "/fixture.swf"));
    EXPECT_TRUE(fs::exists(out + "/fixture-2.swf"));
    EXPECT_EQ(offices.started, 2);
    ExpectNoOfficeLeft();
}

// A deck's embedded fonts stay active in the office that loaded it and would draw a later
// deck's text: the office goes with the deck.
TEST_F(WarmOfficeTest, ADeckWithEmbeddedFontsTakesItsOfficeWithIt) {
    const std::string fonts = test::MakeTempDir("fonts") + "/fonts.odp";
    const std::string make = "/usr/bin/python3 '" + test::SourceDir() +
                             "/scripts/make-fixtures.py' embedded-fonts '" + fonts +
                             "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0 || !fs::exists(fonts))
        GTEST_SKIP() << "the deck with embedded fonts could not be made (python3-uno)";
    ConversionSummary summary =
        ConvertAll({Fixture("fixture.pptx"), fonts, Fixture("twelve.pptx")}, settings, hooks);
    EXPECT_EQ(summary.converted, 3);
    ASSERT_EQ(offices.servedBy.size(), 3u);
    EXPECT_EQ(offices.servedBy[0].pid, offices.servedBy[1].pid);
    EXPECT_NE(offices.servedBy[1].pid, offices.servedBy[2].pid);
    EXPECT_EQ(offices.started, 2);
    ExpectNoOfficeLeft();
}

}  // namespace
}  // namespace lv
