#pragma once

#include <cstdint>
#include <string>

namespace lv {

// The page that plays one converted movie in today's browsers through the copy of the
// Ruffle player in the "ruffle/" folder beside it.
struct PlayerPage {
    std::string movieReference;  // the movie, relative to the page
    std::string title;           // the deck's title, shown above the player and as the title
    int width = 640;             // the stage, at the movie's size
    int height = 480;
    uint32_t backgroundColor = 0;  // the movie's background, 0x00BBGGRR
    bool noBrand = false;          // leaves out the "Converted by Lumivane" line
    bool noPrint = false;          // the player is left out when the page is printed
    std::string previousPage;      // optional links between the pages of a split deck
    std::string nextPage;
    std::string language = "en";  // BCP 47 tag of the page's language
    // Below the movie: the deck's text as an HTML fragment already escaped
    // (SlideTranscriptHtml); empty for none.
    std::string transcript;
};

// The folder, relative to the page, that holds the Ruffle copy.
inline constexpr const char kRuffleFolderName[] = "ruffle";

// The line a page opened as a local file shows instead of a player that cannot start
// there (browsers do not run Ruffle from file:// pages). The page's script completes it
// with the folder the page lies in.
inline constexpr const char kFilePageNotice[] =
    "Browsers do not run the Ruffle player in a page opened as a file, so the movie cannot "
    "play here. View this page from a web server instead: copy the folder to one, or run";

// The page's bytes (UTF-8, HTML5, in `language`): the title as its heading, the player
// (a region labelled "Movie: TITLE"), then the transcript. The movie reference and link
// targets are percent-encoded as URL paths and HTML-escaped; the title and the language
// are HTML-escaped; nothing of them reaches the page's script other than as an attribute
// the script reads.
std::string FormatPlayerPage(const PlayerPage& page);

// Writes the page to `pagePath` through a temporary file. On failure reports
// "Exception when output html file PATH!" and returns false.
bool WritePlayerPage(const PlayerPage& page, const std::string& pagePath);

}  // namespace lv
