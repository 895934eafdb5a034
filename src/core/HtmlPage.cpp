/*
 * Builds the embed page for one converted movie as text, then writes it through
 * WriteFileAtomically. FormatHtmlPage assembles the head, the optional Prev/Next links, an OBJECT
 * with a nested EMBED, an optional brand line and the closing tags. The OBJECT and the EMBED point
 * at the same encoded movie reference and frame size. WriteHtmlPage adds only the error report.
 */
#include "core/HtmlPage.h"

#include "core/AtomicFile.h"
#include "core/HtmlText.h"
#include "core/WebAddresses.h"
#include "platform/Report.h"

namespace lv {
namespace {

// The movie's file name without folder and extension, for the page title.
std::string MovieBaseName(const std::string& reference) {
    // Both separator kinds are searched, so "C:\decks\talk.swf" and "out/talk.swf" both give
    // "talk.swf" before the extension is cut.
    size_t slash = reference.find_last_of("/\\");
    std::string name = slash == std::string::npos ? reference : reference.substr(slash + 1);
    size_t dot = name.rfind('.');
    // A dot at position 0 keeps the whole name, so ".swf" stays ".swf" rather than becoming empty;
    // "talk.v2.swf" gives "talk.v2".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// After encoding, only unreserved bytes, "/" and %XX are left, so no quote can end the attribute;
// e.g. "my deck#1.swf" becomes "my%20deck%231.swf".
std::string Attribute(const std::string& urlPath) {
    return EscapeHtml(PercentEncodeUrlPath(urlPath));
}

}  // namespace

std::string FormatHtmlPage(const HtmlPage& page) {
    // Computed once so that PARAM and EMBED always name the same movie.
    const std::string movie = Attribute(page.movieReference);
    const std::string width = std::to_string(page.width);
    const std::string height = std::to_string(page.height);
    std::string html;
    html += "<HTML>\r\n<HEAD>\r\n";
    html += "<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n";
    html += "<TITLE>" + EscapeHtml(MovieBaseName(page.movieReference)) + "</TITLE>\r\n";
    if (page.noPrint)
        html += "<STYLE media=\"print\">OBJECT, EMBED { display: none; }</STYLE>\r\n";
    html += "</HEAD>\r\n<BODY>\r\n";
    if (!page.previousPage.empty())
        html += "<a href=\"" + Attribute(page.previousPage) + "\">Prev</a> ";
    if (!page.nextPage.empty())
        html += "<a href=\"" + Attribute(page.nextPage) + "\">Next</a>";
    // The break is written only after a link, so a single page has no empty paragraph above the
    // player.
    if (!page.previousPage.empty() || !page.nextPage.empty())
        html += "<p>\r\n";

    html += "<OBJECT classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\"\r\n";
    html += "codebase=\"" + std::string(kPlayerCabinetUrl) + "\"\r\n";
    html +=
        "WIDTH=\"" + width + "\" HEIGHT=\"" + height + "\" ID=\"Shockwaveflash1\" VIEWASTEXT>\r\n";
    html += "<PARAM NAME=movie VALUE=\"" + movie + "\">\r\n";
    html += "<PARAM NAME=quality VALUE=best>\r\n";
    html += "<EMBED src=\"" + movie + "\" quality=best WIDTH=\"" + width + "\" HEIGHT=\"" + height +
            "\"\r\n";
    html += "TYPE=\"application/x-shockwave-flash\" PLUGINSPAGE=\"" +
            std::string(kPlayerDownloadUrl) + "\"></EMBED>\r\n";
    html += "</OBJECT>\r\n";

    // noBrand drops the whole paragraph, link included.
    if (!page.noBrand)
        html +=
            "<P>Converted by <A HREF=\"" + std::string(kProductPageUrl) + "\">Lumivane</A></P>\r\n";
    html += "</BODY>\r\n</HTML>\r\n";
    return html;
}

bool WriteHtmlPage(const HtmlPage& page, const std::string& pagePath) {
    if (WriteFileAtomically(pagePath, FormatHtmlPage(page)))
        return true;
    ReportError("Exception when output html file " + pagePath + "!");
    return false;
}

}  // namespace lv
