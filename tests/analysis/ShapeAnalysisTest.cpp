// Shape analysis through Analyze on one-slide decks served by the fake office: what each
// kind of shape is built from (picture, vector data, text), groups, placeholders,
// colours, links and click actions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "FakeDecks.h"
#include "TestEnvironment.h"
#include "analysis/PresentationAnalyzer.h"
#include "office/SoundEffect.h"
#include "platform/audio/WaveFile.h"

namespace lv::test {
namespace {

const char kPath[] = "/decks/shapes.pptx";

// Fill type, fill visibility and line visibility default to 0, which gives a shape with neither
// fill nor outline unless they are passed in.
ShapeRecord Shape(const std::string& name, int type, int fillType = 0, int fillVisible = 0,
                  int lineVisible = 0) {
    ShapeRecord shape;
    shape.name = name;
    shape.type = type;
    shape.fill.type = fillType;
    shape.fill.visible = fillVisible;
    shape.line.visible = lineVisible;
    return shape;
}

class ShapeAnalysisTest : public ::testing::Test {
protected:
    // Each test gets a fresh ReportLog, and TearDown uninstalls it so that later tests do not
    // report into it.
    void SetUp() override { reports_ = ReportLog::Install(); }
    void TearDown() override { SetReportSink(nullptr); }

    // Analyses one slide holding `shapes`; returns its shapes.
    const std::vector<ShapeInfo>& AnalyzeSlide(std::vector<ShapeRecord> shapes,
                                               std::vector<ShapeRecord> notes = {}) {
        // DeckWith(1) gives a single slide on the single master 0, which is where this colour
        // scheme is set.
        office::FakeDeck deck = DeckWith(1);
        deck.model.slides[0].shapes = std::move(shapes);
        deck.model.slides[0].notesShapes = std::move(notes);
        // The tests read entries 1-based: scheme colour 5 resolves to the fifth entry, 0x00CC99.
        deck.model.masters[0].colorScheme = {0xFFFFFF, 0x000000, 0x808080, 0x000000,
                                             0x00CC99, 0x3333CC, 0x0000FF, 0x999999};
        office_.AddDeck(kPath, deck);
        PresentationAnalyzer analyzer(office_.Factory(), progress_.Callback(), temp_);
        // EXPECT is used rather than ASSERT because this helper returns a value; the size check
        // still guards the index on the return line only by failing the test.
        EXPECT_EQ(analyzer.Analyze(kPath, model_), 1);
        EXPECT_EQ(model_.slides.size(), 1u);
        // The reference points into model_, so it stays valid only as long as the fixture and only
        // until model_ is analysed again.
        return model_.slides[0].Shapes;
    }

    // Counts recorded office calls that begin with the prefix; a call's arguments are part of its
    // text, as in "TextRange.Text(two lines,1,7,...)".
    int Calls(const std::string& prefix) { return office_.CountCalls(prefix); }

