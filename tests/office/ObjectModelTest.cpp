// The object model's objects read from a snapshot, on decks written here and served by
// the fake backend.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "office/Presentation.h"
#include "office/SlideShowTransition.h"
#include "office/fake/FakeOffice.h"

namespace lv::office {
namespace {

using namespace snapshot;

// Checks the object model's objects against snapshot records that are built here and served
// through the fake backend. Small helpers build shape, paragraph, run and group records.
// TwoMasterDeck builds one three-slide deck from them. The fixture registers that deck with
// FakeOffice before opening it through an Application from the factory, so every fixture test
// starts with it open. Each test then walks the object graph from the Presentation down to text
// ranges, fonts, nodes, tables and actions. It checks the values, the 1-based indexes that throw
// BadIndex, and writes and exports that reach the backend as calls.
ShapeRecord TextShape(const std::string& name, std::vector<ParagraphRecord> paragraphs) {
    ShapeRecord shape;
    shape.name = name;
    shape.type = msoTextBox;
    shape.hasTextFrame = -1;
    shape.textFrame.hasText = -1;
    // Positions are 1-based, and each paragraph end takes one character. So "Hello world" sits at
    // 1 with length 11, "Second" at 13 with length 6, and a following empty paragraph at 20 with
    // length 0.
    int32_t position = 1;
    for (auto& paragraph : paragraphs) {
        paragraph.start = position;
        int32_t at = position;
        for (auto& run : paragraph.runs) {
            run.start = at;
            // The length is the std::string byte size, so these helpers give correct spans only
            // for ASCII text. The UTF-8 test further down sets its starts and lengths by hand.
            run.length = static_cast<int32_t>(run.text.size());
            at += run.length;
            // The paragraph's text joins its runs and holds no paragraph-end character; that
            // character is only counted in the position step below.
            paragraph.text += run.text;
        }
        paragraph.length = static_cast<int32_t>(paragraph.text.size());
        position += paragraph.length + 1;
    }
    shape.textFrame.paragraphs = std::move(paragraphs);
    return shape;
}

// The line number also sets the run's box: left 10*line, top 20*line, size 5 by 12. Runs on
// different lines therefore get boxes that do not overlap, which the bounds test relies on.
RunRecord Run(const std::string& text, int32_t line = 0, int32_t bold = 0) {
    RunRecord run;
    run.text = text;
    run.line = line;
    run.font.name = "Arial";
    // bold uses -1 for true and 0 for false; the font test reads -1 back as msoTrue.
    run.font.bold = bold;
    run.boundLeft = 10.0f * line;
    run.boundTop = 20.0f * line;
    run.boundWidth = 5;
    run.boundHeight = 12;
    return run;
}

ParagraphRecord Paragraph(std::vector<RunRecord> runs, int32_t level = 1) {
    ParagraphRecord paragraph;
    paragraph.runs = std::move(runs);
    paragraph.indentLevel = level;
    return paragraph;
}

// A group record has no text frame, only its nested items, which may be groups themselves.
ShapeRecord Group(const std::string& name, std::vector<ShapeRecord> items) {
    ShapeRecord group;
    group.name = name;
    group.type = msoGroup;
    group.groupItems = std::move(items);
    return group;
}

// Three slides and two masters. Slide 2 alone uses master 1 and layout 1. Slide 3 has its own
// background, and slide 1 has the transition and all the shapes.
FakeDeck TwoMasterDeck() {
    FakeDeck deck;
    deck.slides = {FakeSlide{}, FakeSlide{}, FakeSlide{}};
    DeckSnapshot& model = deck.model;
    model.masters.resize(2);
    model.masters[0].name = "Content";
    model.masters[1].name = "Title Slide";
    // Only the first scheme entry is given; the test expects the other slots to answer default
    // colours.
    model.masters[0].colorScheme = {0x112233};
    for (auto& master : model.masters) {
        ShapeRecord background;
        // Every master gets the same background fill, so a slide that follows its master reads
        // 0x00FF00.
        background.fill.type = 1;
        background.fill.visible = -1;
        background.fill.foreColor.rgb = 0x00FF00;
        master.background = {background};
    }
    model.slideMaster = 0;
    model.titleMaster = 1;
    model.slides.resize(3);
    for (int i = 0; i < 3; ++i) {
        model.slides[i].slideIndex = i + 1;
        model.slides[i].slideID = 256 + i;
        model.slides[i].master = i == 1 ? 1 : 0;
    }
    model.slides[1].layout = 1;
    ShapeRecord own;
    own.fill.foreColor.rgb = 0x0000FF;
    // With followMasterBackground off, Background() answers this slide's own fill (0x0000FF)
    // instead of the master's.
    model.slides[2].followMasterBackground = 0;
    model.slides[2].background = {own};
    model.slides[0].transition.entryEffect = 2819;
    model.slides[0].transition.advanceOnTime = -1;
    model.slides[0].transition.advanceTime = 2.5f;

    ShapeRecord title;
    title.name = "Title 1";
    title.type = msoPlaceholder;
    title.placeholderType = ppPlaceholderTitle;
    ShapeRecord body = TextShape("Body", {Paragraph({Run("Hello ", 0), Run("world", 1, -1)}),
                                          Paragraph({Run("Second", 0)}, 2), Paragraph({})});
    body.animation.animate = -1;
    body.animation.animationOrder = 1;
    body.animation.entryEffect = 3329;
    // Only a click setting is recorded here, yet the shape still answers two action settings.
    ActionSettingRecord click;
    click.action = 7;
    click.hyperlink.address = "https://example.org/";
    body.actionSettings = {click};
    ShapeRecord freeform;
    freeform.name = "Freeform";
    freeform.type = msoFreeform;
    // The last two values of each node are its point, which Points() reads back (30, 40 for node
    // 2).
    freeform.nodes = {{1, 0, 10, 20}, {1, 1, 30, 40}};
    ShapeRecord deepest = TextShape("Deepest", {Paragraph({Run("deep")})});
    // This order fixes the 1-based shape indexes the tests use: 1 title, 2 body, 3 freeform, 4 the
    // outer of three nested groups.
    model.slides[0].shapes = {title, body, freeform,
                              Group("Outer", {Group("Middle", {Group("Inner", {deepest})})})};
    return deck;
}

class ObjectModelTest : public ::testing::Test {
protected:
    // The deck must be added before Open, since Open looks the path up in the fake office.
    void SetUp() override {
        office_.AddDeck("/decks/two.pptx", TwoMasterDeck());
        app_ = office_.Factory()();
        presentation_ = app_->Presentations()->Open("/decks/two.pptx", msoTrue);
    }

