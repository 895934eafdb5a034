// The office draws the slides at the frame size, with a real LibreOffice: every slide
// (hidden ones included) in slide order, and an office killed or stopped while drawing,
// each a clear error with nothing left behind.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "../office/OfficeLeftovers.h"
#include "RenderTestSupport.h"
#include "ReportCapture.h"
#include "TestEnvironment.h"
#include "office/AutomationError.h"
#include "slideimage/EncodeSlideImages.h"
#include "slideimage/ExportPresentation.h"

namespace lv {
namespace {

namespace fs = std::filesystem;
using office::AutomationError;
using office::ErrorCode;

// Checks the route in which a real LibreOffice draws each slide as a PNG at the frame size against
// the route through single-page PDFs. It also checks the errors when the office is killed, or left
// stopped, while drawing slide 3. After every test the fixture checks each started office's traces
// and that no office child process still runs. SlideImages exports a deck through either route and
// decodes the JPEGs that EncodeSlideImages makes, and MeanDifference compares two decoded images.
// The Stopping wrappers forward every call to the real office objects and intercept only the
// drawing of slide 3, with the process id handed down from the application.
class OfficeDrawnSlidesOfficeTest : public testing::Test {
protected:
    void SetUp() override { reports_ = test::ReportCapture::Install(); }
    void TearDown() override {
        SetReportSink(nullptr);
        for (const auto& t : traces_)
            test::ExpectNoTraces(t);
        EXPECT_TRUE(test::RunningOfficeChildren().empty());
    }
    // Only the temp directory is created; the export must make the folder itself.
    std::string Folder() { return test::MakeTempDir("drawn") + "/deck_zzz_"; }