    office::FakeOffice office_;
    JobTempFolder temp_;
    ProgressLog progress_;
    PresentationModel model_;
    std::shared_ptr<ReportLog> reports_;
};

TEST_F(ShapeAnalysisTest, EachKindIsBuiltFromWhatTheMovieDraws) {
    struct Case {
        const char* what;
        ShapeRecord shape;
        bool picture;
        size_t nodes;
    };
    ShapeRecord filledBox = TextBox("filled text box", {Paragraph({TextRun("Hi")})});
    // Borrows the fill of type 1 with visible -1 from the Shape helper, the same visible fill the
    // other tests use.
    filledBox.fill = Shape("", 0, 1, -1).fill;
    ShapeRecord filledAuto = filledBox;
    filledAuto.name = "filled autoshape";
    filledAuto.type = office::msoAutoShape;
    ShapeRecord solidFreeform = Shape("solid freeform", office::msoFreeform, 1, -1);
    // The second node, {1, 1, 30, 40}, comes back below with x 30 and segment type 1.
    solidFreeform.nodes = {{1, 0, 10, 20}, {1, 1, 30, 40}, {0, 0, 50, 60}};
    ShapeRecord gradientFreeform = solidFreeform;
    gradientFreeform.name = "gradient freeform";
    gradientFreeform.fill.type = 3;
    const Case cases[] = {
        // A text box's fill is drawn like an auto shape's, not lost.
        {"filled text box", filledBox, true, 0},
        {"bare text box", TextBox("bare text box", {Paragraph({TextRun("Hi")})}), false, 0},
        {"filled autoshape", filledAuto, true, 0},
        {"bare autoshape", Shape("bare autoshape", office::msoAutoShape), false, 0},
        {"outlined autoshape", Shape("outlined autoshape", office::msoAutoShape, 0, 0, -1), true,
         0},
        {"line", Shape("line", office::msoLine, 0, 0, -1), true, 0},
        {"solid freeform", solidFreeform, false, 3},
        {"gradient freeform", gradientFreeform, true, 0},
        // The reader could not give its outline: drawn as a picture, not lost.
        {"freeform without nodes", Shape("freeform without nodes", office::msoFreeform, 1, -1),
         true, 0},
        {"picture", Shape("picture", office::msoPicture), true, 0},
        {"chart", Shape("chart", office::msoChart), true, 0},
        {"embedded object", Shape("embedded object", office::msoEmbeddedOLEObject), true, 0},
        {"WordArt", Shape("WordArt", office::msoTextEffect), true, 0},
        {"linked picture", Shape("linked picture", office::msoLinkedPicture), true, 0},
        {"movie", Shape("movie", office::msoMedia), false, 0},
    };
    std::vector<ShapeRecord> shapes;
    for (const Case& c : cases)
        shapes.push_back(c.shape);
    // All the cases go onto one slide, so the shapes come back in case order and infos[i] matches
    // cases[i].
    const auto& infos = AnalyzeSlide(shapes);
    ASSERT_EQ(infos.size(), std::size(cases));
    for (size_t i = 0; i < infos.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(infos[i].Name, cases[i].what);
        EXPECT_EQ(!infos[i].exportedFile.empty(), cases[i].picture);
        if (cases[i].picture) {
            // Pictures are exported into the job's temporary folder, under names that start with
            // "lv".
            EXPECT_EQ(infos[i].exportedFile.rfind(temp_.path() + "/lv", 0), 0u);
            EXPECT_TRUE(std::filesystem::exists(infos[i].exportedFile));
        }
        EXPECT_EQ(infos[i].Nodes.size(), cases[i].nodes);
    }
    // Every text is read; the filled shapes' are blanked, one empty line per line.
    EXPECT_EQ(infos[0].TextFrame.paragraphs.size(), 1u);
    EXPECT_EQ(infos[1].TextFrame.paragraphs.size(), 1u);
    EXPECT_EQ(infos[2].TextFrame.paragraphs.size(), 1u);
    // The trailing comma ties the prefix to the exact shape name. Only the filled shapes have
    // their text replaced, once each; the bare text box is never touched.
    EXPECT_EQ(Calls("TextRange.Text(filled autoshape,"), 1);
    EXPECT_EQ(Calls("TextRange.Text(filled text box"), 1);
    EXPECT_EQ(Calls("TextRange.Text(bare text box"), 0);
    EXPECT_FLOAT_EQ(infos[6].Nodes[1].x, 30);
    EXPECT_EQ(infos[6].Nodes[1].SegmentType, 1);
}

TEST_F(ShapeAnalysisTest, FreeformTextIsReadAndLeftOutOfItsPicture) {
    // Drawn from its nodes: the text is read and nothing is blanked. Drawn from its
    // picture (a gradient): the text is read, then blanked before the export.
    ShapeRecord solid = TextBox("solid freeform", {Paragraph({TextRun("Strands")})});
    solid.type = office::msoFreeform;
    solid.fill = Shape("", 0, 1, -1).fill;
    // The first and last nodes are the same point, which closes the outline.
    solid.nodes = {{1, 0, 10, 20}, {1, 0, 30, 40}, {1, 0, 10, 20}};
    ShapeRecord gradient = solid;
    gradient.name = "gradient freeform";
    gradient.fill.type = 3;
    const auto& infos = AnalyzeSlide({solid, gradient});
    ASSERT_EQ(infos.size(), 2u);
    for (const ShapeInfo& info : infos) {
        SCOPED_TRACE(info.Name);
        ASSERT_EQ(info.TextFrame.paragraphs.size(), 1u);
        EXPECT_EQ(info.TextFrame.paragraphs[0].runs[0].Text, "Strands");
    }
    EXPECT_EQ(infos[0].Nodes.size(), 3u);
    EXPECT_TRUE(infos[0].exportedFile.empty());
    EXPECT_FALSE(infos[1].exportedFile.empty());
    // A freeform drawn from its nodes never has its text replaced; the gradient one does, once,
    // before it is exported as a picture.
    EXPECT_EQ(Calls("TextRange.Text(solid freeform"), 0);
    EXPECT_EQ(Calls("TextRange.Text(gradient freeform"), 1);
}

TEST_F(ShapeAnalysisTest, TheBlankedTextKeepsTheNumberOfLines) {
    // Two lines become two empty lines: one break between them, none after the last
    // (which would make a frame that grows with its text one line taller).
    ShapeRecord shape =
        TextBox("two lines", {Paragraph({TextRun("One")}), Paragraph({TextRun("Two")})});
    shape.type = office::msoAutoShape;
    shape.fill = Shape("", 0, 1, -1).fill;
    AnalyzeSlide({shape});
    // Start 1 and length 7 cover "One", the one position between paragraphs and "Two" (3 + 1 + 3),
    // as TextBox assigned them.
    EXPECT_EQ(Calls("TextRange.Text(two lines,1,7,\r\n)"), 1);
}

TEST_F(ShapeAnalysisTest, TheBlankingComesAfterTheTextWasRead) {
    ShapeRecord shape = TextBox("auto", {Paragraph({TextRun("Hello")})});
    shape.type = office::msoAutoShape;
    shape.fill = Shape("", 0, 1, -1).fill;
    const auto& infos = AnalyzeSlide({shape});
    EXPECT_EQ(infos[0].TextFrame.paragraphs[0].runs[0].Text, "Hello");
    auto calls = office_.Calls();
    // The first replacement of text and the first export are found by prefix; comparing their
    // positions in the call list shows which came first.
    auto blank = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
        return c.rfind("TextRange.Text", 0) == 0;
    });
    auto exported = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
        return c.rfind("Shape.Export", 0) == 0;
    });
    ASSERT_NE(blank, calls.end());
    ASSERT_NE(exported, calls.end());
    EXPECT_LT(blank, exported);
}