    Slide SlideAt(int32_t index) { return presentation_->Slides()->Item(index); }

    FakeOffice office_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<Presentation> presentation_;
};

TEST_F(ObjectModelTest, CollectionsCountFromOneAndRefuseOtherIndexes) {
    auto slides = presentation_->Slides();
    EXPECT_EQ(slides->Item(1).SlideID(), 256);
    EXPECT_EQ(slides->Item(3).SlideIndex(), 3);
    // Zero, one past the count and a negative index are all refused with BadIndex rather than
    // clamped.
    for (int32_t bad : {0, 4, -1}) {
        try {
            slides->Item(bad);
            FAIL() << "Item(" << bad << ") did not throw";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.code(), ErrorCode::BadIndex);
        }
    }
    ShapeRange shapes = SlideAt(1).Shapes();
    EXPECT_EQ(shapes.Count(), 4);
    EXPECT_EQ(shapes.Item(1).Name(), "Title 1");
    EXPECT_THROW(shapes.Item(5), AutomationError);
    // The freeform has two nodes, so node 3 is out of range.
    EXPECT_THROW(shapes.Item(3).Nodes().Item(3), AutomationError);
}

TEST_F(ObjectModelTest, MastersAnswerAsTheDeckHasThem) {
    EXPECT_EQ(presentation_->SlideMaster().Name(), "Content");
    EXPECT_EQ(presentation_->HasTitleMaster(), msoTrue);
    EXPECT_EQ(presentation_->TitleMaster().Name(), "Title Slide");
    EXPECT_EQ(SlideAt(2).Master().Name(), "Title Slide");
    EXPECT_EQ(SlideAt(2).Layout(), 1);
    // The slide's own background, or its master's.
    EXPECT_EQ(SlideAt(1).Background().Item(1).Fill().ForeColor().RGB(), 0x00FF00u);
    EXPECT_EQ(SlideAt(3).Background().Item(1).Fill().ForeColor().RGB(), 0x0000FFu);
    EXPECT_EQ(presentation_->SlideMaster().Background().Count(), 1);
    // Scheme colours: the master's own where it has them, the defaults elsewhere.
    ColorScheme scheme = presentation_->ColorSchemes().Item(1);
    // A scheme always has eight slots, indexed 1 to 8; Colors(9) throws.
    EXPECT_EQ(scheme.Count(), 8);
    EXPECT_EQ(scheme.Colors(1).RGB(), 0x112233u);
    EXPECT_EQ(scheme.Colors(2).RGB(), 0x000000u);
    EXPECT_THROW(scheme.Colors(9), AutomationError);
}

TEST_F(ObjectModelTest, TitleMasterThrowsWhenThereIsNone) {
    // titleMaster is left unset here, so HasTitleMaster answers msoFalse and TitleMaster() throws
    // instead of returning an empty master.
    FakeDeck deck;
    deck.slides = {FakeSlide{}};
    deck.model.masters.resize(1);
    deck.model.slideMaster = 0;
    office_.AddDeck("/decks/one.ppt", deck);
    auto one = app_->Presentations()->Open("/decks/one.ppt");
    EXPECT_EQ(one->HasTitleMaster(), msoFalse);
    EXPECT_THROW(one->TitleMaster(), AutomationError);
}

TEST_F(ObjectModelTest, TextRangesSplitIntoParagraphsLinesAndRuns) {
    TextRange text = SlideAt(1).Shapes().Item(2).TextFrame().TextRange();
    EXPECT_EQ(text.Count(), 1);
    // 11 + 1 + 6 + 1 = 19 characters; the empty third paragraph adds no further end mark.
    EXPECT_EQ(text.Text(), "Hello world\rSecond\r");
    struct Case {
        const char* what;
        TextRange range;
        int32_t count;
        std::string text;
        int32_t start, length;
    };
    // Out-of-range paragraph starts clamp to the last one, which is the empty paragraph at 20. A
    // start of -1 with length 2 takes the first two paragraphs, 11 + 1 + 6 = 18. Runs stop at the
    // end of "Second", so their text has no trailing \r.
    const Case cases[] = {
        {"paragraphs", text.Paragraphs(), 3, "Hello world\rSecond\r", 1, 19},
        {"paragraph 2", text.Paragraphs(2, 1), 1, "Second", 13, 6},
        {"paragraph 2 alone", text.Paragraphs(2), 1, "Second", 13, 6},
        {"lines", text.Lines(), 4, "Hello world\rSecond\r", 1, 19},
        {"line 2", text.Lines(2, 1), 1, "world", 7, 5},
        {"lines of paragraph 1", text.Paragraphs(1, 1).Lines(), 2, "Hello world", 1, 11},
        {"runs", text.Runs(), 3, "Hello world\rSecond", 1, 18},
        {"run 3", text.Runs(3, 1), 1, "Second", 13, 6},
        {"past the end: the last", text.Paragraphs(7, 1), 1, "", 20, 0},
        {"a length alone", text.Paragraphs(-1, 2), 2, "Hello world\rSecond", 1, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.range.Count(), c.count);
        EXPECT_EQ(c.range.Text(), c.text);
        EXPECT_EQ(c.range.Start(), c.start);
        EXPECT_EQ(c.range.Length(), c.length);
    }
    // A sub-range answers its paragraph's own indent level.
    EXPECT_EQ(text.Paragraphs(2, 1).IndentLevel(), 2);
}

// Words and characters count UTF-16 units (a surrogate pair is two), a paragraph end is
// one character, punctuation is a word of its own, and a word keeps its spaces.
TEST(TextRangeSpanTest, WordsAndCharacters) {
    // The range is built directly over a record with no backend, so only snapshot reads are tested
    // here.
    auto model = std::make_shared<ModelSource>();
    ShapeRecord shape;
    auto run = [](const std::string& text, int32_t start, int32_t length, int32_t bold) {
        RunRecord record;
        record.text = text;
        record.start = start;
        record.length = length;
        record.font.bold = bold;
        return record;
    };
    ParagraphRecord first, second;
    first.text = "Hi, \xF0\x9D\x84\x9E there!";  // U+1D11E, two UTF-16 units
    first.start = 1;
    // 4 for "Hi, ", 2 for the surrogate pair and 7 for " there!" give 13 UTF-16 units. The second
    // paragraph then starts at 1 + 13 + 1 = 15.
    first.length = 13;
    first.runs = {run("Hi, ", 1, 4, 0), run("\xF0\x9D\x84\x9E there!", 5, 9, -1)};
    first.runs[0].boundLeft = 100;
    first.runs[0].boundWidth = 20;
    first.runs[0].boundHeight = 10;
    // One advance per UTF-16 unit of the first run; together they fill its boundWidth of 20.
    first.runs[0].advances = {5, 5, 5, 5};
    second.text = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
    second.start = 15;
    second.length = 9;
    second.runs = {run(second.text, 15, 9, 0)};
    shape.textFrame.paragraphs = {first, second};
    const TextRange whole(model, &shape, TextRange::Unit::Whole, {{0, 0, 1}, {1, 0, 0}});
    const std::string hebrew = second.text;
    struct Case {
        const char* what;
        TextRange range;
        int32_t count;
        std::string text;
        int32_t start, length, bold;
    };
    // Seven words: "Hi", ", ", the pair with its space, "there", "!\r" and two in the second
    // paragraph. The whole range is 13 + 1 + 9 = 23 units. Bold -2 marks a range that crosses a
    // bold and a non-bold run. A length of 0 gives an empty range at 24, one past the end, while
    // starts past the end clamp to the last word or character.
    const Case cases[] = {
        {"all words", whole.Words(), 7, whole.Text(), 1, 23, -2},
        {"a word before a comma", whole.Words(1, 1), 1, "Hi", 1, 2, 0},
        {"a comma with its space", whole.Words(2, 1), 1, ", ", 3, 2, 0},
        {"a surrogate pair", whole.Words(3, 1), 1, "\xF0\x9D\x84\x9E ", 5, 3, -1},
        {"a mark with the paragraph end", whole.Words(5, 1), 1, "!\r", 13, 2, -1},
        {"two words across runs", whole.Words(2, 2), 2, ", \xF0\x9D\x84\x9E ", 3, 5, -2},
        {"the last words", whole.Words(6, 2), 2, hebrew, 15, 9, 0},
        {"a word of a paragraph", whole.Paragraphs(2, 1).Words(2, 1), 1,
         "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D", 20, 4, 0},
        {"all characters", whole.Characters(), 23, whole.Text(), 1, 23, -2},
        {"both halves of a pair", whole.Characters(5, 2), 2, "\xF0\x9D\x84\x9E", 5, 2, -1},
        {"the paragraph end", whole.Characters(14, 1), 1, "\r", 14, 1, 0},
        {"characters of a word", whole.Words(7, 1).Characters(2, 2), 2, "\xD7\x95\xD7\x9C", 21, 2,
         0},
        {"past the end: the last", whole.Characters(30, 1), 1, "\xD7\x9D", 23, 1, 0},
        {"a start alone", whole.Characters(2), 1, "i", 2, 1, 0},
        {"a length of 0", whole.Characters(2, 0), 0, "", 24, 0, 0},
        {"a word past the end: the last", whole.Words(9), 1, "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D", 20,
         4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.range.Count(), c.count);
        EXPECT_EQ(c.range.Text(), c.text);
        EXPECT_EQ(c.range.Start(), c.start);
        EXPECT_EQ(c.range.Length(), c.length);
        EXPECT_EQ(c.range.Font().Bold(), c.bold);
    }
    // A stretch of a run spans the advances of its characters.
    TextRange characters = whole.Characters(2, 2);
    // Characters 2 and 3 skip the first advance of 5, so left is 100 + 5 and width is 5 + 5.
    EXPECT_FLOAT_EQ(characters.BoundLeft(), 105);
    EXPECT_FLOAT_EQ(characters.BoundWidth(), 10);
    EXPECT_FLOAT_EQ(whole.Words(1, 1).BoundWidth(), 10);
}

TEST_F(ObjectModelTest, FontsOfMixedRangesAnswerMixed) {
    TextRange text = SlideAt(1).Shapes().Item(2).TextFrame().TextRange();
    // Paragraph 1 holds a non-bold and a bold run, so its font answers mixed.
    EXPECT_EQ(text.Paragraphs(1, 1).Font().Bold(), msoTriStateMixed);
    EXPECT_EQ(text.Runs(1, 1).Font().Bold(), msoFalse);
    EXPECT_EQ(text.Runs(2, 1).Font().Bold(), msoTrue);
    EXPECT_EQ(text.Runs(2, 1).Font().Name(), "Arial");
    // The font stays readable after its range is gone.
    Font font = SlideAt(1).Shapes().Item(2).TextFrame().TextRange().Runs(2, 1).Font();
    // The Font was taken from a temporary range that is already destroyed when this line runs.
    EXPECT_EQ(font.NameAscii(), "Arial");
}

TEST_F(ObjectModelTest, RangeBoundsJoinTheirRunsBoxes) {
    TextRange text = SlideAt(1).Shapes().Item(2).TextFrame().TextRange();
    TextRange first = text.Paragraphs(1, 1);
    // The union of (0,0,5,12) and (10,20,5,12) gives left 0, top 0, width 10 + 5 = 15 and height
    // 20 + 12 = 32.
    EXPECT_FLOAT_EQ(first.BoundLeft(), 0);
    EXPECT_FLOAT_EQ(first.BoundTop(), 0);
    EXPECT_FLOAT_EQ(first.BoundWidth(), 15);
    EXPECT_FLOAT_EQ(first.BoundHeight(), 32);
    EXPECT_FLOAT_EQ(text.Lines(2, 1).BoundTop(), 20);
}

TEST_F(ObjectModelTest, GroupsNestToAnyDepth) {
    Shape outer = SlideAt(1).Shapes().Item(4);
    EXPECT_EQ(outer.Type(), msoGroup);
    // Three GroupItems levels down: Outer, Middle, Inner, then the text shape.
    Shape deepest = outer.GroupItems().Item(1).GroupItems().Item(1).GroupItems().Item(1);
    EXPECT_EQ(deepest.Name(), "Deepest");
    EXPECT_EQ(deepest.TextFrame().TextRange().Text(), "deep");
    // GroupItems on a shape that is not a group throws.
    EXPECT_THROW(deepest.GroupItems(), AutomationError);
}

TEST(ObjectModelTextTest, LanguagesTablesAndTitlesAnswerAsTheDeckHasThem) {
    FakeDeck deck;
    deck.slides = {FakeSlide{}};
    deck.model.title = "Quarterly";
    deck.model.slides.resize(1);
    RunRecord english = office::Run("Hello ", 0);
    RunRecord german = office::Run("Welt", 0);
    // Only this run sets a language; the run without one answers 1033 below.
    german.languageId = 1031;
    ShapeRecord text = TextShape("Text", {Paragraph({english, german}), Paragraph({})});
    text.title = "Greeting";
    ShapeRecord table;
    table.name = "Table";
    table.type = msoTable;
    table.hasTable = -1;
    table.tableRows = 2;
    table.tableColumns = 1;
    // Cell(row, column) is 1-based; with one column, Cell(2, 1) is the second entry.
    table.cells = {TextShape("Cell 1,1", {Paragraph({office::Run("top", 0)})}),
                   TextShape("Cell 2,1", {Paragraph({office::Run("bottom", 0)})})};
    deck.model.slides[0].shapes = {text, table};
    FakeOffice office;
    office.AddDeck("/decks/text.pptx", deck);
    auto app = office.Factory()();
    auto presentation = app->Presentations()->Open("/decks/text.pptx", msoTrue);
    EXPECT_EQ(presentation->Title(), "Quarterly");
    Slide slide = presentation->Slides()->Item(1);

    Shape shape = slide.Shapes().Item(1);
    EXPECT_EQ(shape.Title(), "Greeting");
    TextRange range = shape.TextFrame().TextRange();
    EXPECT_EQ(range.Runs(1, 1).LanguageID(), 1033);
    EXPECT_EQ(range.Runs(2, 1).LanguageID(), 1031);
    EXPECT_EQ(range.Paragraphs(1, 1).LanguageID(), -2);    // msoLanguageIDMixed
    EXPECT_EQ(range.Paragraphs(2, 1).LanguageID(), 1033);  // no runs

    office::Table cells = slide.Shapes().Item(2).Table();
    EXPECT_EQ(cells.Rows(), 2);
    EXPECT_EQ(cells.Columns(), 1);
    EXPECT_EQ(cells.Cell(2, 1).TextFrame().TextRange().Text(), "bottom");
    // A row past the count, a column past the count and a zero row each throw BadIndex.
    for (auto [row, column] : {std::pair{3, 1}, std::pair{1, 2}, std::pair{0, 1}}) {
        try {
            cells.Cell(row, column);
            ADD_FAILURE() << "Cell(" << row << ", " << column << ") did not throw";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.code(), ErrorCode::BadIndex);
        }
    }
    // Table() on a non-table shape answers an empty table, whereas GroupItems and
    // PlaceholderFormat throw.
    EXPECT_EQ(shape.Table().Rows(), 0);  // not a table
}

