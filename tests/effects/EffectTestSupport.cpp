/*
 * Builds the inputs for the effect tests and reads their output back. Rectangles and a
 * picture-and-text layer are made as LayerEntry values; RenderStepMovie writes a movie of one
 * backdrop frame, then the step's items, a build effect and a closing stop frame, recording where
 * the effect starts and which depths its items use. Replay turns a parsed timeline into one
 * display list per frame, which the tests index by depth, while FindSprite and ShapeBounds look up
 * parsed characters by id. WriteTestDeck writes many slides, each with a fresh depth counter,
 * cycling through the build effect table.
 */
#include "EffectTestSupport.h"

#include <stdexcept>

#include "TestEnvironment.h"
#include "compose/FontCapture.h"
#include "compose/records/DepthPlan.h"
#include "effects/BuildEffectTable.h"
#include "effects/RenderBuildEffect.h"
#include "swf/Bitmap.h"
#include "swf/Font.h"
#include "swf/Movie.h"
#include "swf/Shape.h"
#include "swf/Text.h"

namespace lv::test {

namespace {

// The outline runs from the origin right, down, left and up; with y growing downward this is
// clockwise, so the right fill lies inside and the shape spans (0, 0) to (w, h).
std::shared_ptr<swf::Shape> Rectangle(double w, double h, swf::Rgba color) {
    auto shape = std::make_shared<swf::Shape>();
    shape->setRightFill(shape->addSolidFill(color));
    shape->movePenTo(0, 0);
    shape->drawLine(w, 0);
    shape->drawLine(0, h);
    shape->drawLine(-w, 0);
    shape->drawLine(0, -h);
    shape->end();
    return shape;
}

std::shared_ptr<const swf::Font> TestFont() {
    // Built once, on the first call; C++ makes concurrent first calls wait, and a throw leaves it
    // unbuilt so that a later call tries again.
    static std::shared_ptr<const swf::Font> font = [] {
        FontCapture capture("Liberation Sans", false, false);
        if (!capture.ok())
            throw std::runtime_error("no test font: " + capture.error());
        // Only the glyphs of "Build" are captured, the one string the step's text shows.
        capture.AddCharacters("Build");
        std::string error;
        // The captured font is written to a definition file in a temporary directory and loaded
        // back from that file.
        const std::string path = MakeTempDir("fx") + "/text.fdb";
        if (!capture.WriteFontDefinition(path, &error))
            throw std::runtime_error(error);
        auto loaded = swf::Font::FromDefinitionFile(path, &error);
        if (!loaded)
            throw std::runtime_error(error);
        return std::shared_ptr<const swf::Font>(loaded);
    }();
    return font;
}

}  // namespace

LayerEntry MakeRectangleEntry(double x, double y, double w, double h, uint32_t color) {
    LayerEntry entry;
    entry.character = Rectangle(w, h, swf::FromColorRef(color));
    // The rectangle's shape starts at its own origin, so its placement and its top-left corner are
    // the same point.
    entry.x = entry.left = static_cast<float>(x);
    entry.y = entry.top = static_cast<float>(y);
    entry.width = static_cast<float>(w);
    entry.height = static_cast<float>(h);
    return entry;
}

CompositionLayer MakeStepLayer(const Box& box) {
    CompositionLayer layer;
    // The picture: a 12 × 9 RGBA bitmap drawn ten times its size.
    std::vector<uint8_t> rgba(12 * 9 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<uint8_t>(i * 7);
        rgba[i + 1] = 200;
        rgba[i + 2] = static_cast<uint8_t>(255 - i);
        rgba[i + 3] = 255;
    }
    std::string error;
    auto bitmap = swf::Bitmap::FromRgba(12, 9, rgba.data(), 12 * 4, &error);
    if (!bitmap)
        throw std::runtime_error(error);
    auto picture = std::make_shared<swf::Shape>();
    swf::Matrix tenfold;
    // The fill matrix scales the 12 × 9 bitmap by ten, to the 120 × 90 outline drawn next.
    tenfold.a = tenfold.d = 10;
    picture->setRightFill(picture->addBitmapFill(bitmap, swf::BitmapFillType::Clipped, tenfold));
    picture->movePenTo(0, 0);
    picture->drawLine(120, 0);
    picture->drawLine(0, 90);
    picture->drawLine(-120, 0);
    picture->drawLine(0, -90);
    picture->end();
    LayerEntry p;
    p.character = picture;
    // The picture's top-left corner is the box's; all three entries belong to step 1.
    p.x = p.left = static_cast<float>(box.a);
    p.y = p.top = static_cast<float>(box.b);
    p.width = 120;
    p.height = 90;
    p.step = 1;
    layer.entries.push_back(p);

    auto text = std::make_shared<swf::Text>();
    text->setFont(TestFont());
    text->setColor(swf::Rgba{255, 255, 0, 255});
    text->setHeight(24);
    text->addUtf8String("Build");
    LayerEntry t;
    t.character = text;
    t.x = static_cast<float>(box.a + 10);
    t.y = static_cast<float>(box.b + box.d - 10);  // the baseline
    t.left = static_cast<float>(box.a);
    // The text's top is 34 above the box's bottom: its 24-pixel height above a baseline that is 10
    // above the bottom.
    t.top = static_cast<float>(box.b + box.d - 34);
    t.step = 1;
    t.substep = 0;
    layer.entries.push_back(t);

    // A 30 × 30 square, 10 below the box's top and 10 left of its right edge.
    LayerEntry s = MakeRectangleEntry(box.a + box.c - 40, box.b + 10, 30, 30, 0x0000FF);
    s.step = 1;
    layer.entries.push_back(s);
    return layer;
}

StepMovie RenderStepMovie(int effect, const CompositionLayer& layer, const Box& box, int W, int H,
                          const MovieComposer* hooks) {
    swf::Movie movie(5);
    movie.setRate(15);
    movie.setDimension(W, H);
    movie.setBackground(0, 0, 0);
    MovieComposer composer;
    composer.movie = &movie;
    // Only the two frame callbacks are copied from hooks; this composer keeps its own depth
    // counter.
    if (hooks) {
        composer.beforeMovieFrame = hooks->beforeMovieFrame;
        composer.beforeClipFrame = hooks->beforeClipFrame;
    }
    // The slide without the step: a grey backdrop over the whole slide.
    LayerEntry backdrop = MakeRectangleEntry(0, 0, W, H, 0x808080);
    // The backdrop takes the first slide depth and gets a frame of its own, so the effect starts
    // after it.
    swf::DisplayItem* still = movie.add(backdrop.character);
    still->setDepth(*composer.depths.nextSlideItem());
    movie.nextFrame();

    StepMovie out;
    // The tests add this count to a frame index to reach the effect's frames.
    out.framesBeforeEffect = movie.frameCount();
    std::vector<swf::DisplayItem*> items;
    for (const LayerEntry& entry : layer.entries) {
        swf::DisplayItem* item = movie.add(entry.character);
        item->setDepth(*composer.depths.nextSlideItem());
        item->moveTo(entry.x, entry.y);
        // Depths are recorded in the layer's order, so stepDepths[0] is the picture's.
        out.stepDepths.push_back(item->depth());
        items.push_back(item);
    }
    movie.addAction(*movie.compile("stop();"));
    // The effect writes its frames into movie through composer, animating the items at the depths
    // just set.
    RenderBuildEffect(composer, items, layer, static_cast<float>(box.a), static_cast<float>(box.b),
                      static_cast<float>(box.c), static_cast<float>(box.d), W, H, effect);
    out.framesAfterEffect = movie.frameCount();
    // A final frame with a stop action ends the movie; it is the frames.back() the tests read.
    movie.addAction(*movie.compile("stop();"));
    movie.nextFrame();
    out.errors = movie.errorCount();
    out.bytes = movie.toBytes();
    return out;
}

std::vector<DisplayList> Replay(const SwfTimeline& timeline) {
    std::vector<DisplayList> frames;
    DisplayList list;
    // p and r are cursors into placements and removals; both lists must be sorted by frame, since
    // each cursor stops at the first entry of a later frame.
    size_t p = 0, r = 0;
    for (int frame = 0; frame < timeline.frameCount; ++frame) {
        // A frame's removals come before its placements in the files these tests read.
        for (; r < timeline.removals.size() && timeline.removals[r].frame == frame; ++r)
            list.erase(timeline.removals[r].depth);
        for (; p < timeline.placements.size() && timeline.placements[p].frame == frame; ++p) {
            const SwfPlacement& place = timeline.placements[p];
            // operator[] creates an empty item when the depth is new.
            ShownItem& item = list[place.depth];
            // A new placement replaces whatever was at the depth; a move keeps the earlier fields
            // and overwrites only those it carries.
            if (!place.move)
                item = ShownItem{};
            if (place.hasCharacter)
                item.character = place.characterId;
            if (place.hasMatrix) {
                item.a = place.scaleX;
                item.d = place.scaleY;
                item.b = place.rotateSkew0;
                item.c = place.rotateSkew1;
                item.tx = place.tx;
                item.ty = place.ty;
            }
            // The clip depth comes only from a new placement, so a move keeps the one set before.
            if (!place.move)
                item.clipDepth = place.clipDepth;
        }
        // Each frame keeps its own copy of the whole list.
        frames.push_back(list);
    }
    return frames;
}

// Linear search by id; null when no sprite has it.
const SwfSprite* FindSprite(const SwfMovie& movie, uint16_t id) {
    for (const SwfSprite& sprite : movie.sprites)
        if (sprite.id == id)
            return &sprite;
    return nullptr;
}

// Bounds are in twips; an unknown id throws, which fails the calling test.
SwfRect ShapeBounds(const SwfMovie& movie, uint16_t id) {
    for (const auto& [shapeId, bounds] : movie.shapeBounds)
        if (shapeId == id)
            return bounds;
    throw std::runtime_error("no shape " + std::to_string(id));
}

}  // namespace lv::test