TEST_F(ShapeAnalysisTest, TextTheLayoutLeftUnplacedIsKeptInThePicture) {
    // A run with characters but neither a baseline nor a box cannot be drawn where the
    // office draws it: the shape's picture is taken with its text, even without a fill or
    // line, and nothing is blanked. A run of spaces alone without a place does not count.
    auto unplaced = [](const std::string& name) {
        RunRecord arabic = TextRun("بالعربية");
        arabic.boundLeft = arabic.boundTop = arabic.boundWidth = arabic.boundHeight = 0;
        return TextBox(name, {Paragraph({TextRun("Hi"), arabic})});
    };
    ShapeRecord bare = unplaced("bare text box");
    ShapeRecord filled = unplaced("filled autoshape");
    filled.type = office::msoAutoShape;
    filled.fill = Shape("", 0, 1, -1).fill;
    ShapeRecord freeform = unplaced("solid freeform");
    freeform.type = office::msoFreeform;
    freeform.fill = filled.fill;
    freeform.nodes = {{1, 0, 10, 20}, {1, 0, 30, 40}, {1, 0, 10, 20}};
    ShapeRecord title = unplaced("title");
    title.type = office::msoPlaceholder;
    title.placeholderType = 1;
    // The run of spaces keeps its left of 10 but gets no size, and the test expects it not to
    // count as unplaced text.
    RunRecord blank = TextRun("  ");
    blank.boundWidth = blank.boundHeight = 0;
    ShapeRecord spaces = TextBox("spaces", {Paragraph({TextRun("Hi"), blank})});
    const auto& infos = AnalyzeSlide({bare, filled, freeform, title, spaces});
    ASSERT_EQ(infos.size(), 5u);
    // The first four shapes carry unplaced text and are exported with it, both runs still read;
    // the fifth, with only spaces unplaced, is not exported.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(infos[i].Name);
        EXPECT_TRUE(infos[i].textInPicture);
        EXPECT_FALSE(infos[i].exportedFile.empty());
        EXPECT_EQ(infos[i].TextFrame.paragraphs[0].runs.size(), 2u);
    }
    EXPECT_FALSE(infos[4].textInPicture);
    EXPECT_TRUE(infos[4].exportedFile.empty());
    // No shape here has its text replaced, not even the filled or placeholder ones.
    EXPECT_EQ(Calls("TextRange.Text"), 0);
}

TEST_F(ShapeAnalysisTest, GroupsNestToAnyDepth) {
    ShapeRecord deepest = Shape("deepest", office::msoPicture);
    deepest.actionSettings.resize(1);
    deepest.actionSettings[0].action = 1;
    const auto& infos =
        AnalyzeSlide({Group("outer", {Group("middle", {Group("inner", {deepest})})})});
    const ShapeInfo& outer = infos[0];
    ASSERT_EQ(outer.children.size(), 1u);
    ASSERT_EQ(outer.children[0].children.size(), 1u);
    ASSERT_EQ(outer.children[0].children[0].children.size(), 1u);
    const ShapeInfo& leaf = outer.children[0].children[0].children[0];
    EXPECT_EQ(leaf.Name, "deepest");
    EXPECT_FALSE(leaf.exportedFile.empty());
    // The leaf gets two action entries although its record holds one, and the first entry carries
    // the recorded action.
    ASSERT_EQ(leaf.ActionSettings.size(), 2u);
    EXPECT_EQ(leaf.ActionSettings[0].Action, 1);
    // A group itself never gets action settings.
    EXPECT_TRUE(outer.ActionSettings.empty());
    EXPECT_TRUE(outer.exportedFile.empty());
}

