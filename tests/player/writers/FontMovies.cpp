// Writes the movies of fonts.test.mjs: text in fonts captured from the system (regular,
// bold, italic, synthetic bold; Latin, Cyrillic, CJK; a Symbol bullet), and beside each
// movie the same strings drawn by FreeType (<case>.pgm) with their layout (<case>.json).
//
// Row k of a movie shows the first k + 1 characters of the case's string, so that the
// test can tell glyph k's ink from row k minus row k - 1 in both pictures.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FreeTypeReference.h"
#include "MovieWriter.h"
#include "compose/FontCapture.h"
#include "platform/AppIdentity.h"
#include "swf/Font.h"
#include "swf/Text.h"

namespace {

using lv::player::FreeTypeReference;
using lv::player::GreyPicture;
using lv::player::MovieFolder;
using namespace lv::swf;

// The text's em height in pixels (stage units), the rows' pitch, the first baseline and
// the left end of every string. Rows leave room for accents above and descenders below.
constexpr double kHeight = 40;
constexpr int kPitch = 60;
constexpr int kFirstBaseline = 48;
constexpr double kLeft = 20;
constexpr int kWidth = 640;

struct Case {
    const char* name;
    const char* face;
    bool bold, italic;
    std::u16string text;  // no spaces: every character has ink of its own
};

const Case kCases[] = {
    {"latin-regular", "Liberation Sans", false, false, u"AVTaWyfj\u00c5g"},
    {"latin-bold", "Liberation Sans", true, false, u"BoldQ\u00dfW&7"},
    {"latin-italic", "Liberation Serif", false, true, u"ffJazgy\u00e9\u00f6"},
    {"cyrillic", "Liberation Serif", false, false,
     u"\u0421\u044a\u0435\u0448\u044c\u0416\u0401\u0444\u0449"},
    // The design's fallback face: fontconfig picks an installed Chinese font.
    {"cjk", "SimSun", false, false, u"\u4e2d\u6587\u5b57\u4f53\u6f22\u9ebc\u9f8d"},
    // No bold file: the capture and FreeType embolden alike.
    {"cjk-bold", "SimSun", true, false, u"\u4e2d\u6587\u5b57\u4f53"},
    // A bullet as presentations report it in the Symbol face, between letters of it.
    {"symbol-bullet", "Symbol", false, false, u"a\uf0b7b\uf0b7"},
};

std::string Json(const std::string& text) {
    std::string out = "\"";
    for (char c : text)
        out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

void WriteCase(const MovieFolder& out, const Case& c) {
    std::string name = c.name;
    lv::FontCapture capture(c.face, c.italic, c.bold);
    if (!capture.ok())
        throw std::runtime_error(name + ": " + capture.error());
    for (char16_t code : c.text)
        capture.AddCode(code);
    std::string error;
    std::string fdb = out.path(name + ".fdb");
    if (!capture.WriteFontDefinition(fdb, &error))
        throw std::runtime_error(name + ": " + error);
    std::shared_ptr<Font> font = Font::FromDefinitionFile(fdb, &error);
    if (!font)
        throw std::runtime_error(name + ": " + error);

    int rows = static_cast<int>(c.text.size());
    int height = rows * kPitch + 8;
    Movie movie = out.newMovie(kWidth, height, {255, 255, 255, 255});
    GreyPicture reference{kWidth, height, std::vector<uint8_t>(size_t(kWidth) * height, 255)};
    FreeTypeReference freetype(capture.match(), kHeight);
    std::string json = "{\"name\": " + Json(name) + ", \"file\": " + Json(capture.match().file) +
                       ", \"width\": " + std::to_string(kWidth) +
                       ", \"height\": " + std::to_string(height) +
                       ", \"pitch\": " + std::to_string(kPitch) + ", \"rows\": [";
    for (int k = 0; k < rows; ++k) {
        std::u16string prefix = c.text.substr(0, k + 1);
        int baseline = kFirstBaseline + k * kPitch;
        auto text = std::make_shared<Text>();
        text->setFont(font);
        text->setColor({0, 0, 0, 255});
        text->setHeight(kHeight);
        text->addUtf16String(prefix);
        movie.add(text)->moveTo(kLeft, baseline);
        std::vector<double> pens = freetype.Draw(reference, prefix, kLeft, baseline);
        char row[120];
        std::snprintf(row, sizeof row, "%s{\"baseline\": %d, \"code\": %d, \"pen\": %.4f}",
                      k ? ", " : "", baseline, static_cast<int>(prefix.back()), pens[k]);
        json += row;
    }
    json += "]}\n";
    movie.addAction(out.compile(movie, "stop();"));
    movie.nextFrame();
    out.save(movie, name + ".swf");
    out.writeFile(name + ".pgm", reference.ToPgm());
    out.writeFile(name + ".json", std::vector<uint8_t>(json.begin(), json.end()));
}

}  // namespace

int main(int argc, char** argv) {
    lv::SetApplicationIdentity();
    return lv::player::RunMovieWriter(argc, argv, [](MovieFolder& out) {
        for (const Case& c : kCases)
            WriteCase(out, c);
    });
}
