// The object model read from real decks by LibreOffice: the fixture deck written by
// scripts/make-fixtures.py (fixture_objectmodel.py holds the values checked here) and the
// shared samples.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "OfficeLeftovers.h"
#include "PptRecords.h"
#include "TestEnvironment.h"
#include "office/LibreOfficeApplication.h"
#include "office/Presentation.h"
#include "office/SlideShowTransition.h"
#include "office/snapshot/SnapshotCodec.h"

namespace lv::office {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
    return test::SourceDir() + "/tests/fixtures/decks/" + name;
}

// The shape named `name` among `shapes`, groups searched depth first.
std::optional<Shape> Named(const ShapeRange& shapes, const std::string& name) {
    for (int32_t i = 1; i <= shapes.Count(); ++i) {
        Shape shape = shapes.Item(i);
        if (shape.Name() == name)
            return shape;
        if (shape.Type() == msoGroup) {
            if (auto found = Named(shape.GroupItems(), name))
                return found;
        }
    }
    return std::nullopt;
}

class ObjectModelLibreOfficeTest : public testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { office_ = LibreOfficeApplication::Start().release(); }
    static void TearDownTestSuite() {
        delete office_;
        office_ = nullptr;
    }

    void SetUp() override {
        presentation_ =
            office_->Presentations()->Open(Fixture(GetParam()), msoTrue, msoFalse, msoFalse);
    }
    void TearDown() override { presentation_->Close(); }

    Slide SlideAt(int32_t index) { return presentation_->Slides()->Item(index); }
    bool IsOdp() const { return std::string(GetParam()).find(".odp") != std::string::npos; }

    static LibreOfficeApplication* office_;
    std::unique_ptr<Presentation> presentation_;
};

LibreOfficeApplication* ObjectModelLibreOfficeTest::office_ = nullptr;

TEST_P(ObjectModelLibreOfficeTest, ReadsInOnePassInsideTheOffice) {
    ModelPtr model = presentation_->Model();
    for (const auto& warning : model->deck.warnings)
        ADD_FAILURE() << warning;
    EXPECT_EQ(presentation_->Slides()->Count(), 7);
    EXPECT_EQ(presentation_->PageSetup().SlideWidth(), 720);
    EXPECT_EQ(presentation_->PageSetup().SlideHeight(), 540);
}

TEST_P(ObjectModelLibreOfficeTest, ShapesHaveTheirKindsAndGeometryInPoints) {
    struct Case {
        const char* name;
        int32_t type, autoShapeType;
        float left, top, width, height, rotation;
        int32_t fillVisible;
        uint32_t fill;  // 0x00BBGGRR
    };
    const Case cases[] = {
        // Rotated 30 degrees counter-clockwise: 330 clockwise, the box unrotated.
        {"Red box", msoAutoShape, 1, 72, 144, 144, 72, 330, msoTrue, 0x0000FF},
        {"Green oval", msoAutoShape, 9, 288, 144, 72, 72, 0, msoTrue, 0x00FF00},
        {"Line", msoLine, -2, 72, 288, 144, 0, 0, msoTrue, 0},
        {"Outer group", msoGroup, -2, 432, 144, 108, 108, 0, msoFalse, 0},
        {"Deep box", msoAutoShape, 1, 432, 144, 36, 36, 0, msoTrue, 0},
        {"Freeform", msoFreeform, 138, 288, 288, 171, 108, 0, msoTrue, 0x808080},
        {"Link box", msoTextBox, 1, 72, 432, 288, 36, 0, msoFalse, 0},
    };
    ShapeRange shapes = SlideAt(2).Shapes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shape = Named(shapes, c.name);
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->Type(), c.type);
        EXPECT_EQ(shape->AutoShapeType(), c.autoShapeType);
        EXPECT_NEAR(shape->Left(), c.left, 0.1);
        EXPECT_NEAR(shape->Top(), c.top, 0.1);
        EXPECT_NEAR(shape->Width(), c.width, 0.1);
        EXPECT_NEAR(shape->Height(), c.height, 0.1);
        EXPECT_NEAR(std::fmod(shape->Rotation() + 0.05, 360.0), c.rotation, 0.1);
        if (c.type != msoLine && c.type != msoGroup && c.type != msoTextBox) {
            EXPECT_EQ(shape->Fill().Visible(), c.fillVisible);
            if (c.fill) {
                EXPECT_EQ(shape->Fill().ForeColor().RGB(), c.fill);
            }
        }
    }
    auto box = Named(shapes, "Red box");
    EXPECT_EQ(box->Line().Visible(), msoTrue);
    EXPECT_NEAR(box->Line().Weight(), 3.6, 0.05);
    EXPECT_EQ(box->Line().ForeColor().RGB(), 0xFF0000u);
    EXPECT_EQ(box->Line().ForeColor().Type(), 1);
}

TEST_P(ObjectModelLibreOfficeTest, GroupsNestThreeDeep) {
    auto outer = Named(SlideAt(2).Shapes(), "Outer group");
    ASSERT_TRUE(outer);
    ShapeRange middle = outer->GroupItems();
    ASSERT_EQ(middle.Count(), 2);
    EXPECT_EQ(middle.Item(1).Name(), "Middle group");
    EXPECT_EQ(middle.Item(2).Name(), "Outer box");
    Shape inner = middle.Item(1).GroupItems().Item(1);
    EXPECT_EQ(inner.Name(), "Inner group");
    EXPECT_EQ(inner.GroupItems().Item(2).Name(), "Deep box 2");
    EXPECT_NEAR(inner.GroupItems().Item(2).Left(), 504, 0.1);
}