TEST_F(ShapeAnalysisTest, AClickActionToAnAddressKeepsTheAddress) {
    ShapeRecord linked = Shape("linked", office::msoAutoShape);
    linked.actionSettings.resize(1);
    linked.actionSettings[0].action = 7;
    linked.actionSettings[0].hyperlink.type = 1;
    // The address and sub-address come from the action's hyperlink; the second action entry, which
    // had no record, stays without an address.
    linked.actionSettings[0].hyperlink.address = "https://example.com/a";
    linked.actionSettings[0].hyperlink.subAddress = "part";
    const auto& infos = AnalyzeSlide({linked});
    ASSERT_EQ(infos[0].ActionSettings.size(), 2u);
    EXPECT_EQ(infos[0].ActionSettings[0].address, "https://example.com/a");
    EXPECT_EQ(infos[0].ActionSettings[0].subAddress, "part");
    EXPECT_TRUE(infos[0].ActionSettings[1].address.empty());
}

TEST_F(ShapeAnalysisTest, NotesShapesGetNoActionsButTheirGroupMembersDo) {
    // The slide itself has no shapes; only its notes page gets these two shapes.
    AnalyzeSlide({}, {Shape("note", office::msoAutoShape),
                      Group("notes group", {Shape("member", office::msoAutoShape)})});
    const auto& notes = model_.slides[0].notesPages[0].Shapes;
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_TRUE(notes[0].ActionSettings.empty());
    // The member inside the notes group gets the usual two action entries, while the top-level
    // note shape gets none.
    EXPECT_EQ(notes[1].children[0].ActionSettings.size(), 2u);
}

TEST_F(ShapeAnalysisTest, PlaceholdersExportPicturesOnlyForTheirContentKinds) {
    struct Case {
        int type;
        bool picture;
    };
    // Only placeholder types 5, 7, 8, 12 and 17 are expected to be exported as pictures.
    const Case cases[] = {{1, false}, {2, false}, {3, false},  {4, false},  {5, true}, {7, true},
                          {8, true},  {12, true}, {13, false}, {16, false}, {17, true}};
    std::vector<ShapeRecord> shapes;
    for (const Case& c : cases) {
        ShapeRecord shape =
            TextBox("placeholder " + std::to_string(c.type), {Paragraph({TextRun("text")})});
        shape.type = office::msoPlaceholder;
        shape.placeholderType = c.type;
        shapes.push_back(shape);
    }
    const auto& infos = AnalyzeSlide(shapes);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].type);
        EXPECT_EQ(infos[i].placeholderType, cases[i].type);
        EXPECT_EQ(!infos[i].exportedFile.empty(), cases[i].picture);
        // The text is read for every kind, a chart's too.
        ASSERT_EQ(infos[i].TextFrame.paragraphs.size(), 1u);
    }
    // No placeholder has its text replaced, whether it becomes a picture or not.
    EXPECT_EQ(Calls("TextRange.Text"), 0);
}

TEST_F(ShapeAnalysisTest, TextPlaceholderWithAFillExportsItsBoxWithoutItsCharacters) {
    ShapeRecord title = TextBox("filled title", {Paragraph({TextRun("Title")})});
    title.type = office::msoPlaceholder;
    title.placeholderType = 1;
    // Only the filled title gets a visible fill; the plain title keeps none, so it is neither
    // exported nor blanked.
    title.fill = Shape("", 0, 1, -1).fill;
    ShapeRecord plain = TextBox("plain title", {Paragraph({TextRun("Title")})});
    plain.type = office::msoPlaceholder;
    plain.placeholderType = 1;
    const auto& infos = AnalyzeSlide({title, plain});
    EXPECT_FALSE(infos[0].exportedFile.empty());
    EXPECT_TRUE(infos[1].exportedFile.empty());
    EXPECT_EQ(infos[0].TextFrame.paragraphs[0].runs[0].Text, "Title");
    EXPECT_EQ(Calls("TextRange.Text(filled title,"), 1);
    EXPECT_EQ(Calls("TextRange.Text(plain title"), 0);
}

