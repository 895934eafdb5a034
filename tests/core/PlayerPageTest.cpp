/*
 * Tests FormatPlayerPage and WritePlayerPage. Each case fills a PlayerPage, renders it to an HTML
 * string and looks for exact fragments in that string. Between cuts out the text between two
 * markers, so a case can compare a single attribute or element body. The cases cover stage size
 * and colour, escaping of outside text in attributes, elements and links, the language attribute
 * and where the transcript goes, the print and brand switches, and the file-protocol notice. The
 * last case writes into a path that cannot exist and expects a report and no leftover file.
 */
#include "core/PlayerPage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ReportCapture.h"
#include "TestEnvironment.h"

namespace lv {
namespace {

// Returns the text after the first `from`, up to the next `to` after it. It returns empty when
// `from` is absent. When `to` is absent, find gives npos, so the count passed to substr is huge
// and the rest of the text is returned.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    size_t begin = text.find(from);
    if (begin == std::string::npos)
        return "";
    begin += from.size();
    return text.substr(begin, text.find(to, begin) - begin);
}

TEST(PlayerPageTest, StageSizeColourTitleAndMovie) {
    PlayerPage page;
    page.movieReference = "deck.swf";
    page.title = "deck";
    page.width = 800;
    page.height = 600;
    // The CSS therefore reads #0080ff: the page writes the integer's bytes from low to high as
    // red, green, blue.
    page.backgroundColor = 0x00FF8000;  // blue 255, green 128, red 0
    const std::string html = FormatPlayerPage(page);
    EXPECT_NE(html.find("#lumivane-player { width: 800px; height: 600px; background: #0080ff; }"),
              std::string::npos);
    EXPECT_EQ(Between(html, "data-movie=\"", "\""), "deck.swf");
    EXPECT_EQ(Between(html, "data-background=\"", "\""), "#0080ff");
    EXPECT_EQ(Between(html, "<title>", "</title>"), "deck");
    EXPECT_EQ(Between(html, "<h1 id=\"lumivane-title\">", "</h1>"), "deck");
    EXPECT_EQ(Between(html, "<html lang=\"", "\""), "en");
    EXPECT_EQ(Between(html, "role=\"region\" aria-label=\"", "\""), "Movie: deck");
    EXPECT_NE(html.find("src = \"ruffle/ruffle.js\""), std::string::npos);
    EXPECT_NE(html.find("splashScreen: false"), std::string::npos);
    EXPECT_NE(html.find("autoplay: \"on\""), std::string::npos);
    EXPECT_NE(html.find("Converted by"), std::string::npos);
    // Without noPrint there is no print rule, and without previous or next pages there is no Prev
    // link.
    EXPECT_EQ(html.find("@media print"), std::string::npos);
    EXPECT_EQ(html.find("Prev</a>"), std::string::npos);
}

TEST(PlayerPageTest, OutsideTextIsEscapedAndNeverReachesTheScript) {
    PlayerPage page;
    page.movieReference = "q3 \"final\" <b>&'#%?.swf";
    page.title = "q3 \"final\" <script>alert(1)</script> & 'co'";
    page.previousPage = "a b.html";
    page.nextPage = "x\"onmouseover=\"y.html";
    const std::string html = FormatPlayerPage(page);
    // The movie reference is percent-encoded: space becomes %20, quote %22, < %3C, & %26, ' %27, #
    // %23, % %25 and ? %3F, while letters, digits and the dot pass unchanged.
    EXPECT_EQ(Between(html, "data-movie=\"", "\""),
              "q3%20%22final%22%20%3Cb%3E%26%27%23%25%3F.swf");
    const std::string escaped =
        "q3 &quot;final&quot; &lt;script&gt;alert(1)&lt;/script&gt; &amp; &#39;co&#39;";
    EXPECT_EQ(Between(html, "<title>", "</title>"), escaped);
    EXPECT_EQ(Between(html, "aria-label=\"Movie: ", "\" data-movie"), escaped);
    // Link targets are percent-encoded as well, so the quote in nextPage cannot close the href and
    // open a new attribute.
    EXPECT_NE(html.find("<a href=\"a%20b.html\">Prev</a> "), std::string::npos);
    EXPECT_NE(html.find("<a href=\"x%22onmouseover%3D%22y.html\">Next</a>"), std::string::npos);
    // One script only, and it is the fixed one: no deck text inside it.
    const std::string script = Between(html, "<script>", "</script>");
    // A second "<script>" searched from one past the first must be missing, so the title's escaped
    // script text never becomes a real tag.
    EXPECT_EQ(html.find("<script>", html.find("<script>") + 1), std::string::npos);
    EXPECT_EQ(script.find("q3"), std::string::npos);
    EXPECT_EQ(script.find("final"), std::string::npos);
}

TEST(PlayerPageTest, LanguageAndTranscriptGoWhereReadersLookForThem) {
    PlayerPage page;
    page.movieReference = "deck.swf";
    page.title = "Vortrag";
    page.language = "de-DE\"><script>";
    page.transcript = "<section class=\"lumivane-slide\">words</section>\n";
    const std::string html = FormatPlayerPage(page);
    // The language runs through the same HTML escaping as the title, so it cannot break out of the
    // lang attribute.
    EXPECT_EQ(Between(html, "<html lang=\"", "\""), "de-DE&quot;&gt;&lt;script&gt;");
    // Below the player, inside the page's main part; the page's own words are English.
    EXPECT_GT(html.find(page.transcript), html.find("id=\"lumivane-player\""));
    EXPECT_LT(html.find(page.transcript), html.find("</main>"));
    // The page's fixed English text is marked lang="en", because the html element may carry
    // another language.
    EXPECT_NE(html.find("<footer><p lang=\"en\">Converted by"), std::string::npos);
    EXPECT_NE(html.find("<noscript><p lang=\"en\">"), std::string::npos);
}

TEST(PlayerPageTest, NoPrintAndNoBrand) {
    PlayerPage page;
    page.movieReference = "deck.swf";
    page.noPrint = true;
    page.noBrand = true;
    const std::string html = FormatPlayerPage(page);
    EXPECT_NE(html.find("@media print { #lumivane-player { display: none !important; } }"),
              std::string::npos);
    EXPECT_EQ(html.find("Converted by"), std::string::npos);
}

TEST(PlayerPageTest, FilePagesExplainInsteadOfStartingThePlayer) {
    PlayerPage page;
    page.movieReference = "deck.swf";
    const std::string html = FormatPlayerPage(page);
    // The notice is in the page from the start but hidden; the script decides whether to show it.
    EXPECT_NE(html.find("<p id=\"lumivane-file-notice\" hidden>" + std::string(kFilePageNotice)),
              std::string::npos);
    const std::string script = Between(html, "<script>", "</script>");
    // The file check comes before Ruffle is loaded.
    ASSERT_NE(script.find("location.protocol === \"file:\""), std::string::npos);
    EXPECT_LT(script.find("location.protocol === \"file:\""), script.find("ruffle/ruffle.js"));
}

TEST(PlayerPageTest, UnwritablePageIsReportedAndLeavesNothing) {
    const std::string dir = test::MakeTempDir("player-page");
    // A regular file where the folder should be makes the first write fail whatever the
    // permissions.
    test::WriteFile(dir + "/file", "x");  // a regular file as the page's folder
    PlayerPage page;
    page.movieReference = "deck.swf";
    test::ReportCapture reports;
    EXPECT_FALSE(WritePlayerPage(page, dir + "/file/deck.html"));
    // The report is fixed wording around the full target path.
    EXPECT_EQ(reports.texts(), std::vector<std::string>{"Exception when output html file " + dir +
                                                        "/file/deck.html!"});
    ASSERT_TRUE(WritePlayerPage(page, dir + "/deck.html"));
    EXPECT_EQ(test::ReadFile(dir + "/deck.html"), FormatPlayerPage(page));
    // Exactly two entries, the blocking file and deck.html: neither write left a stray or
    // temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
}

}  // namespace
}  // namespace lv