TEST_F(ObjectModelTest, PlaceholderFormatOnlyOnPlaceholders) {
    ShapeRange shapes = SlideAt(1).Shapes();
    EXPECT_EQ(shapes.Item(1).PlaceholderFormat().Type(), ppPlaceholderTitle);
    // The body is a text box, not a placeholder, so it has no placeholder format.
    EXPECT_THROW(shapes.Item(2).PlaceholderFormat(), AutomationError);
}

TEST_F(ObjectModelTest, ActionSettingsHaveClickAndMouseOver) {
    Shape body = SlideAt(1).Shapes().Item(2);
    ActionSettings actions = body.ActionSettings();
    EXPECT_EQ(actions.Count(), 2);
    EXPECT_EQ(actions.Item(1).Action(), 7);
    EXPECT_EQ(actions.Item(1).Hyperlink().Address(), "https://example.org/");
    // The mouse-over setting exists even without a record, and answers action 0 and sound type 0.
    EXPECT_EQ(actions.Item(2).Action(), 0);
    EXPECT_EQ(actions.Item(2).SoundEffect().Type(), 0);
    EXPECT_THROW(actions.Item(3), AutomationError);
    // A shape without actions still has both.
    EXPECT_EQ(SlideAt(1).Shapes().Item(1).ActionSettings().Item(1).Action(), 0);
}

