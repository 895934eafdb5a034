/*
 * Accepts only a non-empty label of printable ASCII, then appends it NUL-terminated as a
 * FrameLabel tag to the movie's stream.
 */
#include "swf/FrameLabel.h"

#include <vector>

#include "swf/Tags.h"

namespace lv::swf {

bool AddFrameLabel(Movie& movie, std::string_view label) {
    if (label.empty())
        return false;
    for (char c : label) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    std::vector<uint8_t> body(label.begin(), label.end());
    body.push_back(0);
    movie.addTag(Tag::FrameLabel, std::move(body));
    return true;
}

}  // namespace lv::swf
