// Analyze on the fixture decks written by scripts/make-fixtures.py
// (fixture_objectmodel.py), read by a real LibreOffice.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "FakeDecks.h"
#include "TestEnvironment.h"
#include "analysis/PresentationAnalyzer.h"
#include "compose/SoundPipeline.h"
#include "office/LibreOfficeApplication.h"

namespace lv::test {
namespace {

namespace fs = std::filesystem;

// The shape named `name` among `shapes`, groups searched depth first.
const ShapeInfo* Named(const std::vector<ShapeInfo>& shapes, const std::string& name) {
    for (const ShapeInfo& shape : shapes) {
        if (shape.Name == name)
            return &shape;
        if (const ShapeInfo* found = Named(shape.children, name))
            return found;
    }
    return nullptr;
}

class AnalyzeLibreOfficeTest : public testing::TestWithParam<const char*> {};

TEST_P(AnalyzeLibreOfficeTest, TheFixtureDeckGivesItsModel) {
    auto reports = ReportLog::Install();
    std::string path = SourceDir() + "/tests/fixtures/decks/" + GetParam();
    PresentationModel model;
    InitFallbackFonts(model);
    ProgressLog progress;
    std::string folder;
    {
        JobTempFolder temp;
        folder = temp.path();
        PresentationAnalyzer analyzer(office::LibreOfficeFactory(), progress.Callback(), temp);
        ASSERT_EQ(analyzer.Analyze(path, model), 1);
        for (const auto& error : reports->Texts(ReportKind::Error))
            ADD_FAILURE() << error;
        EXPECT_EQ(progress.calls[1].number, progress.Steps());
        ASSERT_EQ(model.slides.size(), 7u);
        EXPECT_FLOAT_EQ(model.PageSetup.SlideWidth, 720);
        EXPECT_FLOAT_EQ(model.PageSetup.SlideHeight, 540);

        const auto& shapes = model.slides[1].Shapes;
        const ShapeInfo* box = Named(shapes, "Red box");
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->exportedFile.empty());
        EXPECT_EQ(ReadFile(box->exportedFile).substr(1, 3), "PNG");
        // Rotated: the picture starts left of and above the box.
        EXPECT_LT(box->exportLeft, box->Left);
        EXPECT_EQ(box->Fill.ForeColor.RGB, 0x0000FF);  // 0xFF0000 is red: 0x00BBGGRR

        const ShapeInfo* freeform = Named(shapes, "Freeform");
        ASSERT_NE(freeform, nullptr);
        EXPECT_FALSE(freeform->Nodes.empty());
        EXPECT_TRUE(freeform->exportedFile.empty());

        const ShapeInfo* outer = Named(shapes, "Outer group");
        ASSERT_NE(outer, nullptr);
        EXPECT_TRUE(outer->ActionSettings.empty());
        EXPECT_NE(Named(outer->children, "Deep box"), nullptr);

        const ShapeInfo* link = Named(shapes, "Link box");
        ASSERT_NE(link, nullptr);
        bool linked = false;
        for (const auto& paragraph : link->TextFrame.paragraphs)
            for (const auto& run : paragraph.runs)
                linked = linked || run.link == "https://example.org/page#part";
        EXPECT_TRUE(linked);
        const ShapeInfo* next = Named(shapes, "Next button");
        ASSERT_NE(next, nullptr);
        ASSERT_EQ(next->ActionSettings.size(), 2u);
        // The office's OOXML export drops click actions and the slide's link list.
        if (std::string(GetParam()).find(".odp") != std::string::npos) {
            EXPECT_EQ(next->ActionSettings[0].Action, 1);
            const ShapeInfo* web = Named(shapes, "Web button");
            ASSERT_NE(web, nullptr);
            ASSERT_FALSE(web->ActionSettings.empty());
            EXPECT_EQ(web->ActionSettings[0].Action, 7);
            EXPECT_EQ(web->ActionSettings[0].address, "https://example.org/");
            ASSERT_EQ(model.slides[1].Hyperlinks.size(), 2u);
            EXPECT_EQ(model.slides[1].Hyperlinks[0].TextToDisplay, "the example");
        }

        EXPECT_EQ(model.slides[3].SlideShowTransition.AdvanceOnTime, -1);
        EXPECT_FLOAT_EQ(model.slides[3].SlideShowTransition.AdvanceTime, 3);
        EXPECT_NE(model.slides[2].SlideShowTransition.EntryEffect, 0);
        EXPECT_EQ(model.slides[2].FollowMasterBackground, 0);

        // Every master the slides use is in the model.
        for (const SlideInfo& slide : model.slides) {
            bool known = slide.masterName == model.SlideMaster.Name ||
                         slide.masterName == model.TitleMaster.Name;
            for (const MasterInfo& master : model.masters)
                known = known || slide.masterName == master.Name;
            EXPECT_TRUE(known) << slide.masterName;
        }
        EXPECT_FALSE(model.fonts.empty());
        std::string all;
        for (const FontUsage& font : model.fonts)
            all += font.text;
        EXPECT_NE(all.find("Every kind of shape"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(folder));
    SetReportSink(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Decks, AnalyzeLibreOfficeTest,
                         testing::Values("objectmodel.pptx", "objectmodel.odp"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(name.find('.') + 1);
                         });

// The frame count of an SWF file's header.
int SwfFrames(const std::string& bytes) {
    if (bytes.size() < 12)
        return -1;
    int bits = static_cast<unsigned char>(bytes[8]) >> 3;
    size_t at = 8 + (5 + 4 * bits + 7) / 8 + 2;
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// An embedded MP3 (the usual audio of .pptx decks) becomes a sound movie as long as the
// sound: 3.196 s of audio at 15 frames per second, plus the stopping frame.
TEST(AnalyzeSounds, EmbeddedMp3BecomesASoundMovie) {
    if (SamplesDir().empty())
        GTEST_SKIP() << "no shared samples";
    auto reports = ReportLog::Install();
    const std::string deck = SamplesDir() + "/poi-EmbeddedAudio.pptx";
    const std::string out = MakeTempDir("sounds");
    PresentationModel model;
    InitFallbackFonts(model);
    ProgressLog progress;
    std::string folder;
    {
        JobTempFolder temp;
        folder = temp.path();
        SoundConverter convert = [&](const std::string& wav, std::string& movie) {
            return ConvertWaveToSoundMovie(wav, deck, out, movie);
        };
        PresentationAnalyzer analyzer(office::LibreOfficeFactory(), progress.Callback(), temp,
                                      convert);
        const int analyzed = analyzer.Analyze(deck, model);
        for (const auto& error : reports->Texts(ReportKind::Error))
            ADD_FAILURE() << error;
        ASSERT_EQ(analyzed, 1);
        std::vector<std::string> movies;
        std::function<void(const std::vector<ShapeInfo>&)> find = [&](const auto& shapes) {
            for (const ShapeInfo& shape : shapes) {
                if (shape.Type == 16 && shape.MediaType == 2)
                    movies.push_back(shape.exportedFile);
                find(shape.children);
            }
        };
        for (const SlideInfo& slide : model.slides)
            find(slide.Shapes);
        ASSERT_EQ(movies.size(), 1u);
        ASSERT_EQ(fs::path(movies[0]).parent_path(), fs::path(out));
        int frames = SwfFrames(ReadFile(movies[0]));
        EXPECT_GE(frames, 48);
        EXPECT_LE(frames, 52);
    }
    EXPECT_FALSE(fs::exists(folder));
    SetReportSink(nullptr);
}

}  // namespace
}  // namespace lv::test
