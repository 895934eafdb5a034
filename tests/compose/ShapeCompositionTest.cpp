// Shape composition on hand-made records: which shapes give which entries, where
// pictures go, freeforms drawn segment by segment, backgrounds and slide sounds.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "TestSupport.h"
#include "compose/ApproximateCubic.h"
#include "compose/ComposeBackground.h"
#include "compose/ComposeShapes.h"
#include "office/fake/MinimalPng.h"
#include "platform/Report.h"
#include "swf/Movie.h"

namespace lv {
namespace {

namespace fs = std::filesystem;
using swf::test::DecodedRecord;
using swf::test::DecodedShape;

// Collects reports instead of printing them.
class Reports : public ReportSink {
public:
    Reports() {
        SetReportSink(std::shared_ptr<ReportSink>(this, [](ReportSink*) {}));
    }
    ~Reports() override { SetReportSink(nullptr); }
    void Show(ReportKind kind, const std::string& text, const std::string&) override {
        seen.push_back({kind, text});
    }
    std::vector<std::pair<ReportKind, std::string>> seen;
};

class ShapeCompositionTest : public testing::Test {
protected:
    void SetUp() override { dir = swf::test::MakeTempDir("shapes"); }

    // A PNG of w × h pixels in the test folder.
    std::string Png(int w, int h, uint32_t rgb = 0x3366CC) {
        const std::string path = dir + "/lv" + std::to_string(++pictures) + ".png";
        swf::test::WriteFile(path, office::MinimalPng(w, h, rgb));
        return path;
    }

    ShapeInfo Shape(int type, bool picture) {
        ShapeInfo s;
        s.Type = type;
        s.Name = "Shape " + std::to_string(type);
        s.Left = 100;
        s.Top = 50;
        s.Width = 200;
        s.Height = 80;
        s.ZOrderPosition = 7;
        if (picture) {
            s.exportedFile = Png(210, 90);
            s.exportLeft = 95;
            s.exportTop = 45;
        }
        return s;
    }

