// Movies: header, frames and the two save semantics, display items and their records,
// character order and definition once per movie, buttons and clips, bad input, saving.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "TestEnvironment.h"
#include "TestSupport.h"
#include "swf/Bitmap.h"
#include "swf/Button.h"
#include "swf/Movie.h"
#include "swf/MovieClip.h"
#include "swf/Shape.h"

namespace lv::swf {
namespace {

namespace fs = std::filesystem;
using test::TagInfo;

// SWF tag codes, used to pick tags out of the movie that is read back.
constexpr uint16_t kShowFrame = 1, kDefineShape = 2, kSetBackground = 9, kDoAction = 12,
                   kJpeg2 = 21, kPlace2 = 26, kRemove2 = 28, kButton2 = 34, kSprite = 39;

// Single action bytes. A DoAction body adds the 0x00 end byte after them, as
// HeaderOfTheSlideImageMovie checks.
const Action kStop{{0x07}};
const Action kPlay{{0x06}};

// A closed square with its side in pixels, filled on the right of the path. Each call makes a new
// character.
std::shared_ptr<Shape> Square(double side = 10, Rgba colour = Rgba{0, 0, 0, 255}) {
    auto shape = std::make_shared<Shape>();
    shape->setRightFill(shape->addSolidFill(colour));
    shape->drawLine(side, 0);
    shape->drawLine(0, side);
    shape->drawLine(-side, 0);
    shape->drawLine(0, -side);
    shape->end();
    return shape;
}

// The handler's lambdas capture this, so a Collect must outlive every movie it is given to.
struct Collect {
    std::vector<std::string> warnings, errors;
    MessageHandler handler() {
        return {[this](const std::string& t) { warnings.push_back(t); },
                [this](const std::string& t) { errors.push_back(t); }};
    }
};

// Every file must be self-consistent: length, frame count, End at the end, nothing
// after the last ShowFrame.
// With LV_SWF_TEST_DUMP set to a folder, every checked movie is also written there, for
// a look with another reader (e.g. npm's swf-parser).
test::Movie Check(const std::vector<uint8_t>& bytes) {
    // Files are named after the current test plus a counter shared by all tests in the process, so
    // several checks in one test do not overwrite each other.
    if (const char* dump = std::getenv("LV_SWF_TEST_DUMP")) {
        static int counter = 0;
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        test::WriteFile(std::string(dump) + "/" + name + "-" + std::to_string(++counter) + ".swf",
                        std::string(bytes.begin(), bytes.end()));
    }
    auto m = test::ReadMovie(bytes);
    // Only uncompressed files pass, since the signature must be FWS.
    EXPECT_EQ(m.signature, "FWS");
    EXPECT_EQ(m.fileLength, bytes.size());
    EXPECT_FALSE(m.tags.empty());
    if (!m.tags.empty()) {
        EXPECT_EQ(m.tags.back().code, 0);
    }
    // The header's frame count must equal the number of ShowFrame tags.
    EXPECT_EQ(m.count(kShowFrame), m.frameCount);
    auto frames = test::SplitFrames(m.tags);
    EXPECT_TRUE(frames.back().empty()) << "tags after the last ShowFrame";
    return m;
}

// The character id of a definition tag: the first two bytes of its body, little-endian.
uint16_t Id(const TagInfo& t) {
    return static_cast<uint16_t>(t.body[0] | t.body[1] << 8);
}

TEST(Movie, HeaderOfTheSlideImageMovie) {
    // The constructor argument is the file version, written at byte 3.
    Movie movie(5);
    movie.setRate(15);
    movie.setDimension(640, 480);
    movie.setBackground(FromColorRef(0x00FF8000));  // red 0, green 128, blue 255
    movie.addAction(kStop);
    movie.nextFrame();
    auto bytes = movie.toBytes();
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "FWS");
    EXPECT_EQ(bytes[3], 5);
    auto m = Check(bytes);
    EXPECT_EQ(m.version, 5);
    EXPECT_EQ(m.rate88, 15 << 8);  // 8.8 fixed point: 0x0F00
    EXPECT_EQ(m.frameSize.xMax, 640 * 20);
    EXPECT_EQ(m.frameSize.yMax, 480 * 20);
    EXPECT_EQ(m.frameCount, 1);
    // In version 5 nothing comes before SetBackgroundColor. Its body is red, green, blue.
    ASSERT_EQ(m.tags[0].code, kSetBackground);
    EXPECT_EQ(m.tags[0].body, (std::vector<uint8_t>{0, 128, 255}));
    ASSERT_EQ(m.count(kDoAction), 1);
    EXPECT_EQ(m.withCode(kDoAction)[0]->body, (std::vector<uint8_t>{0x07, 0x00}));
}

// 12.5 in 8.8 is 12 << 8 | 0.5 × 256 = 0x0C80.
TEST(Movie, FractionalFrameRate) {
    Movie movie;
    movie.setRate(12.5);
    movie.nextFrame();
    EXPECT_EQ(Check(movie.toBytes()).rate88, 0x0C80);
}

TEST(Movie, VersionEightAndLaterStartWithFileAttributes) {
    Movie movie(8);
    movie.nextFrame();
    auto m = Check(movie.toBytes());
    EXPECT_EQ(m.version, 8);
    // 69 is FileAttributes.
    EXPECT_EQ(m.tags[0].code, 69);
}

// Depths come from a per-timeline counter that only rises, so removing b does not free 2 for
// reuse.
TEST(Movie, DepthsAreRunningPlacementNumbersPerTimeline) {
    Movie movie;
    auto shape = Square();
    DisplayItem* a = movie.add(shape);
    DisplayItem* b = movie.add(shape);
    EXPECT_EQ(a->depth(), 1);
    EXPECT_EQ(b->depth(), 2);
    movie.nextFrame();
    b->remove();
    DisplayItem* c = movie.add(shape);
    EXPECT_EQ(c->depth(), 3);  // numbers keep running after removals and frames
    auto clip = std::make_shared<MovieClip>();
    EXPECT_EQ(clip->add(shape)->depth(), 1);  // a clip counts on its own
    EXPECT_EQ(clip->add(shape)->depth(), 2);
}

// The shape is defined once though placed twice. The identity matrix is left out of the first
// PlaceObject2, and moveTo(5, 5) gives 100 twips in the second.
TEST(Movie, ACharacterIsDefinedOnceBeforeItsFirstPlacement) {
    Movie movie;
    auto shape = Square();
    movie.add(shape);
    movie.nextFrame();
    movie.add(shape)->moveTo(5, 5);
    movie.nextFrame();
    auto m = Check(movie.toBytes());
    ASSERT_EQ(m.count(kDefineShape), 1);
    auto places = m.withCode(kPlace2);
    ASSERT_EQ(places.size(), 2u);
    auto p1 = test::DecodePlace(*places[0], 5), p2 = test::DecodePlace(*places[1], 5);
    EXPECT_EQ(p1.characterId, 1);
    EXPECT_EQ(p2.characterId, 1);
    EXPECT_EQ(p1.depth, 1);
    EXPECT_EQ(p2.depth, 2);
    EXPECT_FALSE(p1.hasMatrix);  // identity is left out
    EXPECT_TRUE(p2.hasMatrix);
    EXPECT_EQ(p2.matrix.tx, 100);
    // The definition precedes the placement.
    EXPECT_LT(m.withCode(kDefineShape)[0], places[0]);
}

// Each definition comes before anything that uses it, and ids follow the order of the definitions.
// The picture is used by both the button and the inner clip and is defined only once. The hit
// shape comes before the bitmap, which matches the order in which the button's shapes were added.
TEST(Movie, DependenciesComeFirstBitmapShapeButtonClip) {
    auto jpeg = test::MakeJpeg(8, 8);
    auto bitmap = Bitmap::FromJpeg(jpeg.data(), jpeg.size(), nullptr);
    ASSERT_TRUE(bitmap);
    auto picture = std::make_shared<Shape>();
    picture->setRightFill(picture->addBitmapFill(bitmap));
    picture->drawLine(8, 0);
    picture->drawLine(0, 8);
    auto hit = Square();
    auto button = std::make_shared<Button>();
    button->addShape(hit, ButtonState::HitTest);
    button->addShape(picture, ButtonState::Up | ButtonState::Down);
    button->addAction(kPlay, ButtonCondition::OverUpToOverDown);
    auto inner = std::make_shared<MovieClip>();
    inner->add(picture);  // shared with the button: still defined once
    inner->nextFrame();
    auto outer = std::make_shared<MovieClip>();
    outer->add(button);
    outer->add(inner);
    outer->nextFrame();

    Movie movie;
    movie.add(outer);
    movie.nextFrame();
    auto m = Check(movie.toBytes());
    // Order: the button's hit shape, the bitmap, the picture shape filled with it, the
    // button, the inner clip, the outer clip.
    std::vector<uint16_t> codes, ids;
    for (const auto& t : m.tags) {
        if (t.code == kJpeg2 || t.code == kDefineShape || t.code == kButton2 || t.code == kSprite) {
            codes.push_back(t.code);
            ids.push_back(Id(t));
        }
    }
    EXPECT_EQ(codes, (std::vector<uint16_t>{kDefineShape, kJpeg2, kDefineShape, kButton2, kSprite,
                                            kSprite}));
    EXPECT_EQ(ids, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));
    auto picDef = test::DecodeShape(*m.withCode(kDefineShape)[1]);
    EXPECT_EQ(picDef.fills[0].bitmapId, 2);
    EXPECT_EQ(picDef.fills[0].type, 0x41);  // clipped by default
}