    std::vector<test::OfficeTraces> traces_;
    std::shared_ptr<test::ReportCapture> reports_;
};

// The JPEGs of a deck through one route: with a frame the office draws, without one the
// slides go through single-page PDFs.
std::vector<test::DecodedJpeg> SlideImages(const std::string& deck, bool officeDraws, int width,
                                           int height, std::vector<test::OfficeTraces>& traces) {
    ExportSession session;
    // Setting frame selects the drawing route. Its third value, 90, matches the quality later
    // passed to EncodeSlideImages.
    if (officeDraws)
        session.frame = {width, height, 90};
    std::string folder = test::MakeTempDir("route") + "/deck_zzz_";
    std::vector<test::DecodedJpeg> decoded;
    // On a failed export the list stays empty, which the caller's ASSERT_FALSE(drawn.empty())
    // catches.
    if (!ExportPresentation(deck, false, folder, session,
                            test::RecordingLibreOfficeFactory(traces)))
        return decoded;
    // Encoding state exists only when the office drew the slides.
    EXPECT_EQ(session.encoding != nullptr, officeDraws);
    SlideImageList images;
    EXPECT_TRUE(EncodeSlideImages(session, 90, width, height, images));
    for (const auto& jpeg : images.buffers)
        decoded.push_back(test::DecodeJpeg(jpeg));
    return decoded;
}

// The average absolute difference per byte over the bytes both images share, divided by the size
// of a. Two 320 x 240 images that differ by 3 in every byte give 3.0.
double MeanDifference(const test::DecodedJpeg& a, const test::DecodedJpeg& b) {
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i)
        sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return sum / static_cast<double>(a.rgb.size());
}

TEST_F(OfficeDrawnSlidesOfficeTest, EverySlideIsDrawnInSlideOrderAtTheFrameSize) {
    const std::string decks = test::SourceDir() + "/tests/fixtures/decks/";
    // twelve.pptx: slides that differ only by their number; fixture.odp: six slides, the
    // fifth hidden. Each drawn slide must look most like the same slide through the PDF
    // route, and the two routes must agree closely.
    for (const char* file : {"twelve.pptx", "fixture.odp"}) {
        SCOPED_TRACE(file);
        // The same deck through both routes at 320 x 240, so slide i of each can be compared.
        auto drawn = SlideImages(decks + file, true, 320, 240, traces_);
        auto rendered = SlideImages(decks + file, false, 320, 240, traces_);
        ASSERT_EQ(drawn.size(), rendered.size());
        ASSERT_FALSE(drawn.empty());
        for (size_t i = 0; i < drawn.size(); ++i) {
            ASSERT_TRUE(drawn[i].ok);
            EXPECT_EQ(drawn[i].width, 320);
            EXPECT_EQ(drawn[i].height, 240);
            EXPECT_TRUE(drawn[i].baseline);
            const double same = MeanDifference(drawn[i], rendered[i]);
            // A drawn slide must differ from its PDF-rendered twin by less than 6 per byte on
            // average.
            EXPECT_LT(same, 6.0) << "slide " << i + 1;
            // The drawn slide must also be closer to its own twin than to any other rendered
            // slide. With twelve slides that differ only by their number, this proves the slide
            // order.
            for (size_t j = 0; j < rendered.size(); ++j) {
                if (j != i) {
                    EXPECT_LT(same, MeanDifference(drawn[i], rendered[j]))
                        << "slide " << i + 1 << " against slide " << j + 1;
                }
            }
        }
    }
    EXPECT_TRUE(reports_->entries().empty());
}

TEST_F(OfficeDrawnSlidesOfficeTest, TheFolderHoldsOnePicturePerSlideAndNothingElse) {
    const std::string deck = test::SourceDir() + "/tests/fixtures/decks/fixture.ppt";
    ExportSession session;
    // The drawing route at 640 x 480, with 75 as the third value.
    session.frame = {640, 480, 75};
    std::string folder = Folder();
    ASSERT_TRUE(ExportPresentation(deck, true, folder, session,
                                   test::RecordingLibreOfficeFactory(traces_)));
    ASSERT_EQ(session.metafilePaths.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(session.metafilePaths[i], folder + "/Slide" + std::to_string(i + 1) + ".png");
    // Exactly six pictures, with no staging or PDF files beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 6);
    // Timings are read on this route too, with the same values as the PDF route gives for this
    // deck.
    EXPECT_EQ(session.timings.delays, (std::vector<int32_t>{1, 1, 2000, 3500, 1, 1}));
    SlideImageList images;
    ASSERT_TRUE(EncodeSlideImages(session, 75, 640, 480, images));
    EXPECT_EQ(images.buffers.size(), 6u);
}

// A slide range that stops the office as the drawing of slide `victim` begins and then
// kills it, or leaves it stopped for the watchdog.
class StoppingSlideRange : public office::SlideRange {
public:
    StoppingSlideRange(std::unique_ptr<office::SlideRange> inner, int pid, bool kill)
        : inner_(std::move(inner)), pid_(pid), kill_(kill) {}
    int32_t Count() override { return inner_->Count(); }
    std::unique_ptr<office::SlideShowTransition> SlideShowTransition() override {
        return inner_->SlideShowTransition();
    }
    void Export(const std::string& fileName, const std::string& filterName, int32_t w,
                int32_t h) override {
        // The office is stopped before the inner drawing call is sent, so the call cannot finish
        // first.
        test::StopProcess(pid_);
        std::thread killer;
        if (kill_) {
            // In the kill case the stopped office is killed after 200 ms. Otherwise it stays
            // stopped until the call times out.
            killer = std::thread([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                ::kill(pid_, SIGKILL);
            });
        }
        // When kill_ is false the thread is never started and is not joinable. When it runs it is
        // joined on both paths, because destroying a joinable std::thread calls std::terminate.
        try {
            inner_->Export(fileName, filterName, w, h);
        } catch (...) {
            if (killer.joinable())
                killer.join();
            throw;
        }
        if (killer.joinable())
            killer.join();
    }

private:
    std::unique_ptr<office::SlideRange> inner_;
    int pid_;
    bool kill_;
};

class StoppingSlides : public office::Slides {
public:
    StoppingSlides(std::unique_ptr<office::Slides> inner, int pid, bool kill)
        : inner_(std::move(inner)), pid_(pid), kill_(kill) {}
    int32_t Count() override { return inner_->Count(); }
    std::unique_ptr<office::SlideRange> Range(int32_t index) override {
        auto range = inner_->Range(index);
        // Range is 1-based, so only the third slide's drawing is intercepted, matching the "slide
        // 3" the test expects in the message.
        if (index != 3)
            return range;
        return std::make_unique<StoppingSlideRange>(std::move(range), pid_, kill_);
    }

private:
    std::unique_ptr<office::Slides> inner_;
    int pid_;
    bool kill_;
};

class StoppingPresentation : public office::Presentation {
public:
    StoppingPresentation(std::unique_ptr<office::Presentation> inner, int pid, bool kill)
        : inner_(std::move(inner)), pid_(pid), kill_(kill) {}
    std::unique_ptr<office::Slides> Slides() override {
        // Wraps the slides so that their Range calls pass through the check for slide 3.
        return std::make_unique<StoppingSlides>(inner_->Slides(), pid_, kill_);
    }
    void SaveAs(const std::string& fileName, office::PpSaveAsFileType format,
                office::MsoTriState embed) override {
        inner_->SaveAs(fileName, format, embed);
    }
    void Close() override { inner_->Close(); }

private:
    std::unique_ptr<office::Presentation> inner_;
    int pid_;
    bool kill_;
};

class StoppingPresentations : public office::Presentations {
public:
    StoppingPresentations(std::unique_ptr<office::Presentations> inner, int pid, bool kill)
        : inner_(std::move(inner)), pid_(pid), kill_(kill) {}
    std::unique_ptr<office::Presentation> Open(const std::string& fileName,
                                               office::MsoTriState readOnly,
                                               office::MsoTriState untitled,
                                               office::MsoTriState withWindow) override {
        // Every opened presentation is wrapped, carrying the process id and the kill flag down.
        return std::make_unique<StoppingPresentation>(
            inner_->Open(fileName, readOnly, untitled, withWindow), pid_, kill_);
    }

private:
    std::unique_ptr<office::Presentations> inner_;
    int pid_;
    bool kill_;
};

class StoppingApplication : public office::Application {
public:
    StoppingApplication(std::unique_ptr<office::LibreOfficeApplication> inner, bool kill)
        : inner_(std::move(inner)), kill_(kill) {}
    std::unique_ptr<office::Presentations> Presentations() override {
        // The process id of the real office is read here and passed to every layer below.
        return std::make_unique<StoppingPresentations>(inner_->Presentations(), inner_->ProcessId(),
                                                       kill_);
    }
    void Quit() override { inner_->Quit(); }

private:
    std::unique_ptr<office::LibreOfficeApplication> inner_;
    bool kill_;
};

TEST_F(OfficeDrawnSlidesOfficeTest, AnOfficeKilledOrHungWhileDrawingIsAnErrorAndLeavesNothing) {
    const std::string deck = test::SourceDir() + "/tests/fixtures/decks/twelve.pptx";
    const struct {
        bool kill;
        ErrorCode code;
    } cases[] = {{true, ErrorCode::OfficeCrashed}, {false, ErrorCode::OfficeNotResponding}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kill ? "killed" : "hung");
        std::string folder = Folder();
        // Starts a real office per case, records its traces for TearDown and wraps it with the
        // case's kill flag.
        auto factory = [this, &c]() -> std::unique_ptr<office::Application> {
            // The watchdog ends the stopped office; the killed one needs no short wait,
            // and the other calls must not run into it on a busy machine.
            office::LibreOfficeOptions options;
            if (!c.kill)
                options.callTimeout = std::chrono::milliseconds(20000);
            auto office = office::LibreOfficeApplication::Start(options);
            traces_.push_back(test::TracesOf(*office));
            return std::make_unique<StoppingApplication>(std::move(office), c.kill);
        };
        ExportSession session;
        session.frame = {640, 480, 75};
        try {
            ExportPresentation(deck, false, folder, session, factory);
            ADD_FAILURE() << "exported";
        } catch (const AutomationError& e) {
            // Killed becomes OfficeCrashed and hung becomes OfficeNotResponding. Either way the
            // message must say drawing slide 3 of the deck.
            EXPECT_EQ(e.code(), c.code) << e.what();
            EXPECT_NE(std::string(e.what()).find("drawing slide 3 of " + deck), std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(session.metafilePaths.empty());
        // No encoding state is kept after the drawing failed.
        EXPECT_EQ(session.encoding, nullptr);
        // Unlike the bad-input case, here the folder must still exist but hold nothing, not even
        // the first two slides' pictures.
        ASSERT_TRUE(fs::is_directory(folder));
        EXPECT_TRUE(fs::is_empty(folder)) << "files left in " << folder;
    }
    // Two offices were started, one per case.
    EXPECT_EQ(traces_.size(), 2u);
}

}  // namespace
}  // namespace lv
