/*
 * Helpers for the programs that write test movies. MovieFolder owns one output folder: it makes
 * movies, compiles scripts, saves movies and writes side files there, raising an exception on any
 * failure. RunMovieWriter checks the argument, builds the folder and runs the writer callback,
 * turning an exception into a message and exit status 1 and a missing argument into status 2.
 * FilledRectangle and TestPictureJpeg supply a shape and JPEG bytes for the writers.
 */
#include "MovieWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/render/JpegEncoder.h"

namespace lv::player {

namespace fs = std::filesystem;

// Creating first lets the listing work on a new folder; then every entry, files and subfolders
// alike, is removed. Filesystem errors throw and reach RunMovieWriter's handler.
MovieFolder::MovieFolder(std::string path) : path_(std::move(path)) {
    fs::create_directories(path_);
    for (const auto& entry : fs::directory_iterator(path_))
        fs::remove_all(entry.path());
}

// An empty name gives the folder path with a trailing separator.
std::string MovieFolder::path(std::string_view name) const {
    return (fs::path(path_) / std::string(name)).string();
}

swf::Movie MovieFolder::newMovie(double width, double height, swf::Rgba background) const {
    swf::Movie movie(5);
    movie.setRate(15);
    movie.setDimension(width, height);
    movie.setBackground(background);
    return movie;
}

swf::Action MovieFolder::compile(swf::Movie& movie, std::string_view script) const {
    std::optional<swf::Action> action = movie.compile(script);
    if (!action)
        throw std::runtime_error("script does not compile: " + std::string(script));
    return *action;
}

void MovieFolder::save(swf::Movie& movie, std::string_view name) const {
    std::string error;
    // A successful save still fails the program when the library counted any error or even one
    // warning while the movie was built.
    if (!movie.save(path(name), &error)) {
        throw std::runtime_error(std::string(name) + ": save failed: " + error);
    }
    if (movie.errorCount() > 0 || movie.warningCount() > 0) {
        throw std::runtime_error(std::string(name) + ": the SWF library reported " +
                                 std::to_string(movie.errorCount()) + " error(s) and " +
                                 std::to_string(movie.warningCount()) + " warning(s)");
    }
}

void MovieFolder::writeFile(std::string_view name, const std::vector<uint8_t>& bytes) const {
    // Binary mode writes the bytes unchanged; the stream state after the write catches a file that
    // could not be opened or written.
    std::ofstream out(path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path(name));
}

int RunMovieWriter(int argc, char** argv, const std::function<void(MovieFolder&)>& write) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // Exceptions thrown while emptying the folder are caught here too.
    try {
        MovieFolder folder(argv[1]);
        write(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}

std::shared_ptr<swf::Shape> FilledRectangle(double x, double y, double width, double height,
                                            swf::Rgba color) {
    // The path runs right, down, left and up back to (x, y), clockwise on a stage whose y grows
    // downwards, so the right-hand fill is the inside.
    auto shape = std::make_shared<swf::Shape>();
    shape->setRightFill(shape->addSolidFill(color));
    shape->movePenTo(x, y);
    shape->drawLine(width, 0);
    shape->drawLine(0, height);
    shape->drawLine(-width, 0);
    shape->drawLine(0, -height);
    shape->end();
    return shape;
}

std::vector<uint8_t> TestPictureJpeg(int width, int height) {
    // Like a slide: white, a dark title bar, rows of text-like strokes, a soft gradient
    // panel, a red disc and a thin frame line; sharp edges show any shift or scaling.
    // Stored in cairo's xRGB layout: bytes B, G, R, unused.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int r = 255, g = 255, b = 255;
            // The disc is centred at three quarters of the width and three eighths of the height
            // with radius height/8: for 640 × 480, centre (480, 180), radius 60.
            const int dx = x - width * 3 / 4, dy = y - height * 3 / 8;
            // The order of tests sets priority: title bar over disc, disc over panel, panel over
            // strokes. The frame lines below are painted over all of them.
            if (y < height / 6) {
                r = 31, g = 56, b = 100;
            } else if (dx * dx + dy * dy < (height / 8) * (height / 8)) {
                r = 200, g = 30, b = 30;
            } else if (x > width * 5 / 8 && y > height * 5 / 8 && x < width - 20 &&
                       y < height - 20) {
                // At 640 × 480, red falls from 255 to 145 across the panel and blue rises from 200
                // to 239 down it.
                r = 255 - (x - width * 5 / 8) / 2, g = 230, b = 200 + (y - height * 5 / 8) / 4;
            } else if (x >= 40 && x < width / 2 + 60 && y >= height / 4 &&
                       (y - height / 4) % 36 < 18 && (x - 40) % 14 < 9) {
                // Strokes are 18 pixels tall every 36 rows and 9 wide every 14 columns, from x 40
                // to width/2 + 60.
                r = g = b = 20;
            }
            if (x == 5 || y == height - 6)
                r = g = b = 0;
            unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<unsigned char>(b);
            p[1] = static_cast<unsigned char>(g);
            p[2] = static_cast<unsigned char>(r);
            p[3] = 255;
        }
    }
    // Rows are packed, so the stride is four bytes per pixel times the width.
    FramePixels frame{pixels.data(), width, height, width * 4};
    std::vector<unsigned char> jpeg;
    std::string error;
    if (!EncodeJpeg(frame, 75, jpeg, error))
        throw std::runtime_error("JPEG encoding: " + error);
    return std::vector<uint8_t>(jpeg.begin(), jpeg.end());
}

}  // namespace lv::player