// The Button2 body is the id, a menu flag, then an action offset pointing from its own position to
// the first condition record. Character records follow, then condition records.
TEST(Movie, ButtonRecordsAndConditionActions) {
    auto hit = Square();
    auto up = Square(5, Rgba{255, 0, 0, 255});
    auto button = std::make_shared<Button>();
    button->addShape(hit, ButtonState::HitTest);
    button->addShape(up, ButtonState::Up | ButtonState::Down);
    button->addAction(kPlay, ButtonCondition::OverUpToOverDown);
    button->addAction(kStop, ButtonCondition::KeyPress(32));
    Movie movie;
    movie.add(button);
    movie.nextFrame();
    auto m = Check(movie.toBytes());
    ASSERT_EQ(m.count(kButton2), 1);
    const auto& b = m.withCode(kButton2)[0]->body;
    test::BitReader r(b.data(), b.size());
    EXPECT_EQ(r.u16(), 3);  // id after the two shapes
    EXPECT_EQ(r.u8(), 0);   // not a menu
    uint16_t actionOffset = r.u16();
    // The offset field starts at byte 3, after the two-byte id and the flag byte, and the offset
    // is measured from there.
    size_t offsetAt = 3;
    // Record 1: hit state, shape 1, depth 1, identity matrix, identity colour transform.
    EXPECT_EQ(r.u8(), 0x08);
    EXPECT_EQ(r.u16(), 1);
    EXPECT_EQ(r.u16(), 1);
    auto matrix = test::ReadMatrix(r);
    EXPECT_FALSE(matrix.hasScale);
    EXPECT_EQ(r.u8(), 0x00);  // CXFORMWITHALPHA without terms
    // State bits: hit test is 0x08, and up with down is 0x01 | 0x04.
    EXPECT_EQ(r.u8(), 0x05);  // up and down
    EXPECT_EQ(r.u16(), 2);
    EXPECT_EQ(r.u16(), 2);
    test::ReadMatrix(r);
    // The colour transform byte of the second record is skipped.
    r.u8();
    EXPECT_EQ(r.u8(), 0);  // CharacterEndFlag
    EXPECT_EQ(offsetAt + actionOffset, r.bytePos());
    // First condition record: size 4 + 1 action byte + end = 6; condition 4.
    EXPECT_EQ(r.u16(), 6);
    EXPECT_EQ(r.u16(), ButtonCondition::OverUpToOverDown);
    EXPECT_EQ(r.u8(), 0x06);
    EXPECT_EQ(r.u8(), 0x00);
    // Last: size 0; key press 32 in bits 9..15.
    EXPECT_EQ(r.u16(), 0);
    EXPECT_EQ(r.u16(), 32 << 9);
    EXPECT_EQ(r.u8(), 0x07);
    EXPECT_EQ(r.u8(), 0x00);
    // The last condition record closes the body exactly.
    EXPECT_EQ(r.bytePos(), b.size());
}