TEST_F(ShapeAnalysisTest, ColoursResolveThroughTheCurrentScheme) {
    ShapeRecord shape = Shape("schemed", office::msoAutoShape, 1, -1);
    // Three colour types: 2 resolves through the scheme, 1 keeps its RGB, and 3 is expected to
    // come back with RGB 0.
    shape.fill.foreColor.type = 2;
    shape.fill.foreColor.schemeColor = 5;
    shape.line.foreColor.type = 1;
    shape.line.foreColor.rgb = 0x123456;
    shape.shadow.foreColor.type = 3;
    shape.shadow.foreColor.rgb = 0x654321;
    const auto& infos = AnalyzeSlide({shape});
    EXPECT_EQ(infos[0].Fill.ForeColor.Type, 2);
    EXPECT_EQ(infos[0].Fill.ForeColor.SchemeColor, 5);
    EXPECT_EQ(infos[0].Fill.ForeColor.RGB, 0x00CC99);
    EXPECT_EQ(infos[0].Line.ForeColor.RGB, 0x123456);
    EXPECT_EQ(infos[0].Shadow.ForeColor.RGB, 0);  // neither RGB nor scheme: left at 0
}

TEST_F(ShapeAnalysisTest, InvisibleFillsStopAfterTheirVisibility) {
    ShapeRecord shape = Shape("hidden fill", office::msoAutoShape, 1, 0);
    // The fill is invisible, so its colour is expected to be read as type 0 and RGB 0, while its
    // transparency of 0.5 is still kept.
    shape.fill.foreColor.rgb = 0xFF;
    shape.fill.transparency = 0.5f;
    const auto& infos = AnalyzeSlide({shape});
    EXPECT_FLOAT_EQ(infos[0].Fill.Transparency, 0.5f);
    EXPECT_EQ(infos[0].Fill.ForeColor.RGB, 0);
    EXPECT_EQ(infos[0].Fill.ForeColor.Type, 0);
}

TEST_F(ShapeAnalysisTest, HyperlinksCarryTheSchemeLinkColour) {
    office::FakeDeck deck = DeckWith(1);
    // The seventh scheme entry, 0x00FF0000, is the value the test expects on the link.
    deck.model.masters[0].colorScheme = {1, 2, 3, 4, 5, 6, 0x00FF0000, 8};
    office::snapshot::HyperlinkRecord text;
    text.type = 0;
    text.address = "https://example.org/";
    text.textToDisplay = "example";
    office::snapshot::HyperlinkRecord click = text;
    click.type = 1;
    // Both hyperlinks share the same address; only the one of type 1 comes back without display
    // text.
    deck.model.slides[0].hyperlinks = {text, click};
    office_.AddDeck(kPath, deck);
    PresentationAnalyzer analyzer(office_.Factory(), progress_.Callback(), temp_);
    ASSERT_EQ(analyzer.Analyze(kPath, model_), 1);
    const auto& links = model_.slides[0].Hyperlinks;
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].TextToDisplay, "example");
    EXPECT_EQ(links[1].TextToDisplay, "");
    EXPECT_EQ(links[1].Address, "https://example.org/");
    EXPECT_EQ(links[0].color, 0x00FF0000);
    EXPECT_TRUE(model_.slides[0].notesPages[0].Hyperlinks.empty());
}

TEST_F(ShapeAnalysisTest, BackgroundsAreFlatOrPictures) {
    // Two slides and two masters, with master 1 as the title master.
    office::FakeDeck deck = DeckWith(2, 2, 1);
    deck.model.slides[0].master = 1;
    // Slide 0 is moved onto master 1, whose gradient background is expected to be exported, while
    // master 0 keeps its flat fill of type 1 and is not exported.
    deck.model.masters[1].background[0].fill.type = 3;  // a gradient: drawn from a picture
    deck.model.slides[1].followMasterBackground = 0;
    ShapeRecord own = Shape("own", 1, 1, -1);
    own.fill.foreColor.rgb = 0x0000FF;
    // Slide 1 stops following its master and brings its own background with fill colour 0x0000FF.
    deck.model.slides[1].background = {own};
    office_.AddDeck(kPath, deck);
    PresentationAnalyzer analyzer(office_.Factory(), progress_.Callback(), temp_);
    ASSERT_EQ(analyzer.Analyze(kPath, model_), 1);
    EXPECT_TRUE(model_.SlideMaster.Background.exportedFile.empty());
    EXPECT_EQ(model_.SlideMaster.Background.Fill.Type, 1);
    EXPECT_FALSE(model_.TitleMaster.Background.exportedFile.empty());
    EXPECT_EQ(model_.slides[1].Background.Fill.ForeColor.RGB, 0x0000FF);
    EXPECT_EQ(model_.slides[0].Background.Fill.Type, 0);  // follows its master
}