namespace lv::test {

bool WriteTestDeck(swf::Movie& movie, MovieComposer& composer, int slides, int masterEntries,
                   int entries, int firstEffect, int W, int H) {
    const auto& table = BuildEffectTable();
    // effectIndex walks the table from firstEffect and wraps around, so long decks reuse every
    // effect.
    int effectIndex = firstEffect;
    for (int slide = 0; slide < slides; ++slide) {
        // The transition's end: the previous slide's items go.
        for (swf::DisplayItem* item : composer.stageItems)
            item->remove();
        composer.stageItems.clear();
        composer.depths = SlideDepthCounter{};
        for (int m = 0; m < masterEntries; ++m) {
            LayerEntry entry = MakeRectangleEntry(10 + m * 3, 10, 40, 20, 0x404040 + m);
            auto depth = composer.depths.nextMasterItem();
            // Running out of master depths ends the deck with false.
            if (!depth)
                return false;
            swf::DisplayItem* item = movie.add(entry.character);
            item->setDepth(*depth);
            item->moveTo(entry.x, entry.y);
            composer.stageItems.push_back(item);
        }
        // At most ten entries stand still; the rest are built five at a time.
        const int still = std::min(entries, 10);
        for (int e = 0; e < still; ++e) {
            LayerEntry entry = MakeRectangleEntry(20 + e * 30, 60, 25, 25, 0x00A0A0 + e);
            auto depth = composer.depths.nextSlideItem();
            if (!depth)
                return false;
            swf::DisplayItem* item = movie.add(entry.character);
            item->setDepth(*depth);
            item->moveTo(entry.x, entry.y);
            composer.stageItems.push_back(item);
        }
        // The still items get a frame of their own before the first build.
        movie.nextFrame();
        for (int e = still; e < entries; e += 5) {
            CompositionLayer layer;
            std::vector<swf::DisplayItem*> items;
            const int row = (e - still) / 5;
            for (int i = e; i < std::min(entries, e + 5); ++i) {
                // Rows repeat after eight, keeping every build between y = 120 and y = 475, inside
                // a 540-high stage.
                LayerEntry entry = MakeRectangleEntry(100 + (i - e) * 50, 120 + (row % 8) * 45, 40,
                                                      40, 0x0000C0 + i);
                auto depth = composer.depths.nextSlideItem();
                if (!depth)
                    return false;
                swf::DisplayItem* item = movie.add(entry.character);
                item->setDepth(*depth);
                item->moveTo(entry.x, entry.y);
                items.push_back(item);
                composer.stageItems.push_back(item);
                layer.entries.push_back(entry);
            }
            const LayerEntry& head = layer.entries.front();
            const int effect = table[effectIndex++ % table.size()].value;
            movie.addAction(*movie.compile("stop();"));
            // Each build's box starts at its first entry's corner, is as high as an entry (40) and
            // 240 wide, so it spans the group from x = 100 to x = 340.
            if (!RenderBuildEffect(composer, items, layer, head.left, head.top, 240, head.height, W,
                                   H, effect))
                return false;
            movie.addAction(*movie.compile("stop();"));
            // Each build ends its own frame, after a stop action.
            movie.nextFrame();
        }
    }
    return true;
}

}  // namespace lv::test