// setDepth before the first frame only changes the depth of the placement. Later changes become
// one PlaceObject2 move record per frame, carrying the full current matrix.
TEST(Movie, ChangesAfterPlacementBecomeMoveRecordsAtTheNextFrame) {
    Movie movie;
    auto item = movie.add(Square());
    item->moveTo(10, 20);
    item->setDepth(100);
    movie.nextFrame();
    item->moveTo(30, 40);
    item->scaleTo(2, 0.5);
    movie.nextFrame();
    movie.nextFrame();  // nothing changed: no record
    // move is relative: 30 + 1 = 31 px, which is 620 twips.
    item->move(1, 1);
    movie.nextFrame();
    auto m = Check(movie.toBytes());
    auto frames = test::SplitFrames(m.tags);
    ASSERT_EQ(m.frameCount, 4);
    // Frame 1: definition and placement at depth 100, at (10, 20).
    auto place = test::DecodePlace(*frames[0].back(), 5);
    EXPECT_TRUE(place.hasCharacter);
    EXPECT_FALSE(place.move);
    EXPECT_EQ(place.depth, 100);
    EXPECT_EQ(place.matrix.tx, 200);
    EXPECT_EQ(place.matrix.ty, 400);
    // Frame 2: one move record.
    ASSERT_EQ(frames[1].size(), 1u);
    auto move = test::DecodePlace(*frames[1][0], 5);
    EXPECT_TRUE(move.move);
    EXPECT_FALSE(move.hasCharacter);
    EXPECT_EQ(move.depth, 100);
    EXPECT_EQ(move.matrix.tx, 600);
    EXPECT_EQ(move.matrix.a, 0x20000);
    EXPECT_EQ(move.matrix.d, 0x8000);
    EXPECT_TRUE(frames[2].empty());
    ASSERT_EQ(frames[3].size(), 1u);
    EXPECT_EQ(test::DecodePlace(*frames[3][0], 5).matrix.tx, 620);
}