    std::string dir;
    int pictures = 0;
    MovieComposer composer;
};

// The definition of a composed character, read back from a movie that places it.
DecodedShape Define(const std::shared_ptr<const swf::Character>& character) {
    swf::Movie movie;
    movie.add(character);
    movie.nextFrame();
    auto parsed = swf::test::ReadMovie(movie.toBytes());
    for (const auto& tag : parsed.tags) {
        if (tag.code == 2 || tag.code == 22 || tag.code == 32)
            return swf::test::DecodeShape(tag);
    }
    ADD_FAILURE() << "no shape tag";
    return {};
}

TEST_F(ShapeCompositionTest, EachKindOfShapeGivesItsEntries) {
    struct Case {
        const char* what;
        int type;
        int fillVisible, lineVisible;
        int placeholder;
        ComposeMode mode;
        size_t entries;
    };
    const Case cases[] = {
        {"autoshape with a fill", 1, -1, 0, 0, ComposeMode::Slide, 1},
        {"line with a visible line", 9, 0, -1, 0, ComposeMode::Slide, 1},
        {"autoshape with neither", 1, 0, 0, 0, ComposeMode::Slide, 0},
        // A text box's fill is drawn like an autoshape's, not lost.
        {"text box with a fill: its box", 17, -1, -1, 0, ComposeMode::Slide, 1},
        {"text box with neither", 17, 0, 0, 0, ComposeMode::Slide, 0},
        {"picture", 13, 0, 0, 0, ComposeMode::Slide, 1},
        {"chart", 3, 0, 0, 0, ComposeMode::Master, 1},
        {"freeform not solid-filled", 5, -1, 0, 0, ComposeMode::Slide, 1},
        {"body placeholder with a fill: its box", 14, -1, 0, 2, ComposeMode::Slide, 1},
        {"object placeholder", 14, 0, 0, 7, ComposeMode::Slide, 1},
        {"placeholder on a master", 14, 0, 0, 7, ComposeMode::Master, 0},
        {"media", 16, 0, 0, 0, ComposeMode::Slide, 0},
        {"linked object", 10, 0, 0, 0, ComposeMode::Slide, 0},
    };
    for (const Case& c : cases) {
        ShapeInfo shape = Shape(c.type, true);
        shape.Fill.Visible = c.fillVisible;
        shape.Fill.Type = c.type == 5 ? 3 : 1;  // a gradient freeform comes from its picture
        shape.Line.Visible = c.lineVisible;
        shape.placeholderType = c.placeholder;
        CompositionLayer layer;
        EXPECT_TRUE(ComposeShape(composer, shape, layer, c.mode)) << c.what;
        EXPECT_EQ(layer.entries.size(), c.entries) << c.what;
        // A picture is deleted once it has been read.
        if (c.entries == 1) {
            EXPECT_FALSE(fs::exists(shape.exportedFile)) << c.what;
        }
    }
}

TEST_F(ShapeCompositionTest, PictureLiesAtItsExportedCornerWithTheShapesBoxAndBuild) {
    ShapeInfo shape = Shape(13, true);
    shape.AnimationSettings.Animate = -1;
    shape.AnimationSettings.AnimationOrder = 3;
    shape.AnimationSettings.EntryEffect = 3329;
    CompositionLayer layer;
    ASSERT_TRUE(ComposePicture(composer, shape, layer));
    ASSERT_EQ(layer.entries.size(), 1u);
    const LayerEntry& e = layer.entries[0];
    EXPECT_EQ(e.x, 95);
    EXPECT_EQ(e.y, 45);
    EXPECT_EQ(e.left, 100);
    EXPECT_EQ(e.top, 50);
    EXPECT_EQ(e.width, 200);
    EXPECT_EQ(e.height, 80);
    EXPECT_EQ(e.order, 7);
    EXPECT_EQ(e.step, 3);
    EXPECT_EQ(e.effect, 3329);
    EXPECT_EQ(e.substep, 0);
    // One bitmap pixel per point: the rectangle is the picture's size.
    const DecodedShape s = Define(e.character);
    EXPECT_EQ(s.bounds.xMax - s.bounds.xMin, 210 * 20);
    EXPECT_EQ(s.bounds.yMax - s.bounds.yMin, 90 * 20);
    ASSERT_EQ(s.fills.size(), 1u);
    EXPECT_EQ(s.fills[0].type, 0x41);
    EXPECT_TRUE(s.lines.empty());

    // A shape that does not animate enters with the slide.
    shape = Shape(13, true);
    shape.AnimationSettings.Animate = 0;
    shape.AnimationSettings.AnimationOrder = 3;
    shape.AnimationSettings.EntryEffect = 3329;
    layer.entries.clear();
    ASSERT_TRUE(ComposePicture(composer, shape, layer));
    EXPECT_EQ(layer.entries[0].step, 0);
    EXPECT_EQ(layer.entries[0].effect, 0);
}

TEST_F(ShapeCompositionTest, UnreadablePictureIsLeftOutWithAWarning) {
    Reports reports;
    ShapeInfo shape = Shape(13, false);
    shape.exportedFile = dir + "/broken.png";
    swf::test::WriteFile(shape.exportedFile, "shape Picture 1");
    CompositionLayer layer;
    EXPECT_TRUE(ComposePicture(composer, shape, layer));
    EXPECT_TRUE(layer.entries.empty());
    ASSERT_EQ(reports.seen.size(), 1u);
    EXPECT_EQ(reports.seen[0].first, ReportKind::Warning);
    EXPECT_NE(reports.seen[0].second.find("Shape 13"), std::string::npos);
    EXPECT_FALSE(fs::exists(shape.exportedFile));
}

TEST_F(ShapeCompositionTest, GroupMembersAreComposedAsSlideContentEvenOnAMaster) {
    ShapeInfo group = Shape(6, false);
    ShapeInfo member = Shape(14, true);
    member.placeholderType = 7;
    group.children = {member, Shape(13, true), Shape(1, false)};
    CompositionLayer layer;
    EXPECT_TRUE(ComposeShapeList(composer, {group}, layer, ComposeMode::Master));
    EXPECT_EQ(layer.entries.size(), 2u);
}

// A group that builds brings its members in on its own step, with its effect and box; a
// member's own build stays its own, and a nested group's build is the inner group's.
TEST_F(ShapeCompositionTest, AGroupsBuildAppliesToItsMembers) {
    auto builds = [](ShapeInfo shape, int order, int effect) {
        shape.AnimationSettings.Animate = -1;
        shape.AnimationSettings.AnimationOrder = order;
        shape.AnimationSettings.EntryEffect = effect;
        return shape;
    };
    // (A member's picture is read once: each composition gets members of its own.)
    auto makeGroup = [&] {
        ShapeInfo group = builds(Shape(6, false), 2, 3844);
        group.Left = 10;
        group.Top = 20;
        group.Width = 400;
        group.Height = 300;
        ShapeInfo inner = builds(Shape(6, false), 4, 257);
        inner.children = {Shape(13, true)};
        group.children = {Shape(13, true), builds(Shape(13, true), 3, 1793), inner};
        return group;
    };
    ShapeInfo group = makeGroup();
    CompositionLayer layer;
    EXPECT_TRUE(ComposeShapeList(composer, {group}, layer, ComposeMode::Slide));
    ASSERT_EQ(layer.entries.size(), 3u);
    const LayerEntry& plain = layer.entries[0];
    EXPECT_EQ(plain.step, 2);
    EXPECT_EQ(plain.effect, 3844);
    EXPECT_EQ(plain.substep, 0);
    EXPECT_EQ(std::vector<float>({plain.left, plain.top, plain.width, plain.height}),
              std::vector<float>({10, 20, 400, 300}));
    EXPECT_EQ(plain.x, 95) << "the member is drawn where it lies";
    EXPECT_EQ(layer.entries[1].step, 3);
    EXPECT_EQ(layer.entries[1].effect, 1793);
    EXPECT_EQ(layer.entries[1].left, 100);
    EXPECT_EQ(layer.entries[2].step, 4);
    EXPECT_EQ(layer.entries[2].effect, 257);

    // A group without a build leaves its members as they are.
    group = makeGroup();
    group.AnimationSettings = {};
    layer = {};
    EXPECT_TRUE(ComposeShapeList(composer, {group}, layer, ComposeMode::Slide));
    ASSERT_EQ(layer.entries.size(), 3u);
    EXPECT_EQ(layer.entries[0].step, 0);
    EXPECT_EQ(layer.entries[1].step, 3);
}

// A shape the office hides (a title layout's master hides the artwork of the others) is
// not drawn, nor is anything in a hidden group; a hidden member leaves its group's others.
TEST_F(ShapeCompositionTest, TextShownByThePictureIsNotDrawnAgain) {
    // Text the layout left unplaced is in the shape's picture: the picture is the whole
    // shape, even for a bare text box or a solid freeform, and no run is composed (with
    // no captured font, a composed run would warn that it is left out).
    PresentationModel model;
    composer.model = &model;
    struct Case {
        const char* what;
        int type, placeholder;
    };
    const Case cases[] = {
        {"bare text box", 17, 0},
        {"bare autoshape", 1, 0},
        {"solid freeform", 5, 0},
        {"title placeholder", 14, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reports reports;
        ShapeInfo shape = Shape(c.type, true);
        shape.placeholderType = c.placeholder;
        shape.Fill.Type = 1;
        shape.Nodes = {{0, 0, 100, 50}, {0, 0, 300, 50}, {0, 0, 100, 130}};
        shape.HasTextFrame = -1;
        shape.TextFrame.HasText = -1;
        TextRunInfo run;
        run.Text = "مرحبا";
        run.Font.Name = "DejaVu Sans";
        run.Font.Size = 18;
        shape.TextFrame.paragraphs.resize(1);
        shape.TextFrame.paragraphs[0].runs = {run};
        shape.textInPicture = true;
        CompositionLayer layer;
        EXPECT_TRUE(ComposeShape(composer, shape, layer, ComposeMode::Slide));
        ASSERT_EQ(layer.entries.size(), 1u);
        EXPECT_FALSE(fs::exists(shape.exportedFile));  // the picture was read
        EXPECT_TRUE(reports.seen.empty());
    }
}

TEST_F(ShapeCompositionTest, HiddenShapesAndHiddenGroupsDrawNothing) {
    for (ComposeMode mode : {ComposeMode::Slide, ComposeMode::Master}) {
        ShapeInfo filled = Shape(1, true);
        filled.Fill.Visible = -1;
        ShapeInfo hidden = filled;
        hidden.Visible = 0;
        ShapeInfo hiddenGroup = Shape(6, false);
        hiddenGroup.Visible = 0;
        hiddenGroup.children = {filled, Shape(13, true)};
        ShapeInfo group = Shape(6, false);
        group.children = {hidden, Shape(13, true)};
        CompositionLayer layer;
        EXPECT_TRUE(ComposeShapeList(composer, {hidden, hiddenGroup}, layer, mode));
        EXPECT_TRUE(layer.entries.empty());
        EXPECT_TRUE(ComposeShapeList(composer, {group}, layer, mode));
        EXPECT_EQ(layer.entries.size(), 1u);
    }
}

TEST_F(ShapeCompositionTest, LastSoundBearingShapeOfASlideNamesItsSoundMovie) {
    ShapeInfo sound = Shape(16, false);
    sound.MediaType = 2;
    sound.exportedFile = "/out/talk_snd0001.swf";
    ShapeInfo video = Shape(16, false);
    video.MediaType = 3;
    video.exportedFile = "/out/movie.avi";
    ShapeInfo linked = Shape(10, false);
    linked.linkSound = "/out/talk_snd0002.swf";
    ShapeInfo linkedWithout = Shape(10, false);

    struct Case {
        std::vector<ShapeInfo> shapes;
        std::string sound;
    };
    const Case cases[] = {
        {{sound}, "talk_snd0001.swf"},
        {{sound, video}, "talk_snd0001.swf"},
        {{sound, linked}, "talk_snd0002.swf"},
        {{linked, linkedWithout}, ""},
        {{video}, ""},
    };
    for (const Case& c : cases) {
        composer.currentSoundMovie = "earlier.swf";
        SetSlideSound(composer, "");
        CompositionLayer layer;
        EXPECT_TRUE(ComposeShapeList(composer, c.shapes, layer, ComposeMode::Slide));
        EXPECT_EQ(composer.currentSoundMovie, c.sound);
        EXPECT_TRUE(layer.entries.empty());
    }
}

TEST_F(ShapeCompositionTest, BackgroundIsASlideSizedRectangleOrItsPicture) {
    ShapeInfo solid;
    solid.Fill.Type = 1;
    solid.Fill.Visible = -1;
    solid.Fill.ForeColor.RGB = 0x00336699;  // 0x00BBGGRR
    CompositionLayer layer;
    ASSERT_TRUE(ComposeBackground(composer, solid, 960, 540, layer));
    ASSERT_EQ(layer.entries.size(), 1u);
    EXPECT_EQ(layer.backgroundEntries, 1);
    EXPECT_EQ(layer.entries[0].width, 960);
    EXPECT_EQ(layer.entries[0].height, 540);
    EXPECT_EQ(layer.entries[0].x + layer.entries[0].y + layer.entries[0].step, 0);
    DecodedShape s = Define(layer.entries[0].character);
    EXPECT_EQ(s.bounds.xMax, 960 * 20);
    EXPECT_EQ(s.bounds.yMax, 540 * 20);
    ASSERT_EQ(s.fills.size(), 1u);
    EXPECT_EQ(s.fills[0].r, 0x99);
    EXPECT_EQ(s.fills[0].b, 0x33);

    ShapeInfo gradient;
    gradient.Fill.Type = 3;
    gradient.exportedFile = Png(720, 540);
    CompositionLayer pictured;
    ASSERT_TRUE(ComposeBackground(composer, gradient, 720, 540, pictured));
    // The picture lies on white paper, which shows where the picture is transparent.
    ASSERT_EQ(pictured.entries.size(), 2u);
    EXPECT_EQ(pictured.backgroundEntries, 2);
    s = Define(pictured.entries[0].character);
    EXPECT_EQ(s.fills[0].r + s.fills[0].g + s.fills[0].b, 3 * 255);
    EXPECT_EQ(Define(pictured.entries[1].character).fills[0].type, 0x41);

    // A background the office could not draw is left plain in its fill colour.
    gradient.exportedFile.clear();
    gradient.Fill.Visible = -1;
    gradient.Fill.ForeColor.RGB = 0x000000FF;
    CompositionLayer plain;
    ASSERT_TRUE(ComposeBackground(composer, gradient, 720, 540, plain));
    ASSERT_EQ(plain.entries.size(), 1u);
    s = Define(plain.entries[0].character);
    EXPECT_EQ(s.fills[0].r, 0xFF);
    EXPECT_EQ(s.fills[0].g, 0);

    // A page without a visible fill is white paper, whatever colour it names.
    ShapeInfo none;
    none.Fill.Type = 1;
    none.Fill.Visible = 0;
    CompositionLayer paper;
    ASSERT_TRUE(ComposeBackground(composer, none, 720, 540, paper));
    s = Define(paper.entries[0].character);
    EXPECT_EQ(s.fills[0].r + s.fills[0].g + s.fills[0].b, 3 * 255);
}

// Freeforms.

PathNode Node(float x, float y, int segment = 0) {
    PathNode n;
    n.x = x;
    n.y = y;
    n.SegmentType = segment;
    return n;
}

struct Edges {
    int straight = 0, curved = 0;
    // Where the pen is after each edge, in points, relative to the shape's origin.
    std::vector<std::pair<double, double>> ends;
};

Edges EdgesOf(const DecodedShape& s) {
    Edges e;
    double x = 0, y = 0;
    for (const DecodedRecord& r : s.records) {
        if (r.kind == DecodedRecord::Style && r.hasMove) {
            x = r.moveX / 20.0;
            y = r.moveY / 20.0;
        } else if (r.kind == DecodedRecord::Straight) {
            ++e.straight;
            x += r.dx / 20.0;
            y += r.dy / 20.0;
            e.ends.push_back({x, y});
        } else if (r.kind == DecodedRecord::Curved) {
            ++e.curved;
            x += (r.dx + r.ax) / 20.0;
            y += (r.dy + r.ay) / 20.0;
            e.ends.push_back({x, y});
        }
    }
    return e;
}

bool AnyFill(const DecodedShape& s) {
    for (const DecodedRecord& r : s.records) {
        if (r.kind == DecodedRecord::Style && ((r.hasFill0 && r.fill0) || (r.hasFill1 && r.fill1)))
            return true;
    }
    return false;
}

TEST_F(ShapeCompositionTest, FreeformIsDrawnSegmentBySegmentFilledWhenClosed) {
    // A closed shape starting with a curve: one cubic and two lines back to the start.
    const std::vector<PathNode> closedCurve = {Node(100, 100),   Node(100, 50, 1),
                                               Node(200, 50, 1), Node(200, 100, 1),
                                               Node(150, 150),   Node(100, 100.3f)};
    // An open path mixing lines and curves.
    const std::vector<PathNode> openMixed = {Node(10, 10),    Node(60, 10),    Node(60, 40, 1),
                                             Node(90, 40, 1), Node(90, 10, 1), Node(120, 10)};
    struct Case {
        const char* what;
        std::vector<PathNode> nodes;
        int lineVisible;
        bool filled;
        int straight, curved;
        size_t lines;
    };
    const Case cases[] = {
        // The last point lies within half a point of the first: closed, and a line closes
        // the gap exactly.
        {"closed, curve first, no line", closedCurve, 0, true, 3, 4, 0},
        {"closed, curve first, line", closedCurve, -1, true, 3, 4, 1},
        {"open, lines and a curve", openMixed, -1, false, 2, 4, 1},
        {"a polygon", {Node(0, 0), Node(50, 0), Node(50, 50), Node(0, 0)}, 0, true, 3, 0, 0},
    };
    for (const Case& c : cases) {
        ShapeInfo shape = Shape(5, false);
        shape.Fill.Type = 1;
        shape.Fill.Visible = -1;
        shape.Fill.ForeColor.RGB = 0x0000FF00;
        shape.Line.Visible = c.lineVisible;
        shape.Line.Weight = 0.75f;  // a thin line is kept, not truncated away
        shape.Line.ForeColor.RGB = 0x00FF0000;
        shape.Nodes = c.nodes;
        CompositionLayer layer;
        ASSERT_TRUE(ComposeShape(composer, shape, layer, ComposeMode::Slide)) << c.what;
        ASSERT_EQ(layer.entries.size(), 1u) << c.what;
        EXPECT_EQ(layer.entries[0].x, c.nodes[0].x) << c.what;
        EXPECT_EQ(layer.entries[0].y, c.nodes[0].y) << c.what;
        const DecodedShape s = Define(layer.entries[0].character);
        const Edges e = EdgesOf(s);
        EXPECT_EQ(e.straight, c.straight) << c.what;
        EXPECT_EQ(e.curved, c.curved) << c.what;
        EXPECT_EQ(AnyFill(s), c.filled) << c.what;
        if (c.filled) {
            ASSERT_EQ(s.fills.size(), 1u) << c.what;
            EXPECT_EQ(s.fills[0].g, 0xFF) << c.what;
            // The fill's outline ends where it began.
            EXPECT_NEAR(e.ends.back().first, 0, 0.05) << c.what;
            EXPECT_NEAR(e.ends.back().second, 0, 0.05) << c.what;
        }
        ASSERT_EQ(s.lines.size(), c.lines) << c.what;
        if (c.lines) {
            EXPECT_EQ(s.lines[0].width, 15) << c.what;  // 0.75 pt in twips
            EXPECT_EQ(s.lines[0].b, 0xFF) << c.what;
        }
    }
}

TEST_F(ShapeCompositionTest, FreeformFillsTheInsideWhicheverWayItRuns) {
    // The same square drawn clockwise and counter-clockwise on the screen: the fill lies
    // on the side of the edges where the inside is.
    for (bool clockwise : {true, false}) {
        ShapeInfo shape = Shape(5, false);
        shape.Fill.Type = 1;
        shape.Fill.Visible = -1;
        shape.Nodes = clockwise ? std::vector<PathNode>{Node(0, 0), Node(10, 0), Node(10, 10),
                                                        Node(0, 10), Node(0, 0)}
                                : std::vector<PathNode>{Node(0, 0), Node(0, 10), Node(10, 10),
                                                        Node(10, 0), Node(0, 0)};
        CompositionLayer layer;
        ASSERT_TRUE(ComposeFreeform(composer, shape, layer));
        const DecodedShape s = Define(layer.entries[0].character);
        bool right = false, left = false;
        for (const DecodedRecord& r : s.records) {
            right = right || (r.hasFill1 && r.fill1 == 1);
            left = left || (r.hasFill0 && r.fill0 == 1);
        }
        EXPECT_EQ(right, clockwise);
        EXPECT_EQ(left, !clockwise);
    }
}

// Where each figure of a shape begins: the pen's moves, in points from the origin.
std::vector<std::pair<double, double>> MovesOf(const DecodedShape& s) {
    std::vector<std::pair<double, double>> moves;
    for (const DecodedRecord& r : s.records) {
        if (r.kind == DecodedRecord::Style && r.hasMove)
            moves.push_back({r.moveX / 20.0, r.moveY / 20.0});
    }
    return moves;
}

TEST_F(ShapeCompositionTest, FreeformFiguresRotationFillShadowAndTransparency) {
    // A ring: an outer square and an inner one, the second a figure of its own.
    std::vector<PathNode> ring = {Node(100, 100), Node(200, 100), Node(200, 200), Node(100, 200),
                                  Node(100, 100), Node(130, 130), Node(170, 130), Node(170, 170),
                                  Node(130, 170), Node(130, 130)};
    ring[5].startsFigure = true;
    struct Case {
        const char* what;
        int fillVisible;
        float rotation;
        int shadowVisible;
        float fillTransparency;
        size_t entries;
        bool filled;
        // The second figure's start relative to the origin, and the origin.
        double moveX, moveY, originX, originY;
        uint8_t alpha;
    };
    const Case cases[] = {
        {"two figures, each moved to, not joined by a line", -1, 0, 0, 0, 1, true, 30, 30, 100, 100,
         255},
        // A closed outline with no fill stays empty: never filled with a colour it lacks.
        {"no fill", 0, 0, 0, 0, 1, false, 30, 30, 100, 100, 255},
        // Turned a quarter clockwise about the box's centre (150, 150): the first node
        // (100, 100) lands on (200, 100), the inner start (130, 130) on (170, 130).
        {"rotated", -1, 90, 0, 0, 1, true, -30, 30, 200, 100, 255},
        {"transparent fill", -1, 0, 0, 0.25f, 1, true, 30, 30, 100, 100, 191},
        {"shadow", -1, 0, -1, 0, 2, true, 30, 30, 100, 100, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShapeInfo shape = Shape(5, false);
        shape.Left = shape.Top = 100;
        shape.Width = shape.Height = 100;
        shape.Fill.Type = 1;
        shape.Fill.Visible = c.fillVisible;
        shape.Fill.ForeColor.RGB = 0x0000FF00;
        shape.Fill.Transparency = c.fillTransparency;
        shape.Rotation = c.rotation;
        shape.Shadow.Visible = c.shadowVisible;
        shape.Shadow.OffsetX = 3;
        shape.Shadow.OffsetY = 4;
        shape.Shadow.Transparency = 0.5f;
        shape.Nodes = ring;
        CompositionLayer layer;
        ASSERT_TRUE(ComposeShape(composer, shape, layer, ComposeMode::Slide));
        ASSERT_EQ(layer.entries.size(), c.entries);
        const LayerEntry& entry = layer.entries.back();
        EXPECT_NEAR(entry.x, c.originX, 0.01);
        EXPECT_NEAR(entry.y, c.originY, 0.01);
        const DecodedShape s = Define(entry.character);
        const auto moves = MovesOf(s);
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_NEAR(moves[1].first, c.moveX, 0.05);
        EXPECT_NEAR(moves[1].second, c.moveY, 0.05);
        // Four edges per square, none between them.
        EXPECT_EQ(EdgesOf(s).straight, 8);
        EXPECT_EQ(AnyFill(s), c.filled);
        if (c.filled) {
            ASSERT_EQ(s.fills.size(), 1u);
            EXPECT_EQ(s.fills[0].a, c.alpha);
        }
        if (c.shadowVisible == -1) {
            // The shadow lies behind the shape, offset, half transparent black.
            const DecodedShape shadow = Define(layer.entries[0].character);
            EXPECT_EQ(layer.entries[0].x, entry.x);
            const auto shadowMoves = MovesOf(shadow);
            ASSERT_EQ(shadowMoves.size(), 2u);
            EXPECT_NEAR(shadowMoves[0].first, 3, 0.05);
            EXPECT_NEAR(shadowMoves[0].second, 4, 0.05);
            ASSERT_EQ(shadow.fills.size(), 1u);
            EXPECT_EQ(shadow.fills[0].r + shadow.fills[0].g + shadow.fills[0].b, 0);
            EXPECT_EQ(shadow.fills[0].a, 128);
        }
    }
}

TEST(ApproximateCubic, FourQuadraticsMeetTheCubicAtItsEndsAndMiddle) {
    auto shape = std::make_shared<swf::Shape>();
    shape->setLine(1, swf::Rgba{});
    shape->movePenTo(0, 0);
    ApproximateCubic(*shape, {0, 0}, {0, 100}, {100, 100}, {100, 0});
    shape->end();
    const Edges e = EdgesOf(Define(shape));
    ASSERT_EQ(e.curved, 4);
    // The cubic's point at t = 1/2 is (P0 + 3 P1 + 3 P2 + P3) / 8 = (50, 75).
    EXPECT_NEAR(e.ends[1].first, 50, 0.05);
    EXPECT_NEAR(e.ends[1].second, 75, 0.05);
    EXPECT_NEAR(e.ends[3].first, 100, 0.05);
    EXPECT_NEAR(e.ends[3].second, 0, 0.05);
    // Every anchor lies close to the cubic: t = 1/4 and 3/4 give y = 56.25.
    EXPECT_NEAR(e.ends[0].second, 56.25, 2.5);
    EXPECT_NEAR(e.ends[2].second, 56.25, 2.5);
}

}  // namespace
}  // namespace lv
