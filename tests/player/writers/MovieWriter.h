#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "swf/Action.h"
#include "swf/Color.h"
#include "swf/Movie.h"
#include "swf/Shape.h"

// Support for the programs that write the player tests' movies. Such a program's main is
//   int main(int argc, char** argv) {
//       return lv::player::RunMovieWriter(argc, argv, [](lv::player::MovieFolder& out) {
//           lv::swf::Movie movie = out.newMovie(200, 100, {255, 255, 255});
//           ...
//           out.save(movie, "name.swf");
//       });
//   }
// Any warning or error of the SWF library, a script that does not compile, or a failed
// save makes the program exit non-zero with the reason, so the test that plays the
// movies never runs on a half-written set.
namespace lv::player {

class MovieFolder {
public:
    explicit MovieFolder(std::string path);

    std::string path(std::string_view name) const;

    // A movie with frame rate 15, the stage size and the background colour given.
    swf::Movie newMovie(double width, double height, swf::Rgba background) const;
    // Compiles a script for `movie`; a script that does not compile is a failure.
    swf::Action compile(swf::Movie& movie, std::string_view script) const;
    // Saves `movie` as `name` in the folder; a failure or any message of the library
    // while building it is a failure of the program.
    void save(swf::Movie& movie, std::string_view name) const;
    // Writes a side file for the test (a picture, expected texts).
    void writeFile(std::string_view name, const std::vector<uint8_t>& bytes) const;

private:
    std::string path_;
};

// Runs `write` on the folder named by argv[1] (created, and emptied of earlier movies).
// Returns the program's exit status.
int RunMovieWriter(int argc, char** argv, const std::function<void(MovieFolder&)>& write);

// A shape filling the rectangle (x, y, width, height) with one colour, drawn clockwise.
std::shared_ptr<swf::Shape> FilledRectangle(double x, double y, double width, double height,
                                            swf::Rgba color);

// A slide-like test picture of width × height pixels (flat areas, sharp edges, thin
// lines, a gradient), JPEG-encoded as slide images are (libjpeg-turbo, quality 75).
std::vector<uint8_t> TestPictureJpeg(int width, int height);

}  // namespace lv::player
