#include "core/PlayerPage.h"

#include <cstdio>

#include "core/AtomicFile.h"
#include "core/HtmlText.h"
#include "core/WebAddresses.h"
#include "platform/Report.h"

namespace lv {
namespace {

// Percent-encoding leaves no quote or angle bracket, so the value cannot end its attribute.
std::string Attribute(const std::string& urlPath) {
    return EscapeHtml(PercentEncodeUrlPath(urlPath));
}

// COLORREF 0x00BBGGRR as CSS "#rrggbb".
std::string CssColour(uint32_t colorRef) {
    // "#", six digits and the NUL fill the buffer exactly, and the masks drop the top byte. For
    // example, 0x00FF8000 gives "#0080ff", with red taken from the low byte.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colorRef & 0xFF, (colorRef >> 8) & 0xFF,
                  (colorRef >> 16) & 0xFF);
    return text;
}

// The script is fixed text: what varies (the movie, the colour) comes from attributes
// of the player's holder, so no outside text is ever quoted into JavaScript.
constexpr const char kScript[] = R"(<script>
(function () {
  var holder = document.getElementById("lumivane-player");
  if (location.protocol === "file:") {
    // Browsers refuse to start Ruffle from a file:// page: say how to view it instead.
    var folder = decodeURIComponent(location.pathname.replace(/\/[^\/]*$/, "")) || "/";
    var quoted = "'" + folder.replace(/'/g, "'\\''") + "'";
    var notice = document.getElementById("lumivane-file-notice");
    notice.querySelector("code").textContent =
      "lumivane-convert --preview --output-dir " + quoted;
    notice.hidden = false;
    holder.hidden = true;
    return;
  }
  window.RufflePlayer = window.RufflePlayer || {};
  window.RufflePlayer.config = {
    publicPath: new URL("ruffle/", location.href).href,
    autoplay: "on",
    splashScreen: false,
    unmuteOverlay: "hidden",
    letterbox: "off",
    polyfills: false,
    warnOnUnsupportedContent: false,
    backgroundColor: holder.getAttribute("data-background")
  };
  var script = document.createElement("script");
  script.src = "ruffle/ruffle.js";
  script.onload = function () {
    var player = window.RufflePlayer.newest().createPlayer();
    holder.appendChild(player);
    (player.ruffle ? player.ruffle() : player).load(holder.getAttribute("data-movie"));
  };
  document.head.appendChild(script);
})();
</script>
)";

}  // namespace

std::string FormatPlayerPage(const PlayerPage& page) {
    const std::string width = std::to_string(page.width);
    const std::string height = std::to_string(page.height);
    const std::string colour = CssColour(page.backgroundColor);
    // Escaped once and reused in the title, the heading and the player's label.
    const std::string title = EscapeHtml(page.title);
    std::string html;
    // rfind(prefix, 0) == 0 tests for a prefix, so "en-GB" counts as English while "eng" and "fr"
    // do not. Those pages get lang="en" on the built-in English text.
    const bool english = page.language == "en" || page.language.rfind("en-", 0) == 0;
    // The page's own words are English: marked so on a page in another language.
    const std::string en = english ? "" : " lang=\"en\"";
    // The tag is escaped but not checked against BCP 47.
    html += "<!DOCTYPE html>\n<html lang=\"" + EscapeHtml(page.language) +
            "\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    html += "<title>" + title + "</title>\n";
    html += "<style>\n";
    html += "#lumivane-player { width: " + width + "px; height: " + height +
            "px; background: " + colour + "; }\n";
    html += "#lumivane-player > * { display: block; width: 100%; height: 100%; }\n";
    if (page.noPrint)
        html += "@media print { #lumivane-player { display: none !important; } }\n";
    html += "</style>\n</head>\n<body>\n<main>\n";
    html += "<h1 id=\"lumivane-title\">" + title + "</h1>\n";
    // The nav is left out when neither link is set.
    if (!page.previousPage.empty() || !page.nextPage.empty()) {
        html += "<nav" + en + " aria-label=\"Slides\">";
        if (!page.previousPage.empty())
            html += "<a href=\"" + Attribute(page.previousPage) + "\">Prev</a> ";
        if (!page.nextPage.empty())
            html += "<a href=\"" + Attribute(page.nextPage) + "\">Next</a>";
        html += "</nav>\n";
    }
    // The script reads data-movie and data-background, so these attributes must keep these names.
    html += "<div id=\"lumivane-player\" role=\"region\" aria-label=\"Movie: " + title +
            "\" data-movie=\"" + Attribute(page.movieReference) + "\" data-background=\"" + colour +
            "\"></div>\n";
    // kFilePageNotice ends with "or run". The script writes the command into the empty code
    // element, and the sentence then ends with the period.
    html += "<p id=\"lumivane-file-notice\"" + en + " hidden>" + std::string(kFilePageNotice) +
            " <code></code>.</p>\n";
    html += "<noscript><p" + en +
            ">This page plays its movie with JavaScript, which is turned off."
            "</p></noscript>\n";
    // Inserted as given, so the caller must pass already-escaped HTML.
    html += page.transcript;
    html += "</main>\n";
    if (!page.noBrand)
        html += "<footer><p" + en + ">Converted by <a href=\"" + std::string(kProductPageUrl) +
                "\">Lumivane</a></p></footer>\n";
    // The script comes after the holder and the notice, so getElementById finds both when it runs.
    html += kScript;
    html += "</body>\n</html>\n";
    return html;
}

bool WritePlayerPage(const PlayerPage& page, const std::string& pagePath) {
    // The whole page is formatted before anything is written. On failure, the path is reported and
    // false is returned.
    if (WriteFileAtomically(pagePath, FormatPlayerPage(page)))
        return true;
    ReportError("Exception when output html file " + pagePath + "!");
    return false;
}

}  // namespace lv