// The outline fixture_objectmodel.py drew: two lines, a curve, two lines, closed.
void ExpectFreeformOutline(const Shape& freeform) {
    struct Node {
        int32_t segment;
        float x, y;
    };
    const Node expected[] = {{0, 288, 288}, {0, 432, 288}, {1, 468, 324}, {1, 468, 360},
                             {1, 432, 396}, {0, 288, 396}, {0, 288, 288}};
    ShapeNodes nodes = freeform.Nodes();
    ASSERT_EQ(nodes.Count(), 7);
    for (int32_t i = 1; i <= nodes.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nodes.Item(i).SegmentType(), expected[i - 1].segment);
        EXPECT_NEAR(nodes.Item(i).Points()[0], expected[i - 1].x, 0.5);
        EXPECT_NEAR(nodes.Item(i).Points()[1], expected[i - 1].y, 0.5);
    }
}

TEST_P(ObjectModelLibreOfficeTest, FreeformNodesFollowTheOutline) {
    auto freeform = Named(SlideAt(2).Shapes(), "Freeform");
    ASSERT_TRUE(freeform);
    ExpectFreeformOutline(*freeform);
}

// Saved as PowerPoint 97, the freeform comes back as a custom shape whose path keeps the
// format's escapes between its segments.
TEST(ObjectModelPptDeckTest, FreeformNodesFollowTheOutline) {
    auto office = LibreOfficeApplication::Start();
    auto presentation =
        office->Presentations()->Open(Fixture("objectmodel.ppt"), msoTrue, msoFalse, msoFalse);
    for (const auto& warning : presentation->Model()->deck.warnings)
        ADD_FAILURE() << warning;
    std::optional<Shape> freeform;
    ShapeRange shapes = presentation->Slides()->Item(2).Shapes();
    for (int32_t i = 1; i <= shapes.Count(); ++i) {
        if (shapes.Item(i).Type() == msoFreeform)
            freeform = shapes.Item(i);
    }
    ASSERT_TRUE(freeform);
    ExpectFreeformOutline(*freeform);
    presentation->Close();
    office->Quit();
}

// A shape's outline as drawn, figure by figure: its nodes turned by its rotation about
// the centre of its box, lines and cubic curves sampled finely; a group's members' figures.
using Figure = std::vector<std::pair<double, double>>;

void AddFigures(const Shape& shape, std::vector<Figure>& figures) {
    if (shape.Type() == msoGroup) {
        ShapeRange members = shape.GroupItems();
        for (int32_t i = 1; i <= members.Count(); ++i)
            AddFigures(members.Item(i), figures);
        return;
    }
    const double cx = shape.Left() + shape.Width() / 2.0, cy = shape.Top() + shape.Height() / 2.0;
    const double phi = shape.Rotation() * M_PI / 180.0;
    ShapeNodes nodes = shape.Nodes();
    auto at = [&](int32_t i) {
        const auto p = nodes.Item(i).Points();
        const double x = p[0] - cx, y = p[1] - cy;
        return std::pair<double, double>{cx + x * std::cos(phi) - y * std::sin(phi),
                                         cy + x * std::sin(phi) + y * std::cos(phi)};
    };
    for (int32_t i = 1; i <= nodes.Count();) {
        if (figures.empty() || i == 1 || nodes.Item(i).StartsFigure() == msoTrue)
            figures.push_back({at(i++)});
        Figure& figure = figures.back();
        const auto from = figure.back();
        if (nodes.Item(i).SegmentType() == 1 && i + 2 <= nodes.Count()) {
            const auto c1 = at(i), c2 = at(i + 1), to = at(i + 2);
            for (int k = 1; k <= 16; ++k) {
                const double t = k / 16.0, u = 1 - t;
                const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                figure.push_back({a * from.first + b * c1.first + c * c2.first + d * to.first,
                                  a * from.second + b * c1.second + c * c2.second + d * to.second});
            }
            i += 3;
        } else {
            const auto to = at(i++);
            for (int k = 1; k <= 8; ++k) {
                const double t = k / 8.0;
                figure.push_back({from.first + (to.first - from.first) * t,
                                  from.second + (to.second - from.second) * t});
            }
        }
    }
}

// The largest distance from a point of `a` to the nearest edge of `b`.
double Farthest(const std::vector<Figure>& a, const std::vector<Figure>& b) {
    double farthest = 0;
    for (const Figure& f : a) {
        for (const auto& p : f) {
            double nearest = 1e9;
            for (const Figure& g : b) {
                for (size_t i = 0; i + 1 < g.size(); ++i) {
                    const double dx = g[i + 1].first - g[i].first;
                    const double dy = g[i + 1].second - g[i].second;
                    const double l = dx * dx + dy * dy;
                    const double t =
                        l == 0
                            ? 0
                            : std::clamp(
                                  ((p.first - g[i].first) * dx + (p.second - g[i].second) * dy) / l,
                                  0.0, 1.0);
                    nearest = std::min(nearest, std::hypot(p.first - g[i].first - t * dx,
                                                           p.second - g[i].second - t * dy));
                }
            }
            farthest = std::max(farthest, nearest);
        }
    }
    return farthest;
}