TEST_F(ObjectModelTest, BuildsAndTransitionsAnswerTheirCodes) {
    Shape body = SlideAt(1).Shapes().Item(2);
    EXPECT_EQ(body.AnimationSettings().Animate(), msoTrue);
    EXPECT_EQ(body.AnimationSettings().AnimationOrder(), 1);
    EXPECT_EQ(body.AnimationSettings().EntryEffect(), 3329);
    // The title has no animation record, so it answers msoFalse.
    EXPECT_EQ(SlideAt(1).Shapes().Item(1).AnimationSettings().Animate(), msoFalse);
    auto transition = SlideAt(1).SlideShowTransition();
    EXPECT_EQ(transition->EntryEffect(), 2819);
    EXPECT_EQ(transition->AdvanceOnTime(), msoTrue);
    EXPECT_FLOAT_EQ(transition->AdvanceTime(), 2.5f);
    // The slide range's transition answers the same.
    auto ranged = presentation_->Slides()->Range(1)->SlideShowTransition();
    EXPECT_EQ(ranged->EntryEffect(), 2819);
    // Slide 2 set no transition, so its effect is 0.
    EXPECT_EQ(SlideAt(2).SlideShowTransition()->EntryEffect(), 0);
}

TEST_F(ObjectModelTest, FreeformNodesCarryTheirPoints) {
    ShapeNodes nodes = SlideAt(1).Shapes().Item(3).Nodes();
    ASSERT_EQ(nodes.Count(), 2);
    EXPECT_EQ(nodes.Item(2).SegmentType(), 1);
    EXPECT_EQ(nodes.Item(2).EditingType(), 1);
    EXPECT_FLOAT_EQ(nodes.Item(2).Points()[0], 30);
    EXPECT_FLOAT_EQ(nodes.Item(2).Points()[1], 40);
}