TEST(Movie, RotationFollowsTheSpecifiedConvention) {
    // rotateTo(r) maps (x, y) to (x cos r + y sin r, -x sin r + y cos r): at 90 degrees
    // the character's x axis points up the stage.
    Movie movie;
    auto item = movie.add(Square());
    // At 90 degrees cos is 0, so a and d are 0, and the scales 2 and 3 land in b and c with the
    // signs shown.
    item->rotateTo(90);
    item->scaleTo(2, 3);
    movie.nextFrame();
    auto m = Check(movie.toBytes());
    auto p = test::DecodePlace(*m.withCode(kPlace2)[0], 5);
    EXPECT_EQ(p.matrix.a, 0);
    EXPECT_EQ(p.matrix.d, 0);
    EXPECT_EQ(p.matrix.b, -2 * 0x10000);  // RotateSkew0: y' gets -x·sx
    EXPECT_EQ(p.matrix.c, 3 * 0x10000);   // RotateSkew1: x' gets y·sy
    // 30 degrees, scale 1.
    Movie other;
    other.add(Square())->rotateTo(30);
    other.nextFrame();
    auto q = test::DecodePlace(*Check(other.toBytes()).withCode(kPlace2)[0], 5);
    // At 30 degrees sin is 0.5, so b and c are -0.5 and 0.5 in 16.16, that is ∓32768.
    EXPECT_EQ(q.matrix.a, std::lround(std::cos(M_PI / 6) * 65536));
    EXPECT_EQ(q.matrix.b, -32768);
    EXPECT_EQ(q.matrix.c, 32768);
}

// Within a frame, removals come before placements, so a new item can take a depth freed in the
// same frame. Changes to a removed item produce no record.
TEST(Movie, RemovalEmitsRemoveObject2BeforeNewPlacements) {
    Movie movie;
    auto first = movie.add(Square());
    first->setDepth(100);
    movie.nextFrame();
    first->remove();
    auto second = movie.add(Square(20));
    second->setDepth(100);  // the same depth in the same frame, as the slide movie does
    movie.nextFrame();
    first->moveTo(5, 5);  // ignored: removed
    movie.nextFrame();
    auto m = Check(movie.toBytes());
    auto frames = test::SplitFrames(m.tags);
    ASSERT_EQ(m.frameCount, 3);
    std::vector<uint16_t> codes;
    for (auto* t : frames[1])
        codes.push_back(t->code);
    EXPECT_EQ(codes, (std::vector<uint16_t>{kDefineShape, kRemove2, kPlace2}));
    // The RemoveObject2 body is just the depth, 100, little-endian.
    EXPECT_EQ(frames[1][1]->body, (std::vector<uint8_t>{100, 0}));
    EXPECT_TRUE(frames[2].empty());
}

// Removing an item before any frame closes means neither a placement nor a removal is written.
TEST(Movie, AnItemRemovedBeforeItWasPlacedLeavesNoRecord) {
    Movie movie;
    auto item = movie.add(Square());
    item->remove();
    movie.nextFrame();
    auto m = Check(movie.toBytes());
    EXPECT_EQ(m.count(kPlace2), 0);
    EXPECT_EQ(m.count(kRemove2), 0);
}

// A move record cannot change depth, so the item is removed from depth 1 and placed again at 50
// with its character and matrix. 3 px is 60 twips.
TEST(Movie, DepthChangeAfterPlacementReplacesTheItem) {
    Movie movie;
    auto item = movie.add(Square());
    item->moveTo(3, 0);
    movie.nextFrame();
    item->setDepth(50);
    movie.nextFrame();
    auto m = Check(movie.toBytes());
    auto frames = test::SplitFrames(m.tags);
    ASSERT_EQ(frames[1].size(), 2u);
    EXPECT_EQ(frames[1][0]->code, kRemove2);
    EXPECT_EQ(frames[1][0]->body, (std::vector<uint8_t>{1, 0}));
    auto p = test::DecodePlace(*frames[1][1], 5);
    EXPECT_TRUE(p.hasCharacter);
    EXPECT_EQ(p.depth, 50);
    EXPECT_EQ(p.matrix.tx, 60);  // placed again where it was
}

// The mask level is written as the clip depth of the PlaceObject2.
TEST(Movie, MaskLevelIsTheClipDepth) {
    Movie movie;
    auto mask = movie.add(Square());
    mask->setMaskLevel(43000);
    mask->setDepth(22999);
    movie.nextFrame();
    auto p = test::DecodePlace(*Check(movie.toBytes()).withCode(kPlace2)[0], 5);
    EXPECT_TRUE(p.hasClipDepth);
    EXPECT_EQ(p.clipDepth, 43000);
    EXPECT_EQ(p.depth, 22999);
}