// scripts/fixture_outlines.py: custom shapes only the office's shape engine can give the
// outline of (arcs, quarter ellipses, equations with adjustment values, two figures, a
// rotation, a mirror), each followed by LibreOffice's own conversion of it into Bézier
// shapes. The names do not survive PowerPoint 97, so shapes are taken in pairs.
class OutlineDeckTest : public testing::TestWithParam<const char*> {};

TEST_P(OutlineDeckTest, FreeformNodesLieOnTheOfficesOwnOutline) {
    auto office = LibreOfficeApplication::Start();
    auto presentation =
        office->Presentations()->Open(Fixture(GetParam()), msoTrue, msoFalse, msoFalse);
    for (const auto& warning : presentation->Model()->deck.warnings)
        ADD_FAILURE() << warning;
    std::vector<Shape> shapes;
    ShapeRange all = presentation->Slides()->Item(1).Shapes();
    for (int32_t i = 1; i <= all.Count(); ++i) {
        if (all.Item(i).Type() != msoPlaceholder)
            shapes.push_back(all.Item(i));
    }
    const char* names[] = {"Rounded", "Ring", "Arc box", "Turned arc box", "Mirrored arc box"};
    const size_t figureCounts[] = {1, 2, 1, 1, 1};
    ASSERT_EQ(shapes.size(), 2 * std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        const Shape& shape = shapes[2 * i];
        EXPECT_EQ(shape.Type(), msoFreeform);
        EXPECT_EQ(shape.HorizontalFlip(), i == 4 ? msoTrue : msoFalse);
        std::vector<Figure> nodes, outline;
        AddFigures(shape, nodes);
        AddFigures(shapes[2 * i + 1], outline);
        ASSERT_EQ(nodes.size(), figureCounts[i]);
        ASSERT_EQ(outline.size(), figureCounts[i]);
        EXPECT_LE(Farthest(nodes, outline), 0.5);
        EXPECT_LE(Farthest(outline, nodes), 0.5);
    }
    presentation->Close();
    office->Quit();
}

INSTANTIATE_TEST_SUITE_P(Decks, OutlineDeckTest,
                         testing::Values("outlines.odp", "outlines.pptx", "outlines.ppt"));

TEST_P(ObjectModelLibreOfficeTest, PlaceholdersAndBullets) {
    ShapeRange title = SlideAt(1).Shapes();
    EXPECT_EQ(title.Item(1).PlaceholderFormat().Type(), ppPlaceholderCenterTitle);
    EXPECT_EQ(title.Item(2).PlaceholderFormat().Type(), ppPlaceholderSubtitle);
    EXPECT_EQ(SlideAt(1).Layout(), 1);  // ppLayoutTitle

    ShapeRange content = SlideAt(3).Shapes();
    EXPECT_EQ(content.Item(1).PlaceholderFormat().Type(), ppPlaceholderTitle);
    Shape body = content.Item(2);
    EXPECT_EQ(body.PlaceholderFormat().Type(), ppPlaceholderBody);
    TextRange text = body.TextFrame().TextRange();
    EXPECT_EQ(text.Text(), "One\rTwo\rThree");
    TextRange paragraphs = text.Paragraphs();
    ASSERT_EQ(paragraphs.Count(), 3);
    const int32_t levels[] = {1, 2, 1};
    for (int32_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        TextRange paragraph = text.Paragraphs(i, 1);
        EXPECT_EQ(paragraph.IndentLevel(), levels[i - 1]);
        BulletFormat bullet = paragraph.ParagraphFormat().Bullet();
        EXPECT_EQ(bullet.Visible(), msoTrue);
        EXPECT_EQ(bullet.Type(), 1);            // ppBulletUnnumbered
        EXPECT_LT(bullet.Character(), 0xE000);  // never a private-use code
        EXPECT_GT(paragraph.Font().Size(), 0);
    }
    // The title's paragraph shows no bullet.
    EXPECT_EQ(content.Item(1).TextFrame().TextRange().ParagraphFormat().Bullet().Visible(),
              msoFalse);
}

