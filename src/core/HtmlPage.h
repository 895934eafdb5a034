#pragma once

#include <string>

namespace lv {

// The page that embeds one converted movie at the frame size.
struct HtmlPage {
    std::string movieReference;  // the movie, relative to the page or a full path
    int width = 640;
    int height = 480;
    bool noBrand = false;      // leaves out the "Converted by Lumivane" line
    bool noPrint = false;      // a print style sheet leaves the movie out of printing
    std::string previousPage;  // optional links between the pages of a split deck
    std::string nextPage;
};

// The page's bytes: CRLF line ends, the movie reference and link targets
// percent-encoded as URL paths and HTML-escaped.
std::string FormatHtmlPage(const HtmlPage& page);

// Writes the page to `pagePath` (through a temporary file, so an existing page is
// replaced whole or not at all). On failure reports
// "Exception when output html file PATH!" and returns false.
bool WriteHtmlPage(const HtmlPage& page, const std::string& pagePath);

}  // namespace lv