TEST_F(ShapeAnalysisTest, ABackgroundOfOtherThanOneShapeIsReportedAndLeftEmpty) {
    office::FakeDeck deck = DeckWith(1);
    // With no background shape left, the error is reported once and the master's background stays
    // at type 0.
    deck.model.masters[0].background.clear();
    office_.AddDeck(kPath, deck);
    PresentationAnalyzer analyzer(office_.Factory(), progress_.Callback(), temp_);
    ASSERT_EQ(analyzer.Analyze(kPath, model_), 1);
    auto errors = reports_->Texts(ReportKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Invalid number of Background Shape Items");
    EXPECT_EQ(model_.SlideMaster.Background.Fill.Type, 0);
}

TEST_F(ShapeAnalysisTest, LinkedObjectsOtherThanWavAreIgnoredWithANotice) {
    ShapeRecord linked = Shape("sheet", office::msoLinkedOLEObject);
    linked.linkSource = "/home/user/table.ods";
    const auto& infos = AnalyzeSlide({linked});
    // The linked object's source is kept as it is, nothing is exported, and a single notice is
    // reported.
    EXPECT_EQ(infos[0].linkSource, "/home/user/table.ods");
    EXPECT_TRUE(infos[0].exportedFile.empty());
    auto notices = reports_->Texts(ReportKind::Notice);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Unsupported Linked OLE Object, will be ignored!");
}

// A media sound reaches the sound conversion from the job's folder when it is embedded,
// and from where it lies when it is linked to a local file (never exported, copied or
// deleted); a link the analysis cannot read and a format it does not know leave the
// slide without a sound, with a notice.
TEST(MediaSoundTest, EmbeddedAndLinkedSoundsReachTheConversion) {
    const std::string dir = MakeTempDir("media");
    const std::string linkedWav = dir + "/beside.wav";
    // Only a 16-byte header; the linked case checks that the file reaches the conversion by its
    // own path and is left unchanged at the end.
    WriteFile(linkedWav, "RIFF....WAVEfmt ");
    struct Case {
        const char* what;
        int type;
        std::string source;
        std::string converted;  // the path the conversion gets: "temp" for the job's folder
        const char* notice;
    };
    const Case cases[] = {
        {"embedded WAV", office::snapshot::kSoundFormatWav, "", "temp", nullptr},
        {"linked WAV", office::snapshot::kSoundFormatWav, linkedWav, linkedWav, nullptr},
        {"linked, missing", office::snapshot::kSoundFormatOther, dir + "/gone.mp3", "",
         "Failed to open sound file, skipped!"},
        {"linked, not local", office::snapshot::kSoundFormatOther, "https://example.org/a.wav", "",
         "Failed to open sound file, skipped!"},
        {"linked, relative", office::snapshot::kSoundFormatWav, "beside.wav", "",
         "Failed to open wave file, skipped!"},
        {"embedded, unknown bytes", office::snapshot::kSoundFormatOther, "", "",
         "Unsupported sound format, will be ignored!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case installs its own ReportLog and uninstalls it at the end of the loop, so
        // notices do not pile up across cases.
        auto reports = ReportLog::Install();
        ShapeRecord media = Shape("tone", office::msoMedia);
        media.mediaType = 2;
        media.sound.type = c.type;
        media.sound.sourceFullName = c.source;
        office::FakeDeck deck = DeckWith(1);
        deck.model.slides[0].shapes = {media};
        office::FakeOffice office;
        office.AddDeck(kPath, deck);
        JobTempFolder temp;
        std::vector<std::string> converted;
        // The fake converter records the WAV path it gets and reports success with a fixed movie
        // path, which the shape is expected to hold afterwards.
        SoundConverter convert = [&](const std::string& wav, std::string& movie) {
            converted.push_back(wav);
            movie = dir + "/talk_snd0001.swf";
            return true;
        };
        ProgressLog progress;
        PresentationModel model;
        PresentationAnalyzer analyzer(office.Factory(), progress.Callback(), temp, convert);
        ASSERT_EQ(analyzer.Analyze(kPath, model), 1);
        // Only an embedded sound, one with an empty source, is exported from the document.
        EXPECT_EQ(office.CountCalls("SoundFormat.Export"), c.source.empty() ? 1 : 0);
        if (c.converted.empty()) {
            EXPECT_TRUE(converted.empty());
            EXPECT_TRUE(model.slides[0].Shapes[0].exportedFile.empty());
        } else {
            ASSERT_EQ(converted.size(), 1u);
            // "temp" is a marker for this loop, not a path: the WAV must lie directly in the job's
            // temporary folder.
            if (c.converted == "temp") {
                EXPECT_EQ(std::filesystem::path(converted[0]).parent_path(), temp.path());
            } else {
                EXPECT_EQ(converted[0], c.converted);
            }
            EXPECT_EQ(model.slides[0].Shapes[0].exportedFile, dir + "/talk_snd0001.swf");
        }
        auto notices = reports->Texts(ReportKind::Notice);
        ASSERT_EQ(notices.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_EQ(notices[0], c.notice);
        }
        EXPECT_TRUE(reports->Texts(ReportKind::Error).empty());
        SetReportSink(nullptr);
    }
    EXPECT_EQ(ReadFile(linkedWav), "RIFF....WAVEfmt ");
}

// A transition's sound becomes a sound movie: a file of this machine (the office's gallery)
// read where it lies, at any rate resampled to 44100 Hz; an embedded one exported from
// the document; a looped one made by the looping conversion. One that cannot be read or
// used leaves the transition silent with a notice.
TEST(TransitionSoundTest, TransitionSoundsReachTheConversion) {
    const std::string dir = MakeTempDir("transition-sound");
    const std::string gallery = dir + "/curve.wav";
    {
        // Half a second of silence, mono, 22050 Hz.
        std::string wav = "RIFF";
        // Writes v as `bytes` little-endian bytes, the byte order of WAV headers.
        auto put = [&wav](uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i)
                wav.push_back(static_cast<char>(v >> (8 * i)));
        };
        // The RIFF size is the 36 header bytes after it plus 22050 data bytes.
        put(36 + 22050, 4);
        wav += "WAVEfmt ";
        // The format chunk: size 16, PCM (1), one channel, 22050 Hz, 44100 bytes a second, 2 bytes
        // a frame, 16 bits. So 22050 data bytes are 11025 samples, half a second.
        put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
        wav += "data";
        put(22050, 4);
        wav += std::string(22050, '\0');
        WriteFile(gallery, wav);
    }
    struct Case {
        const char* what;
        std::string name;
        int loop;
        const char* converter;  // "once", "loop" or nullptr (no conversion)
        const char* notice;     // the start of the notice, or nullptr
    };
    const Case cases[] = {
        {"gallery file", "file://" + gallery, 0, "once", nullptr},
        {"gallery file, looped", "file://" + gallery, -1, "loop", nullptr},
        {"missing file", "file://" + dir + "/gone.wav", 0, nullptr,
         "Failed to open sound file, skipped!"},
        {"not a local file", "https://example.org/a.wav", 0, nullptr,
         "Failed to open sound file, skipped!"},
        {"embedded, not a sound", "vnd.sun.star.Package:Media/a.bin", 0, nullptr,
         "Unsupported sound format, will be ignored! (the transition sound of slide 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto reports = ReportLog::Install();
        office::FakeDeck deck = DeckWith(1);
        deck.model.slides[0].transition.soundType = office::kSoundEffectFile;
        deck.model.slides[0].transition.soundName = c.name;
        deck.model.slides[0].transition.loopSoundUntilNext = c.loop;
        office::FakeOffice office;
        office.AddDeck(kPath, deck);
        JobTempFolder temp;
        std::vector<std::pair<std::string, std::string>> converted;  // converter, WAV rate
        // Makes a converter tagged with `which`; the tag is copied into each lambda while
        // everything else is shared by reference, so the two converters record into one list.
        auto converter = [&](const char* which) -> SoundConverter {
            return [&, which](const std::string& wav, std::string& movie) {
                std::FILE* f = std::fopen(wav.c_str(), "rb");
                WaveLayout layout;
                std::string why;
                EXPECT_TRUE(f && ReadWaveLayout(f, layout, why)) << why;
                if (f)
                    std::fclose(f);
                // The sample rate comes from the WAV the converter was handed: a gallery file of
                // 22050 Hz is expected to arrive at 44100.
                converted.emplace_back(which, std::to_string(layout.sampleRate));
                movie = dir + "/talk_snd0001.swf";
                return true;
            };
        };
        ProgressLog progress;
        PresentationModel model;
        // The first converter handles sounds played once, the second handles looped ones.
        PresentationAnalyzer analyzer(office.Factory(), progress.Callback(), temp,
                                      converter("once"), converter("loop"));
        ASSERT_EQ(analyzer.Analyze(kPath, model), 1);
        // Only a name starting with "vnd." is exported from the document; file names are read
        // where they lie.
        EXPECT_EQ(office.CountCalls("ExportMedia"), c.name.rfind("vnd.", 0) == 0 ? 1 : 0);
        if (c.converter) {
            ASSERT_EQ(converted.size(), 1u);
            EXPECT_EQ(converted[0].first, c.converter);
            EXPECT_EQ(converted[0].second, "44100");
            EXPECT_EQ(model.slides[0].SlideShowTransition.soundMovie, dir + "/talk_snd0001.swf");
        } else {
            EXPECT_TRUE(converted.empty());
            EXPECT_TRUE(model.slides[0].SlideShowTransition.soundMovie.empty());
        }
        auto notices = reports->Texts(ReportKind::Notice);
        ASSERT_EQ(notices.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            // Only the start of the notice is fixed, because a notice can carry more text after
            // it, such as the slide it refers to.
            EXPECT_EQ(notices[0].rfind(c.notice, 0), 0u) << notices[0];
        }
        EXPECT_TRUE(reports->Texts(ReportKind::Error).empty());
        SetReportSink(nullptr);
    }
    EXPECT_TRUE(std::filesystem::exists(gallery));  // read where it lies, never moved
}

TEST_F(ShapeAnalysisTest, BuildsKeepTheirValuesAndOrderOnlyWhenAnimated) {
    ShapeRecord still = Shape("still", office::msoAutoShape);
    // The shape is not animated, so its order is expected to come back as 0, while its effect and
    // its time are still kept.
    still.animation.animationOrder = 4;  // not animated: the order is not read
    still.animation.entryEffect = 3844;
    still.animation.advanceTime = 1.5f;
    ShapeRecord built = Shape("built", office::msoAutoShape);
    built.animation.animate = -1;
    built.animation.animationOrder = 2;
    built.animation.entryEffect = 769;
    const auto& infos = AnalyzeSlide({still, built});
    EXPECT_EQ(infos[0].AnimationSettings.Animate, 0);
    EXPECT_EQ(infos[0].AnimationSettings.AnimationOrder, 0);
    EXPECT_EQ(infos[0].AnimationSettings.EntryEffect, 3844);
    EXPECT_FLOAT_EQ(infos[0].AnimationSettings.AdvanceTime, 1.5f);
    EXPECT_EQ(infos[1].AnimationSettings.AnimationOrder, 2);
    EXPECT_EQ(infos[1].AnimationSettings.EntryEffect, 769);
}

TEST_F(ShapeAnalysisTest, PicturesRecordTheOriginTheOfficeGives) {
    ShapeRecord picture = Shape("picture", office::msoPicture);
    // The picture's left and top are expected to be recorded as the point it was exported at.
    picture.left = 12;
    picture.top = 34;
    const auto& infos = AnalyzeSlide({picture});
    EXPECT_FLOAT_EQ(infos[0].exportLeft, 12);
    EXPECT_FLOAT_EQ(infos[0].exportTop, 34);
}

TEST_F(ShapeAnalysisTest, CopiesOwnTheirNestedLists) {
    const auto& infos = AnalyzeSlide({Group("outer", {Shape("a", office::msoAutoShape)})});
    SlideInfo copy = model_.slides[0];
    // Changing and clearing the copy's nested lists must leave the analysed model's shapes
    // unchanged.
    copy.Shapes[0].children[0].Name = "changed";
    copy.Shapes[0].children.clear();
    EXPECT_EQ(infos[0].children.size(), 1u);
    EXPECT_EQ(infos[0].children[0].Name, "a");
}

}  // namespace
}  // namespace lv::test