TEST_P(ObjectModelLibreOfficeTest, PlaceholdersOfEveryKind) {
    // Slide 5: one presentation object of each kind at its own place. The OOXML export
    // keeps dates, footers, numbers and headers as placeholders; charts, pictures, objects
    // and media become pictures, a table a table, and a spreadsheet is dropped (0).
    struct Case {
        const char* kind;
        float left, top;
        int32_t odpType, odpPlaceholder, pptxType, pptxPlaceholder;
    };
    const Case cases[] = {
        {"chart", 36, 144, msoPlaceholder, ppPlaceholderChart, msoPicture, 0},
        {"table", 180, 144, msoPlaceholder, ppPlaceholderTable, msoTable, 0},
        {"picture", 324, 144, msoPlaceholder, ppPlaceholderBitmap, msoPicture, 0},
        {"object", 468, 144, msoPlaceholder, ppPlaceholderObject, msoPicture, 0},
        {"date", 612, 144, msoPlaceholder, ppPlaceholderDate, msoPlaceholder, ppPlaceholderDate},
        {"footer", 36, 288, msoPlaceholder, ppPlaceholderFooter, msoPlaceholder,
         ppPlaceholderFooter},
        {"slide number", 180, 288, msoPlaceholder, ppPlaceholderSlideNumber, msoPlaceholder,
         ppPlaceholderSlideNumber},
        {"header", 324, 288, msoPlaceholder, ppPlaceholderHeader, msoPlaceholder,
         ppPlaceholderHeader},
        // A media object with nothing to play is no placeholder to the office.
        {"media", 468, 288, msoMedia, 0, msoPicture, 0},
        {"spreadsheet", 612, 288, msoPlaceholder, ppPlaceholderTable, 0, 0},
    };
    ShapeRange shapes = SlideAt(5).Shapes();
    EXPECT_EQ(shapes.Item(1).PlaceholderFormat().Type(), ppPlaceholderTitle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::optional<Shape> found;
        for (int32_t i = 2; i <= shapes.Count(); ++i) {
            if (std::fabs(shapes.Item(i).Left() - c.left) < 0.5 &&
                std::fabs(shapes.Item(i).Top() - c.top) < 0.5)
                found = shapes.Item(i);
        }
        const int32_t type = IsOdp() ? c.odpType : c.pptxType;
        ASSERT_EQ(found.has_value(), type != 0);
        if (!found)
            continue;
        EXPECT_EQ(found->Type(), type);
        const int32_t placeholder = IsOdp() ? c.odpPlaceholder : c.pptxPlaceholder;
        if (placeholder) {
            EXPECT_EQ(found->PlaceholderFormat().Type(), placeholder);
        } else {
            EXPECT_THROW(found->PlaceholderFormat(), AutomationError);
        }
        EXPECT_NEAR(found->Width(), 126, 0.1);
        EXPECT_NEAR(found->Height(), 108, 0.1);
    }

    // Slide 6: Impress's vertical title and vertical text. LibreOffice reads the vertical
    // placeholders of a .pptx (vert="eaVert") back as horizontal ones, and draws them so.
    ShapeRange vertical = SlideAt(6).Shapes();
    ASSERT_EQ(vertical.Count(), 2);
    EXPECT_EQ(vertical.Item(1).PlaceholderFormat().Type(),
              IsOdp() ? ppPlaceholderVerticalTitle : ppPlaceholderTitle);
    EXPECT_EQ(vertical.Item(2).PlaceholderFormat().Type(),
              IsOdp() ? ppPlaceholderVerticalBody : ppPlaceholderBody);
    EXPECT_EQ(vertical.Item(2).TextFrame().TextRange().Text(), "Down");
    if (IsOdp()) {
        EXPECT_EQ(SlideAt(6).Layout(), 27);  // ppLayoutVerticalTitleAndText
    }
}

TEST_P(ObjectModelLibreOfficeTest, NumberedLists) {
    // Slide 7: the body numbered "1." from 3, a text box lettered "a)" from 1.
    struct Case {
        int32_t shape, paragraph;
        const char* text;
        int32_t style, startValue;
        const char* label;
    };
    const Case cases[] = {
        {2, 1, "Three", 3, 3, "3."},  // ppBulletArabicPeriod
        {2, 2, "Four", 3, 3, "4."},
        {3, 1, "First", 9, 1, "a)"},  // ppBulletAlphaLCParenRight
        {3, 2, "Second", 9, 1, "b)"},
    };
    ShapeRange shapes = SlideAt(7).Shapes();
    ASSERT_EQ(shapes.Count(), 3);
    EXPECT_EQ(shapes.Item(2).PlaceholderFormat().Type(), ppPlaceholderBody);
    EXPECT_EQ(shapes.Item(3).Type(), msoTextBox);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextRange paragraph =
            shapes.Item(c.shape).TextFrame().TextRange().Paragraphs(c.paragraph, 1);
        EXPECT_EQ(paragraph.Text(), c.text);
        BulletFormat bullet = paragraph.ParagraphFormat().Bullet();
        EXPECT_EQ(bullet.Visible(), msoTrue);
        EXPECT_EQ(bullet.Type(), 2);  // ppBulletNumbered
        EXPECT_EQ(bullet.Style(), c.style);
        EXPECT_EQ(bullet.StartValue(), c.startValue);
        EXPECT_EQ(paragraph.FirstParagraphRecord()->labelText, c.label);
    }
}

TEST_P(ObjectModelLibreOfficeTest, LinksAndClickActions) {
    if (!IsOdp())
        GTEST_SKIP() << "LibreOffice's OOXML export drops URL fields and click actions";
    Hyperlinks links = SlideAt(2).Hyperlinks();
    ASSERT_EQ(links.Count(), 2);
    EXPECT_EQ(links.Item(1).Type(), 0);
    EXPECT_EQ(links.Item(1).Address(), "https://example.org/page");
    EXPECT_EQ(links.Item(1).SubAddress(), "part");
    EXPECT_EQ(links.Item(1).TextToDisplay(), "the example");
    EXPECT_EQ(links.Item(2).Type(), 1);
    EXPECT_EQ(links.Item(2).Address(), "https://example.org/");
    ShapeRange shapes = SlideAt(2).Shapes();
    EXPECT_EQ(Named(shapes, "Next button")->ActionSettings().Item(1).Action(), 1);
    ActionSetting web = Named(shapes, "Web button")->ActionSettings().Item(1);
    EXPECT_EQ(web.Action(), 7);
    EXPECT_EQ(web.Hyperlink().Address(), "https://example.org/");
    EXPECT_EQ(Named(shapes, "Red box")->ActionSettings().Item(1).Action(), 0);
    auto runs = Named(shapes, "Link box")->TextFrame().TextRange().RunRecords();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1]->url, "https://example.org/page#part");
}

