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
};

// The link a run opens: the URL field it belongs to (run.link), else its shape's click
// action when that opens an address; a run is never linked by what its text says. The
// slide's links give the click area's order (a link not among them, as on a master, gets
// the order after the last). The run keeps its own look: the office draws a link's text
// in the run's own colour and underline, whatever the colour scheme's link colour. Nothing for a
// link to a place inside the deck, and nothing for an address the movie must not open:
// then `refused` receives the deck's address.
std::optional<RunLink> LinkOfRun(const TextRunInfo& run, const ShapeInfo& shape,
                                 const std::vector<LinkTarget>& links, std::string& refused);

}  // namespace lv