namespace lv::test {
namespace {

TEST(BackgroundExportTest, ABackgroundTheOfficeCannotDrawIsLeftPlainWithAWarning) {
    auto reports = ReportLog::Install();
    office::FakeDeck deck = DeckWith(1);
    deck.model.masters[0].background[0].fill.type = 3;
    office::FakeOffice office;
    office.AddDeck("/decks/background.pptx", deck);
    // Every shape export fails, so the master's gradient background cannot be drawn as a picture.
    office.FailOn("Shape.Export",
                  office::AutomationError(office::ErrorCode::Failed, "the shape is gone"));
    JobTempFolder temp;
    ProgressLog progress;
    PresentationModel model;
    PresentationAnalyzer analyzer(office.Factory(), progress.Callback(), temp);
    EXPECT_EQ(analyzer.Analyze("/decks/background.pptx", model), 1);
    // The fill is still read as type 3 but no file is kept, and the failure is reported as one
    // warning carrying the office's message, not as an error.
    EXPECT_EQ(model.SlideMaster.Background.Fill.Type, 3);
    EXPECT_TRUE(model.SlideMaster.Background.exportedFile.empty());
    EXPECT_TRUE(reports->Texts(ReportKind::Error).empty());
    ASSERT_EQ(reports->Texts(ReportKind::Warning).size(), 1u);
    EXPECT_NE(reports->Texts(ReportKind::Warning)[0].find("the shape is gone"), std::string::npos);
    SetReportSink(nullptr);
}

}  // namespace
}  // namespace lv::test