TEST_P(ObjectModelLibreOfficeTest, MastersAndBackgrounds) {
    EXPECT_EQ(SlideAt(4).Master().Name(), IsOdp() ? "Second master" : SlideAt(4).Master().Name());
    EXPECT_NE(SlideAt(4).Master().Name(), SlideAt(2).Master().Name());
    EXPECT_EQ(presentation_->SlideMaster().Name(), SlideAt(1).Master().Name());
    EXPECT_EQ(presentation_->HasTitleMaster(), msoFalse);  // the first slide is the title
    EXPECT_EQ(SlideAt(3).FollowMasterBackground(), msoFalse);
    EXPECT_EQ(SlideAt(3).Background().Item(1).Fill().ForeColor().RGB(), 0x996633u);
    EXPECT_EQ(SlideAt(2).FollowMasterBackground(), msoTrue);
    EXPECT_EQ(SlideAt(2).Background().Count(), 1);
}

TEST_P(ObjectModelLibreOfficeTest, TransitionsHaveTheirCodes) {
    auto wipe = SlideAt(3).SlideShowTransition();
    EXPECT_EQ(wipe->EntryEffect(), 2819);  // ppEffectWipeRight
    EXPECT_EQ(wipe->Speed(), 3);
    EXPECT_EQ(wipe->AdvanceOnTime(), msoFalse);
    auto cover = SlideAt(4).SlideShowTransition();
    EXPECT_EQ(cover->EntryEffect(), 1281);  // ppEffectCoverLeft
    EXPECT_EQ(cover->AdvanceOnTime(), msoTrue);
    EXPECT_FLOAT_EQ(cover->AdvanceTime(), 3);
    EXPECT_EQ(SlideAt(1).SlideShowTransition()->EntryEffect(), 0);
    // The slide range's transition answers from the same snapshot.
    EXPECT_EQ(presentation_->Slides()->Range(4)->SlideShowTransition()->EntryEffect(), 1281);
}

