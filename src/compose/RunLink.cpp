#include "compose/RunLink.h"

#include "compose/LinkAddress.h"

namespace lv {

namespace {

constexpr int kHyperlinkAction = 7;  // ppActionHyperlink
constexpr int kClickAreaOrder = 15000;

std::string WithoutFragment(const std::string& address) {
    return address.substr(0, address.find('#'));
}

// The index of the slide's link for `address` (without its fragment): of a URL field
// (a display text) or of a click action (none). links.size() when there is none.
size_t IndexOfLink(const std::vector<LinkTarget>& links, const std::string& address, bool field) {
    for (size_t j = 0; j < links.size(); ++j) {
        if (links[j].address == address && links[j].displayText.empty() != field)
            return j;
    }
    return links.size();
}

}  // namespace

std::optional<RunLink> LinkOfRun(const TextRunInfo& run, const ShapeInfo& shape,
                                 const std::vector<LinkTarget>& links, std::string& refused) {
    std::string address;
    bool field = !run.link.empty();
    if (field) {
        address = run.link;
    } else if (!shape.ActionSettings.empty() &&
               shape.ActionSettings[0].Action == kHyperlinkAction) {
        const ActionInfo& click = shape.ActionSettings[0];
        address = click.address;
        if (!click.address.empty() && !click.subAddress.empty())
            address += "#" + click.subAddress;
    }
    const std::string page = WithoutFragment(address);
    // Nothing to open, or a slide or bookmark of the deck itself.
    if (page.empty())
        return std::nullopt;
    std::optional<std::string> movieAddress = MovieLinkAddress(address);
    if (!movieAddress) {
        refused = address;
        return std::nullopt;
    }
    RunLink link;
    link.address = *movieAddress;
    size_t j = IndexOfLink(links, page, field);
    link.order = kClickAreaOrder + static_cast<int>(j);
    return link;
}

}  // namespace lv
