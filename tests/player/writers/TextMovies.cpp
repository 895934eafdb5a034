// Writes the movies of text.test.mjs: text frames made by the text composition from
// hand-made layout records, placed on the stage as the slide placement places them
// (each entry at its point and rotation, in order of its stacking value).
//
// links.swf: a run in a URL field, a run that merely contains the field's text, and a run
// in a javascript: field. advances.swf: one run with given advances, the same glyphs
// placed one by one as the reference, the run with the font's own advances, and a run
// turned by 90 degrees. <movie>.json tells the test where everything is.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "MovieWriter.h"
#include "analysis/PresentationModel.h"
#include "compose/ComposeTextFrame.h"
#include "compose/FontCapture.h"
#include "platform/AppIdentity.h"
#include "swf/Font.h"
#include "swf/Text.h"

namespace {

using lv::player::MovieFolder;

constexpr double kWidth = 480;
constexpr double kHeight = 360;

// The deck's address of the URL field: Windows-1252 characters (é, €), others (Ж, 宋),
// quotes, a backslash and a fragment.
const char* const kDeckAddress =
    "http://example.com/caf\xC3\xA9\xE2\x82\xAC/"
    "?q=\"quoted\"&p=back\\slash&w=\xD0\x96\xE5\xAE\x8B#top";

std::shared_ptr<lv::swf::Font> Capture(const MovieFolder& out, const std::string& text) {
    lv::FontCapture capture("Liberation Sans", false, false);
    if (!capture.ok())
        throw std::runtime_error("Liberation Sans: " + capture.error());
    capture.AddCharacters(text);
    std::string error;
    std::string fdb = out.path("text.fdb");
    if (!capture.WriteFontDefinition(fdb, &error))
        throw std::runtime_error(error);
    std::shared_ptr<lv::swf::Font> font = lv::swf::Font::FromDefinitionFile(fdb, &error);
    if (!font)
        throw std::runtime_error(error);
    return font;
}

lv::TextRunInfo Run(const std::string& text, float left, float baseline, float width) {
    lv::TextRunInfo run;
    run.Text = text;
    run.Font.Name = "Liberation Sans";
    run.Font.Size = 24;
    run.Font.Color.RGB = 0x000000;
    run.BoundLeft = left;
    run.BoundTop = baseline - 22;
    run.BoundWidth = width;
    run.BoundHeight = 28;
    run.baseline = baseline;
    return run;
}

lv::ParagraphInfo Paragraph(std::vector<lv::TextRunInfo> runs) {
    lv::ParagraphInfo p;
    p.runs = std::move(runs);
    p.ParagraphFormat.SpaceWithin = 1;
    return p;
}

struct Stage {
    lv::PresentationModel model;
    lv::swf::Movie movie;
    lv::MovieComposer composer;
    lv::CompositionLayer layer;

    Stage(const MovieFolder& out, const std::string& characters)
        : movie(out.newMovie(kWidth, kHeight, {255, 255, 255, 255})) {
        lv::InitFallbackFonts(model);
        lv::FontUsage usage;
        usage.face = "Liberation Sans";
        usage.fontHandle = Capture(out, characters);
        model.fonts.push_back(usage);
        composer.model = &model;
        composer.movie = &movie;
        composer.currentSlide = 1;
    }

    void compose(std::vector<lv::ParagraphInfo> paragraphs) {
        lv::ShapeInfo shape;
        shape.ZOrderPosition = 1;
        shape.Width = kWidth;
        shape.Height = kHeight;
        shape.TextFrame.paragraphs = std::move(paragraphs);
        if (!lv::ComposeTextFrame(composer, shape, layer))
            throw std::runtime_error("the text frame could not be composed");
    }

    // Every entry at its point and rotation, the lower stacking values first.
    void place() {
        std::vector<lv::LayerEntry> entries = layer.entries;
        std::stable_sort(
            entries.begin(), entries.end(),
            [](const lv::LayerEntry& a, const lv::LayerEntry& b) { return a.order < b.order; });
        for (const lv::LayerEntry& entry : entries) {
            lv::swf::DisplayItem* item = movie.add(entry.character);
            item->rotateTo(entry.rotation);
            item->moveTo(entry.x, entry.y);
        }
    }

    void save(const MovieFolder& out, const std::string& name, const std::string& json) {
        place();
        movie.addAction(out.compile(movie, "stop();"));
        movie.nextFrame();
        out.save(movie, name + ".swf");
        out.writeFile(name + ".json", std::vector<uint8_t>(json.begin(), json.end()));
    }
};

void WriteLinks(const MovieFolder& out) {
    Stage stage(out, "Open tooBad");
    std::string deck = kDeckAddress;
    stage.layer.links = {{deck.substr(0, deck.find('#')), "Open"}, {"javascript:alert(1)", "Bad"}};
    // The link run's own look, as an OOXML import gives it: red and underlined.
    lv::TextRunInfo link = Run("Open", 20, 60, 60);
    link.link = deck;
    link.Font.Color.RGB = 0x0000CC;
    link.underlineStyle = 1;
    lv::TextRunInfo bad = Run("Bad", 20, 140, 45);
    bad.link = "javascript:alert(1)";
    stage.compose({Paragraph({link, Run("Open too", 200, 60, 100)}), Paragraph({bad})});
    stage.save(out, "links",
               "{\"link\": [50, 50], \"plain\": [230, 50], \"bad\": [40, 130], "
               "\"linkRun\": {\"left\": 20, \"top\": 38, \"width\": 60, \"height\": 28}}\n");
}

void WriteAdvances(const MovieFolder& out) {
    Stage stage(out, "I");
    const std::vector<float> advances = {30, 45, 22, 60, 36};
    lv::TextRunInfo given = Run("IIIII", 20, 60, 193);
    given.advances = advances;
    lv::TextRunInfo natural = Run("IIIII", 20, 220, 60);
    lv::TextRunInfo turned = Run("IIII", 420, 330, 120);
    turned.advances = {30, 30, 30, 30};
    turned.angle = -90;  // clockwise, as the layout gives it: a quarter turn up
    stage.compose({Paragraph({given}), Paragraph({natural}), Paragraph({turned})});
    // The reference: every glyph a text of its own at the run's point plus the advances
    // before it.
    std::shared_ptr<const lv::swf::Font> font = stage.model.fonts[0].fontHandle;
    double x = 20;
    std::string positions;
    for (float advance : advances) {
        auto glyph = std::make_shared<lv::swf::Text>();
        glyph->setFont(font);
        glyph->setColor({0, 0, 0, 255});
        glyph->setHeight(24);
        glyph->addUtf8String("I");
        stage.movie.add(glyph)->moveTo(x, 140);
        positions += (positions.empty() ? "" : ", ") + std::to_string(x);
        x += advance;
    }
    stage.save(out, "advances",
               "{\"given\": 60, \"reference\": 140, \"natural\": 220, \"positions\": [" +
                   positions + "], \"turned\": {\"x\": 420, \"y\": 330, \"length\": 120}}\n");
}

}  // namespace

int main(int argc, char** argv) {
    lv::SetApplicationIdentity();
    return lv::player::RunMovieWriter(argc, argv, [](MovieFolder& out) {
        WriteLinks(out);
        WriteAdvances(out);
    });
}