// KeyDown is 64 and Load | EnterFrame is 3, and all the events are OR-ed into AllEventFlags.
TEST(Movie, ClipEventFlagsAre16BitInVersion5And32BitFrom6) {
    for (int version : {5, 6}) {
        auto clip = std::make_shared<MovieClip>();
        clip->nextFrame();
        Movie movie(version);
        auto item = movie.add(clip);
        item->setDepth(10);
        item->addClipAction(kStop, ClipEvent::KeyDown);
        item->addClipAction(kPlay, ClipEvent::Load | ClipEvent::EnterFrame);
        item->setName("keys");
        movie.nextFrame();
        auto m = Check(movie.toBytes());
        auto p = test::DecodePlace(*m.withCode(kPlace2)[0], version);
        EXPECT_TRUE(p.hasClipActions);
        EXPECT_EQ(p.name, "keys");
        EXPECT_EQ(p.allEvents, 64u | 1u | 2u);
        ASSERT_EQ(p.clipActions.size(), 2u);
        EXPECT_EQ(p.clipActions[0].events, 64u);
        EXPECT_EQ(p.clipActions[0].actions, (std::vector<uint8_t>{0x07, 0x00}));
        EXPECT_EQ(p.clipActions[1].events, 3u);
        // Size of the whole tag body differs by the flag widths: 2 × 3 bytes more in 6.
        size_t expected = 1 + 2 + 2 + 5 /* name */ + 2 + (version >= 6 ? 4 : 2) * 4 + 4 * 2 + 2 * 2;
        EXPECT_EQ(m.withCode(kPlace2)[0]->body.size(), expected);
    }
}

