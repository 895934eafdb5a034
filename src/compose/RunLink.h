#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/ShapeInfo.h"
#include "compose/records/LinkTarget.h"

namespace lv {

// How a run of text opens a link.
struct RunLink {
    std::string address;  // what a click opens (MovieLinkAddress of the deck's address)
    int order = 0;        // 15000 + the link's index in the slide's links
    // A URL field's run is drawn as a link: in the link's colour and underlined. The
    // runs of a shape that opens a link when clicked keep their own look.
    bool marked = false;
    int color = 0;  // 0x00BBGGRR, for a marked run
};

// The link a run opens: the URL field it belongs to (run.link), else its shape's click
// action when that opens an address; a run is never linked by what its text says. The
// slide's links give the link's colour and the click area's order (a link not among them,
// as on a master, gets the run's own colour and the order after the last). Nothing for a
// link to a place inside the deck, and nothing for an address the movie must not open:
// then `refused` receives the deck's address.
std::optional<RunLink> LinkOfRun(const TextRunInfo& run, const ShapeInfo& shape,
                                 const std::vector<LinkTarget>& links, std::string& refused);

}  // namespace lv