TEST_P(ObjectModelLibreOfficeTest, ExportsAShapeAtOnePixelPerPoint) {
    auto box = Named(SlideAt(2).Shapes(), "Red box");
    const std::string path = test::MakeTempDir("shape-export") + "/box.png";
    LiveDocument::Origin origin = box->Export(path);
    std::ifstream file(path, std::ios::binary);
    char header[24] = {};
    file.read(header, sizeof header);
    ASSERT_EQ(std::string(header + 1, 3), "PNG");
    auto be32 = [&](int at) {
        return (static_cast<uint32_t>(static_cast<uint8_t>(header[at])) << 24) |
               (static_cast<uint32_t>(static_cast<uint8_t>(header[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<uint8_t>(header[at + 2])) << 8) |
               static_cast<uint8_t>(header[at + 3]);
    };
    // The rotated box: 144 x 72 turned by 30 degrees spans about 161 x 134 points.
    EXPECT_NEAR(be32(16), 144 * std::cos(M_PI / 6) + 72 * std::sin(M_PI / 6), 6);
    EXPECT_NEAR(be32(20), 144 * std::sin(M_PI / 6) + 72 * std::cos(M_PI / 6), 6);
    EXPECT_LT(origin.left, box->Left());
    EXPECT_LT(origin.top, box->Top());
    EXPECT_FALSE(fs::exists(path + ".lvpart"));
}

TEST_P(ObjectModelLibreOfficeTest, TextWritesChangeWhatExportsDrawNotTheFile) {
    Shape body = SlideAt(3).Shapes().Item(2);
    const std::string folder = test::MakeTempDir("text-write");
    auto bytes = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    body.Export(folder + "/before.png");
    body.TextFrame().TextRange().Paragraphs(1, 1).Text("\r\n");
    body.TextFrame().TextRange().Paragraphs(3, 1).Text("Changed, and longer than before");
    body.Export(folder + "/after.png");
    EXPECT_NE(bytes(folder + "/before.png"), bytes(folder + "/after.png"));
    // The snapshot and the document itself keep their text.
    EXPECT_EQ(body.TextFrame().TextRange().Text(), "One\rTwo\rThree");
    presentation_->Close();
    presentation_ =
        office_->Presentations()->Open(Fixture(GetParam()), msoTrue, msoFalse, msoFalse);
    EXPECT_EQ(SlideAt(3).Shapes().Item(2).TextFrame().TextRange().Text(), "One\rTwo\rThree");
}

INSTANTIATE_TEST_SUITE_P(Decks, ObjectModelLibreOfficeTest,
                         testing::Values("objectmodel.odp", "objectmodel.pptx"));

// Without the reader component the deck is read by remote calls, to the same model.
// The animation fixture deck (fixture_animated.py): click builds written as PowerPoint
// writes them, and a WAVE sound embedded in a .pptx, which LibreOffice holds as a
// presentation object of its own kind.
TEST(ObjectModelAnimatedDeckTest, BuildsAndAnEmbeddedSoundRead) {
    auto office = LibreOfficeApplication::Start();
    auto presentation =
        office->Presentations()->Open(Fixture("animated.pptx"), msoTrue, msoFalse, msoFalse);
    std::unique_ptr<Slides> slides = presentation->Slides();
    ShapeRange builds = slides->Item(2).Shapes();
    auto a = Named(builds, "Build A"), b = Named(builds, "Build B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->AnimationSettings().AnimationOrder(), 1);
    EXPECT_EQ(a->AnimationSettings().EntryEffect(), 3329);  // ppEffectFlyFromLeft
    EXPECT_EQ(b->AnimationSettings().AnimationOrder(), 2);
    EXPECT_EQ(b->AnimationSettings().EntryEffect(), 3844);  // ppEffectAppear

    ShapeRange shapes = slides->Item(3).Shapes();
    std::optional<Shape> media;
    for (int32_t i = 1; i <= shapes.Count(); ++i) {
        if (shapes.Item(i).Type() == msoMedia)
            media = shapes.Item(i);
    }
    ASSERT_TRUE(media);
    EXPECT_EQ(media->MediaType(), 2);           // ppMediaTypeSound
    EXPECT_EQ(media->SoundFormat().Type(), 1);  // ppSoundFormatWAV
    const std::string wav = test::MakeTempDir("sound") + "/tone.wav";
    media->SoundFormat().Export(wav);
    EXPECT_EQ(test::ReadFile(wav).substr(0, 4), "RIFF");
    presentation->Close();
    office->Quit();
}

// The media fixture deck (fixture_objectmodel.py): a list built by paragraph on the
// first master; a title-layout slide on a second master holding a linked WAVE sound (a
// file beside the deck, named relatively) and an embedded one.
TEST(ObjectModelMediaDeckTest, ParagraphBuildsATitleMasterAndSounds) {
    auto office = LibreOfficeApplication::Start();
    auto presentation = office->Presentations()->Open(Fixture("objectmodel-media.pptx"), msoTrue,
                                                      msoFalse, msoFalse);
    std::unique_ptr<Slides> slides = presentation->Slides();
    ASSERT_EQ(slides->Count(), 2);

    // Two clicks: "Alpha" with its sub-paragraph "Beta", then "Gamma".
    Shape list = slides->Item(1).Shapes().Item(2);
    EXPECT_EQ(list.TextFrame().TextRange().Text(), "Alpha\rBeta\rGamma");
    const AnimationSettings build = list.AnimationSettings();
    EXPECT_EQ(build.Animate(), msoTrue);
    EXPECT_EQ(build.AnimationOrder(), 1);
    EXPECT_EQ(build.EntryEffect(), 3329);   // ppEffectFlyFromLeft
    EXPECT_EQ(build.TextLevelEffect(), 1);  // ppAnimateByFirstLevel
    EXPECT_EQ(build.TextUnitEffect(), 0);   // ppAnimateByParagraph
    EXPECT_EQ(build.AnimateTextInReverse(), msoFalse);
    EXPECT_EQ(build.AdvanceMode(), 1);  // on click
    EXPECT_EQ(slides->Item(1).Shapes().Item(1).AnimationSettings().Animate(), msoFalse);

    // The first slide is no title slide: the title slide's own master is the title master.
    EXPECT_EQ(slides->Item(2).Layout(), 1);  // ppLayoutTitle
    EXPECT_EQ(presentation->HasTitleMaster(), msoTrue);
    EXPECT_EQ(presentation->TitleMaster().Name(), slides->Item(2).Master().Name());
    EXPECT_NE(presentation->TitleMaster().Name(), presentation->SlideMaster().Name());
    EXPECT_EQ(presentation->SlideMaster().Name(), slides->Item(1).Master().Name());

    struct Case {
        const char* name;
        float left;
        bool linked;
    };
    const Case cases[] = {{"linked", 72, true}, {"embedded", 216, false}};
    ShapeRange shapes = slides->Item(2).Shapes();
    const std::string tone = fs::canonical(Fixture("objectmodel-tone.wav")).string();
    const std::string folder = test::MakeTempDir("media-sounds");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Shape> media;
        for (int32_t i = 1; i <= shapes.Count(); ++i) {
            if (shapes.Item(i).Type() == msoMedia && std::fabs(shapes.Item(i).Left() - c.left) < 1)
                media = shapes.Item(i);
        }
        ASSERT_TRUE(media);
        EXPECT_EQ(media->MediaType(), 2);           // ppMediaTypeSound
        EXPECT_EQ(media->SoundFormat().Type(), 1);  // ppSoundFormatWAV
        EXPECT_EQ(media->SoundFormat().SourceFullName(), c.linked ? tone : "");
        EXPECT_EQ(media->LinkFormat().SourceFullName(), c.linked ? tone : "");
        if (!c.linked) {
            const std::string path = folder + "/embedded.wav";
            media->SoundFormat().Export(path);
            const std::string bytes = test::ReadFile(path);
            EXPECT_EQ(bytes.substr(0, 4), "RIFF");
            EXPECT_EQ(bytes.substr(8, 4), "WAVE");
            // Its own tone (660 Hz), not the linked one's.
            EXPECT_EQ(bytes.size(), test::ReadFile(tone).size());
            EXPECT_NE(bytes, test::ReadFile(tone));
        }
    }
    presentation->Close();
    office->Quit();
}

// An MP3 has no number of its own in the model's sound formats: it is "other", neither
// none (it has a sound) nor WAV, and its bytes export as they are.
TEST(ObjectModelMediaDeckTest, AnMp3IsASoundOfAnotherFormat) {
    auto office = LibreOfficeApplication::Start();
    auto presentation =
        office->Presentations()->Open(Fixture("sound-mp3.pptx"), msoTrue, msoFalse, msoFalse);
    std::unique_ptr<Slides> slides = presentation->Slides();
    std::optional<Shape> media;
    for (int32_t s = 1; s <= slides->Count(); ++s) {
        ShapeRange shapes = slides->Item(s).Shapes();
        for (int32_t i = 1; i <= shapes.Count(); ++i) {
            if (shapes.Item(i).Type() == msoMedia)
                media = shapes.Item(i);
        }
    }
    ASSERT_TRUE(media);
    EXPECT_EQ(media->MediaType(), 2);  // ppMediaTypeSound
    EXPECT_EQ(media->SoundFormat().Type(), snapshot::kSoundFormatOther);
    const std::string mp3 = test::MakeTempDir("sound") + "/tone.mp3";
    media->SoundFormat().Export(mp3);
    const std::string head = test::ReadFile(mp3).substr(0, 3);
    EXPECT_TRUE(head == "ID3" || static_cast<unsigned char>(head[0]) == 0xFF) << head;
    presentation->Close();
    office->Quit();
}

TEST(ObjectModelFallbackTest, RemoteCallsReadTheSameModel) {
    auto read = [](const LibreOfficeOptions& options) {
        auto office = LibreOfficeApplication::Start(options);
        auto presentation =
            office->Presentations()->Open(Fixture("objectmodel.odp"), msoTrue, msoFalse, msoFalse);
        snapshot::DeckSnapshot deck = presentation->Model()->deck;
        presentation->Close();
        office->Quit();
        return deck;
    };
    LibreOfficeOptions without;
    without.readerComponent = test::MakeTempDir("no-reader") + "/missing.component";
    snapshot::DeckSnapshot inOffice = read({});
    snapshot::DeckSnapshot remote = read(without);
    EXPECT_TRUE(inOffice.warnings.empty());
    ASSERT_FALSE(remote.warnings.empty());
    EXPECT_NE(remote.warnings.front().find("remote calls"), std::string::npos);
    inOffice.warnings.clear();
    remote.warnings.clear();
    EXPECT_EQ(snapshot::SnapshotJson(remote), snapshot::SnapshotJson(inOffice));
}

// The first and last rows of a PNG that hold a pixel not wholly transparent.
std::pair<int, int> DrawnRows(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {-1, -1};
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {-1, -1};
    int first = -1, last = -1;
    for (int y = 0; y < static_cast<int>(image.height); ++y) {
        for (png_uint_32 x = 0; x < image.width; ++x) {
            if (pixels[(static_cast<size_t>(y) * image.width + x) * 4 + 3] != 0) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

// A filled text box that grows with its text keeps its size when blank lines replace its
// text (to draw the box without its characters): blank lines take more room than its six
// lines of small text, and the box drawn from them was a fifth taller than the office's.
TEST(ObjectModelSamplesTest, BlankedTextLeavesAGrowingBoxItsSize) {
    const std::string samples = test::SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no shared samples";
    auto office = LibreOfficeApplication::Start();
    auto presentation =
        office->Presentations()->Open(samples + "/poi-stress022.pptx", msoTrue, msoFalse, msoFalse);
    auto box = Named(presentation->Slides()->Item(10).Shapes(), "ZoneTexte 25");
    ASSERT_TRUE(box);
    ASSERT_EQ(box->TextFrame().AutoSize(), 1);
    TextRange lines = box->TextFrame().TextRange().Lines(1, 65535);
    std::string blank;
    for (int32_t i = 0; i < lines.Count(); ++i)
        blank += "\r\n";
    lines.Text(blank);
    const std::string path = test::MakeTempDir("blanked-box") + "/box.png";
    LiveDocument::Origin origin = box->Export(path);
    const auto [first, last] = DrawnRows(path);
    // The box and its blurred shadow, which reaches a few points beyond it.
    EXPECT_NEAR(origin.top + first, box->Top(), 4);
    EXPECT_NEAR(origin.top + last, box->Top() + box->Height(), 8);
    presentation->Close();
    office->Quit();
}

// Every sample LibreOffice opens gives a model; the others keep their clear errors.
TEST(ObjectModelSamplesTest, EverySampleReadsOrFailsClearly) {
    const std::string samples = test::SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no shared samples";
    std::ifstream manifest(samples + "/manifest.tsv");
    std::string line;
    std::getline(manifest, line);
    auto office = LibreOfficeApplication::Start();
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
        try {
            auto presentation =
                office->Presentations()->Open(samples + "/" + file, msoTrue, msoFalse, msoFalse);
            ModelPtr model = presentation->Model();
            EXPECT_TRUE(loads) << "opened a deck the manifest says LibreOffice refuses";
            EXPECT_EQ(static_cast<int32_t>(model->deck.slides.size()),
                      presentation->Slides()->Count());
            // Every freeform that draws something gives its outline.
            for (const auto& warning : model->deck.warnings)
                EXPECT_EQ(warning.find("the outline of freeform"), std::string::npos) << warning;
            presentation->Close();
        } catch (const AutomationError& e) {
            EXPECT_FALSE(loads) << e.what();
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
            if (e.code() == ErrorCode::OfficeCrashed || e.code() == ErrorCode::OfficeNotResponding)
                office = LibreOfficeApplication::Start();
        }
    }
    test::OfficeTraces traces = test::TracesOf(*office);
    office->Quit();
    test::ExpectNoTraces(traces);
}

// For every PowerPoint 97 sample: the build and transition codes read from LibreOffice's
// animation tree equal the codes the file's own records store.
TEST(ObjectModelSamplesTest, PptBuildAndTransitionCodesMatchTheFilesRecords) {
    const std::string samples = test::SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no shared samples";
    auto office = LibreOfficeApplication::Start();
    int builds = 0, transitions = 0;
    for (const auto& entry : fs::directory_iterator(samples)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".ppt" && ext != ".pps")
            continue;
        std::vector<test::PptSlide> records;
        try {
            records = test::ReadPptRecords(entry.path().string());
        } catch (const std::exception&) {
            continue;  // not a PowerPoint 97 file inside (or damaged beyond its records)
        }
        std::unique_ptr<Presentation> presentation;
        try {
            presentation =
                office->Presentations()->Open(entry.path().string(), msoTrue, msoFalse, msoFalse);
        } catch (const AutomationError&) {
            continue;  // the office refuses it: checked elsewhere
        }
        SCOPED_TRACE(entry.path().filename().string());
        ModelPtr model = presentation->Model();
        if (records.empty()) {  // LibreOffice shows an empty deck as one empty slide
            presentation->Close();
            continue;
        }
        ASSERT_EQ(model->deck.slides.size(), records.size());
        for (size_t s = 0; s < records.size(); ++s) {
            SCOPED_TRACE("slide " + std::to_string(s + 1));
            const auto& slide = model->deck.slides[s];
            // Slides whose record has no transition atom are not compared.
            int32_t stored = records[s].hasTransition ? records[s].transition : 0;
            const int32_t read = slide.transition.entryEffect;
            const int32_t effect = (stored >> 8) - 1;
            if (effect == 1)
                stored = 513;  // Random, whatever its direction byte
            // A cut (effect 0, any direction but "through black") is no transition to
            // LibreOffice. Effects from 18 on are PowerPoint 2002's, whose codes the two
            // bytes do not give: they are not compared.
            const bool cut = effect == 0 && stored != 258;
            if (records[s].hasTransition && effect < 18) {
                EXPECT_TRUE(read == stored || (cut && read == 0))
                    << "stored " << stored << ", read " << read;
                ++transitions;
            }
            // The build order: by order id, shapes of equal id in z-order.
            std::vector<std::pair<int32_t, size_t>> orders;
            for (size_t k = 0; k < records[s].shapes.size(); ++k) {
                if (records[s].shapes[k].entryEffect)
                    orders.emplace_back(records[s].shapes[k].orderId, k);
            }
            std::sort(orders.begin(), orders.end());
            // Each slide's builds as (code, order) pairs, compared as sets: the file's
            // shape records and LibreOffice's shapes need not line up one to one.
            std::vector<std::pair<int32_t, int32_t>> storedBuilds, readBuilds;
            for (size_t rank = 0; rank < orders.size(); ++rank) {
                const int32_t code = records[s].shapes[orders[rank].second].entryEffect;
                // Appear is stored as a cut (257).
                storedBuilds.emplace_back(code == 257 ? 3844 : code,
                                          static_cast<int32_t>(rank) + 1);
            }
            for (const auto& shape : slide.shapes) {
                if (shape.animation.animate == msoTrue)
                    readBuilds.emplace_back(shape.animation.entryEffect,
                                            shape.animation.animationOrder);
            }
            std::sort(storedBuilds.begin(), storedBuilds.end());
            std::sort(readBuilds.begin(), readBuilds.end());
            EXPECT_EQ(readBuilds, storedBuilds);
            builds += static_cast<int>(storedBuilds.size());
        }
        presentation->Close();
    }
    std::printf("checked %d builds and %d transitions\n", builds, transitions);
}

}  // namespace
}  // namespace lv::office

namespace lv::office {
namespace {

// The text-lines fixture deck (fixture_textlines.py): each paragraph's underline and
// strike-out kinds, and the red text's colour with its transparency (the office keeps it
// in the colour's high byte, which once read as the automatic colour: black).
class TextLinesDeckTest : public testing::TestWithParam<const char*> {};

TEST_P(TextLinesDeckTest, RunsKeepTheirLinesColourAndTransparency) {
    auto office = LibreOfficeApplication::Start();
    auto presentation =
        office->Presentations()->Open(Fixture(GetParam()), msoTrue, msoFalse, msoFalse);
    auto box = Named(presentation->Slides()->Item(1).Shapes(), "Lines");
    ASSERT_TRUE(box);
    struct Expected {
        int underline, strikeout;
        uint32_t rgb;
        float transparency;
    };
    const Expected expected[] = {{1, 0, 0, 0}, {2, 0, 0, 0}, {12, 0, 0, 0},          {0, 1, 0, 0},
                                 {0, 2, 0, 0}, {1, 0, 0, 0}, {0, 0, 0x0000FF, 0.75f}};
    TextRange text = box->TextFrame().TextRange();
    ASSERT_EQ(text.Paragraphs(1, 65535).Count(), 9);  // (then a link and a ligature)
    for (int32_t i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        auto runs = text.Paragraphs(i, 1).RunRecords();
        ASSERT_FALSE(runs.empty());
        const auto& font = runs.front()->font;
        const Expected& e = expected[i - 1];
        EXPECT_EQ(font.underlineStyle, e.underline);
        EXPECT_EQ(font.underline, e.underline ? -1 : 0);
        EXPECT_EQ(font.strikeout, e.strikeout);
        EXPECT_EQ(font.color.rgb, e.rgb);
        EXPECT_NEAR(font.transparency, e.transparency, 0.01);
    }
    presentation->Close();
    office->Quit();
}

INSTANTIATE_TEST_SUITE_P(Decks, TextLinesDeckTest,
                         testing::Values("textlines.odp", "textlines.pptx"));

}  // namespace
}  // namespace lv::office