TEST_F(ObjectModelTest, ExportsAndWritesAreLiveCalls) {
    const std::string path = ::testing::TempDir() + "/lv-objectmodel-shape.png";
    Shape body = SlideAt(1).Shapes().Item(2);
    // The fake writes a file for PNG; a JPG export of the same shape throws.
    body.Export(path, ppShapeFormatPNG);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_THROW(body.Export(path, ppShapeFormatJPG), AutomationError);
    // A text write goes to the backend as a call. The call is keyed by shape name, start 13 and
    // length 6, and the key stops before the new text, which the count below matches as a prefix.
    body.TextFrame().TextRange().Paragraphs(2, 1).Text("\r\n");
    EXPECT_EQ(office_.CountCalls("TextRange.Text(Body,13,6,"), 1);
    EXPECT_THROW(body.SoundFormat().Export(path), AutomationError);  // it has no sound
    // Removes the exported file so later runs start without it.
    std::filesystem::remove(path);
}

TEST_F(ObjectModelTest, SlidesWithoutRecordsComeFromTheFakeSlides) {
    FakeDeck deck;
    // With no model slides, transitions come from the fake slides: a nonzero time (3.5) answers
    // AdvanceOnTime msoTrue.
    deck.slides = {FakeSlide{0, 0xFFFFFF}, FakeSlide{3.5f, 0xFFFFFF}};
    office_.AddDeck("/decks/plain.ppt", deck);
    auto plain = app_->Presentations()->Open("/decks/plain.ppt");
    EXPECT_EQ(plain->Slides()->Item(2).SlideShowTransition()->AdvanceOnTime(), msoTrue);
    EXPECT_FLOAT_EQ(plain->Slides()->Item(2).SlideShowTransition()->AdvanceTime(), 3.5f);
    // No page setup was given, and the test expects a width of 720 and pointer colour 0.
    EXPECT_EQ(plain->PageSetup().SlideWidth(), 720);
    EXPECT_EQ(plain->SlideShowSettings().PointerColor(), 0u);
}

}  // namespace
}  // namespace lv::office