// save writes the frames completed so far and leaves the open frame open. The removal, the square
// and the play action added after the last nextFrame stay out of the file.
TEST(Movie, SaveWritesOnlyCompletedFrames) {
    // The one-slide movie: image, stop, frame; then the builder removes the slide item.
    auto jpeg = test::MakeJpeg(32, 24);
    auto bitmap = Bitmap::FromJpeg(jpeg.data(), jpeg.size(), nullptr);
    auto slide = std::make_shared<Shape>();
    slide->setRightFill(slide->addBitmapFill(bitmap));
    slide->drawLine(32, 0);
    slide->drawLine(0, 24);
    slide->drawLine(-32, 0);
    slide->drawLine(0, -24);
    Movie movie;
    auto item = movie.add(slide);
    item->setDepth(100);
    movie.addAction(kStop);
    movie.nextFrame();
    item->remove();
    movie.add(Square());  // and more after the last frame: not written either
    movie.addAction(kPlay);
    std::string dir = test::MakeTempDir();
    std::string error;
    ASSERT_TRUE(movie.save(dir + "/one.swf", &error)) << error;
    auto bytes = test::ReadFile(dir + "/one.swf");
    auto m = Check(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_EQ(m.frameCount, 1);
    EXPECT_EQ(m.count(kRemove2), 0);
    EXPECT_EQ(m.count(kDefineShape), 1);
    EXPECT_EQ(m.count(kDoAction), 1);
    EXPECT_EQ(movie.frameCount(), 1);
    // The movie goes on: the next frame carries what was left open.
    movie.nextFrame();
    auto later = Check(movie.toBytes());
    EXPECT_EQ(later.frameCount, 2);
    EXPECT_EQ(later.count(kRemove2), 1);
    // There are two DefineShape tags: the slide and the square, which is defined in the new frame.
    EXPECT_EQ(later.count(kDefineShape), 2);
}

// setFrameCount with an open frame closes it as frame 4, carrying the stop action. The split gives
// 5 groups, the last one after the final ShowFrame.
TEST(Movie, AnExplicitFrameCountCompletesTheOpenFrameWithItsActionAndPads) {
    // The sound movie: n frames, the count set to n + 1, "stop();" lands in frame n + 1.
    Movie movie;
    for (int i = 0; i < 3; ++i)
        movie.nextFrame();
    movie.setFrameCount(4);
    movie.addAction(kStop);
    auto m = Check(movie.toBytes());
    EXPECT_EQ(m.frameCount, 4);
    auto frames = test::SplitFrames(m.tags);
    ASSERT_EQ(frames.size(), 5u);
    ASSERT_EQ(frames[3].size(), 1u);
    EXPECT_EQ(frames[3][0]->code, kDoAction);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(frames[i].empty());

    // A larger count pads with empty frames after the completed open frame.
    Movie padded;
    padded.add(Square());
    // A count of 5 with an open frame holding one placement: that frame is completed and four
    // empty frames follow. After save, the movie's own count is 5.
    padded.setFrameCount(5);
    std::string dir = test::MakeTempDir();
    ASSERT_TRUE(padded.save(dir + "/padded.swf"));
    auto bytes = test::ReadFile(dir + "/padded.swf");
    auto p = Check(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_EQ(p.frameCount, 5);
    EXPECT_EQ(p.count(kPlace2), 1);
    EXPECT_EQ(padded.frameCount(), 5);

    // Saving again writes the same movie.
    ASSERT_TRUE(padded.save(dir + "/again.swf"));
    // A second save produces identical bytes.
    EXPECT_EQ(test::ReadFile(dir + "/again.swf"), bytes);
}

// With no frames, the file holds only End and a frame count of 0.
TEST(Movie, AnEmptyMovieHasNoFrames) {
    Movie movie;
    auto m = Check(movie.toBytes());
    EXPECT_EQ(m.frameCount, 0);
    ASSERT_EQ(m.tags.size(), 1u);  // End only
}

// A DefineSprite body is the clip's id, its frame count, then its own tag list with ShowFrame and
// End. The move in its second frame uses the clip's own depth 1, and moveTo(1, 2) gives ty of 40
// twips.
TEST(Movie, MovieClipsCarryTheirOwnTimelineAndNest) {
    auto square = Square();
    auto inner = std::make_shared<MovieClip>();
    auto piece = inner->add(square);
    inner->nextFrame();
    piece->moveTo(1, 2);
    inner->addAction(kStop);
    inner->nextFrame();
    EXPECT_EQ(inner->frameCount(), 2);
    auto outer = std::make_shared<MovieClip>();
    outer->add(inner)->setDepth(7);
    outer->nextFrame();

    Movie movie;
    movie.add(outer);
    movie.nextFrame();
    auto m = Check(movie.toBytes());
    auto sprites = m.withCode(kSprite);
    ASSERT_EQ(sprites.size(), 2u);
    // Inner clip: id 2, two frames: place; move + stop.
    const auto& body = sprites[0]->body;
    EXPECT_EQ(Id(*sprites[0]), 2);
    // The frame count sits at bytes 2 and 3.
    EXPECT_EQ(body[2] | body[3] << 8, 2);
    // The inner tag list starts after the id and the frame count.
    auto tags = test::ReadTags(body.data() + 4, body.size() - 4);
    std::vector<uint16_t> codes;
    for (const auto& t : tags)
        codes.push_back(t.code);
    EXPECT_EQ(codes,
              (std::vector<uint16_t>{kPlace2, kShowFrame, kPlace2, kDoAction, kShowFrame, 0}));
    auto move = test::DecodePlace(tags[2], 5);
    EXPECT_TRUE(move.move);
    EXPECT_EQ(move.depth, 1);
    EXPECT_EQ(move.matrix.ty, 40);
    // Outer clip places the inner one at depth 7.
    auto outerTags = test::ReadTags(sprites[1]->body.data() + 4, sprites[1]->body.size() - 4);
    auto place = test::DecodePlace(outerTags[0], 5);
    EXPECT_EQ(place.characterId, 2);
    EXPECT_EQ(place.depth, 7);
}

// A clip whose content was never closed with nextFrame gives exactly one warning naming nextFrame
// once the movie frame is closed.
TEST(Movie, AClipWithUnfinishedContentWarns) {
    auto clip = std::make_shared<MovieClip>();
    clip->add(Square());  // no nextFrame
    Movie movie;
    Collect collect;
    movie.setMessageHandler(collect.handler());
    movie.add(clip);
    movie.nextFrame();
    ASSERT_EQ(collect.warnings.size(), 1u);
    EXPECT_NE(collect.warnings[0].find("nextFrame"), std::string::npos);
}

// Out-of-range depths and mask levels are refused with an error and leave the old value in place.
// 70000, -1 and mask level 65536 give three errors, counted by errorCount, and the item is placed
// at depth 1.
TEST(Movie, ADepthAbove65535IsAClearError) {
    Movie movie;
    Collect collect;
    movie.setMessageHandler(collect.handler());
    auto item = movie.add(Square());
    item->setDepth(70000);
    EXPECT_EQ(item->depth(), 1);
    item->setDepth(-1);
    item->setMaskLevel(65536);
    EXPECT_EQ(item->maskLevel(), 0);
    ASSERT_EQ(collect.errors.size(), 3u);
    EXPECT_NE(collect.errors[0].find("70000"), std::string::npos);
    EXPECT_NE(collect.errors[0].find("65535"), std::string::npos);
    EXPECT_EQ(movie.errorCount(), 3);
    movie.nextFrame();
    EXPECT_EQ(test::DecodePlace(*Check(movie.toBytes()).withCode(kPlace2)[0], 5).depth, 1);
}

// Running depths past 65535 are not refused when added. The 65536 items removed before any frame
// leave no record, while the 65537th is reported by the time the frame closes and is left out.
TEST(Movie, ARunningDepthAbove65535IsReportedAndNotPlaced) {
    Movie movie;
    Collect collect;
    movie.setMessageHandler(collect.handler());
    auto shape = Square();
    DisplayItem* last = nullptr;
    for (int i = 0; i < 65536; ++i) {
        last = movie.add(shape);
        last->remove();
    }
    EXPECT_EQ(last->depth(), 65536);
    auto item = movie.add(shape);
    EXPECT_EQ(item->depth(), 65537);
    movie.nextFrame();
    ASSERT_EQ(collect.errors.size(), 1u);
    EXPECT_NE(collect.errors[0].find("65537"), std::string::npos);
    EXPECT_EQ(Check(movie.toBytes()).count(kPlace2), 0);
}

// A placement on a depth that is still taken is reported with that depth and dropped, while the
// first placement stays.
TEST(Movie, APlacementOnATakenDepthIsReportedAndLeftOut) {
    Movie movie;
    Collect collect;
    movie.setMessageHandler(collect.handler());
    movie.add(Square())->setDepth(10);
    movie.nextFrame();
    movie.add(Square(5))->setDepth(10);
    movie.nextFrame();
    ASSERT_EQ(collect.errors.size(), 1u);
    EXPECT_NE(collect.errors[0].find("depth 10 is taken"), std::string::npos);
    EXPECT_EQ(Check(movie.toBytes()).count(kPlace2), 1);
}

// A null bitmap still yields an item to call methods on. It and the null fill each add one error,
// and only the shape is placed.
TEST(Movie, NullCharactersAndFailedBitmapsNeverCrash) {
    Movie movie;
    Collect collect;
    movie.setMessageHandler(collect.handler());
    std::string error;
    auto bitmap = Bitmap::FromJpeg(reinterpret_cast<const uint8_t*>("xx"), 2, &error);
    EXPECT_FALSE(bitmap);
    DisplayItem* item = movie.add(bitmap);
    ASSERT_NE(item, nullptr);
    item->moveTo(1, 1);
    item->setDepth(5);
    auto shape = std::make_shared<Shape>();
    shape->addBitmapFill(nullptr);
    movie.add(shape);
    movie.nextFrame();
    EXPECT_EQ(collect.errors.size(), 2u);
    auto m = Check(movie.toBytes());
    EXPECT_EQ(m.count(kPlace2), 1);  // only the shape
}

// A failing save returns false, puts both the system's reason and the path in error, and sends the
// same text to the handler.
TEST(Movie, SaveIntoAMissingFolderFailsWithTheReasonAndNoTemporaryFile) {
    std::string dir = test::MakeTempDir();
    Movie movie;
    Collect collect;
    movie.setMessageHandler(collect.handler());
    movie.nextFrame();
    std::string error;
    EXPECT_FALSE(movie.save(dir + "/missing/movie.swf", &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_NE(error.find("missing/movie.swf"), std::string::npos) << error;
    ASSERT_EQ(collect.errors.size(), 1u);
    EXPECT_EQ(collect.errors[0], error);

    // Renaming over a folder fails after the temporary file was written: it is removed.
    fs::create_directories(dir + "/taken.swf");
    // The target is a folder, so the final rename fails after the temporary file has been written.
    // No regular file may remain afterwards.
    EXPECT_FALSE(movie.save(dir + "/taken.swf", &error));
    EXPECT_FALSE(error.empty());
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir))
        files += e.is_regular_file();
    EXPECT_EQ(files, 0);

    // A path ending in a slash and an empty path both fail.
    EXPECT_FALSE(movie.save(dir + "/", &error));
    EXPECT_FALSE(movie.save("", &error));
}

// Saving over an existing file replaces it with exactly the bytes of toBytes() and leaves no other
// entry in the folder. The owner can read the result.
TEST(Movie, SaveReplacesAnExistingFileAndLeavesOnlyTheTarget) {
    std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "/m.swf", "old");
    Movie movie;
    movie.add(Square());
    movie.nextFrame();
    std::string error;
    ASSERT_TRUE(movie.save(dir + "/m.swf", &error)) << error;
    auto bytes = test::ReadFile(dir + "/m.swf");
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), movie.toBytes());
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(fs::status(dir + "/m.swf").permissions() & fs::perms::owner_read,
              fs::perms::owner_read);
}

// Builds a movie with a bit of everything; the same on any thread.
std::vector<uint8_t> BuildSample(int seed) {
    // Output depends only on the seed. A bitmap shared by fifty shapes, and a clip placed and
    // removed in each of 100 frames.
    auto jpeg = std::make_shared<std::vector<uint8_t>>(
        test::MakeJpeg(32, 32, 75, static_cast<uint8_t>(seed)));
    Movie movie;
    movie.setDimension(320, 240);
    auto bitmap = Bitmap::FromJpeg(*jpeg, nullptr);
    auto clip = std::make_shared<MovieClip>();
    // Fifty clip frames, each adding a circle with a bitmap fill and a line, rotated 7 degrees
    // more than the one before.
    for (int i = 0; i < 50; ++i) {
        auto shape = std::make_shared<Shape>();
        shape->setRightFill(shape->addBitmapFill(bitmap));
        shape->setLine(1 + i % 3,
                       Rgba{static_cast<uint8_t>(i), 0, 0, static_cast<uint8_t>(200 + i)});
        shape->movePenTo(i, seed);
        shape->drawCircle(5 + i);
        auto item = clip->add(shape);
        item->rotateTo(i * 7);
        clip->nextFrame();
    }
    // Each frame places the clip and adds stop; the clip is removed after the frame, so the next
    // frame has both a removal and a new placement.
    for (int f = 0; f < 100; ++f) {
        auto item = movie.add(clip);
        item->moveTo(f, seed);
        movie.addAction(kStop);
        movie.nextFrame();
        item->remove();
    }
    return movie.toBytes();
}

// Builds run one by one first, then on four threads at once. Matching bytes show the movies share
// no state, and different seeds must give different files.
TEST(Movie, MoviesAreBuiltOnSeveralThreadsAtOnce) {
    std::vector<std::vector<uint8_t>> expected;
    for (int i = 0; i < 4; ++i)
        expected.push_back(BuildSample(i));
    std::vector<std::vector<uint8_t>> got(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&got, i] { got[i] = BuildSample(i); });
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i], expected[i]);
        Check(got[i]);
    }
    EXPECT_NE(expected[0], expected[1]);
}

// Ids belong to a movie: the shared square is 2 in a, after another square, and 1 in b.
TEST(Movie, OneCharacterInTwoMoviesGetsEachMoviesOwnId) {
    auto shared = Square();
    Movie a, b;
    a.add(Square());
    a.add(shared);
    b.add(shared);
    a.nextFrame();
    b.nextFrame();
    auto ma = Check(a.toBytes()), mb = Check(b.toBytes());
    EXPECT_EQ(Id(*ma.withCode(kDefineShape)[1]), 2);
    EXPECT_EQ(Id(*mb.withCode(kDefineShape)[0]), 1);
}

// compile returns the action records without the end byte. A syntax error gives no value and one
// error naming the line.
TEST(Movie, CompileReportsErrorsToTheMoviesHandler) {
    Movie movie;
    Collect collect;
    movie.setMessageHandler(collect.handler());
    auto stop = movie.compile("stop();");
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->records, (std::vector<uint8_t>{0x07}));
    EXPECT_FALSE(movie.compile("stop(").has_value());
    ASSERT_EQ(collect.errors.size(), 1u);
    EXPECT_NE(collect.errors[0].find("line 1"), std::string::npos) << collect.errors[0];
}

// The first eight bytes stay uncompressed: the signature CWS, the version, and the length of the
// uncompressed file. The rest is one zlib stream that inflates to the plain file from byte 8 on,
// both from toBytes and from save.
TEST(Movie, CompressedFilesAreOneZlibStreamAfterTheFirstEightBytes) {
    auto build = [](bool compressed) {
        auto movie = std::make_unique<Movie>(6);
        movie->setCompressed(compressed);
        auto jpeg = std::make_shared<std::vector<uint8_t>>(test::MakeJpeg(64, 64));
        auto bitmap = Bitmap::FromJpeg(std::vector<uint8_t>(*jpeg), nullptr);
        for (int i = 0; i < 20; ++i) {
            auto shape = std::make_shared<Shape>();
            shape->setRightFill(shape->addBitmapFill(bitmap));
            shape->drawCircle(10 + i);
            movie->add(shape)->moveTo(i, i);
            movie->addAction(kStop);
            movie->nextFrame();
        }
        return movie;
    };
    auto plain = build(false)->toBytes();
    auto packedMovie = build(true);
    auto packed = packedMovie->toBytes();
    std::string dir = test::MakeTempDir();
    ASSERT_TRUE(packedMovie->save(dir + "/c.swf"));
    auto saved = test::ReadFile(dir + "/c.swf");
    std::vector<std::vector<uint8_t>> files{packed,
                                            std::vector<uint8_t>(saved.begin(), saved.end())};
    for (const auto& file : files) {
        ASSERT_GT(file.size(), 8u);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 3), "CWS");
        EXPECT_LT(file.size(), plain.size());
        // The length field is the uncompressed file's.
        EXPECT_EQ(std::vector<uint8_t>(file.begin() + 3, file.begin() + 8),
                  std::vector<uint8_t>(plain.begin() + 3, plain.begin() + 8));
        auto body = test::Inflate(std::vector<uint8_t>(file.begin() + 8, file.end()));
        EXPECT_EQ(body, std::vector<uint8_t>(plain.begin() + 8, plain.end()));
    }

    // Version 5 refuses compression with an error and still writes an FWS file.
    Movie old(5);
    Collect collect;
    old.setMessageHandler(collect.handler());
    old.setCompressed(true);
    EXPECT_EQ(collect.errors.size(), 1u);
    old.nextFrame();
    EXPECT_EQ(old.toBytes()[0], 'F');
}

// addTag puts a raw tag, code and body, into the open frame.
TEST(Movie, RawTagsGoIntoTheOpenFrame) {
    Movie movie;
    movie.addTag(18, {1, 2, 3, 4});
    movie.nextFrame();
    auto m = Check(movie.toBytes());
    auto frames = test::SplitFrames(m.tags);
    ASSERT_EQ(frames[0].size(), 1u);
    EXPECT_EQ(frames[0][0]->code, 18);
}

}  // namespace
}  // namespace lv::swf
