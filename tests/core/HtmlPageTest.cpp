/*
 * Tests HtmlPage handling: FormatHtmlPage builds the page text from an HtmlPage's fields, and
 * WriteHtmlPage writes that text to disk or reports a failure. The first test pins every byte,
 * including the CRLF line ends. The other tests check single features by searching the output: the
 * brand line, prev/next links and the escaping of odd names. Write failures are observed through
 * ReportCapture, and the tests also check that the file system is left with no stray files.
 */
#include "core/HtmlPage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QUrl>
#include <filesystem>

#include "ReportCapture.h"
#include "TestEnvironment.h"
#include "core/HtmlText.h"

namespace lv {
namespace {

// The title is the movie name without its extension. The width and height appear in both the
// OBJECT and the EMBED tag.
TEST(HtmlPageTest, DeckPageBytesAreExact) {
    HtmlPage page;
    page.movieReference = "deck.swf";
    page.width = 640;
    page.height = 480;
    const std::string expected =
        "<HTML>\r\n<HEAD>\r\n"
        "<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
        "<TITLE>deck</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
        "<OBJECT classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\"\r\n"
        "codebase=\"http://download.macromedia.com/pub/shockwave/cabs/flash/"
        "swflash.cab#version=6,0,0,0\"\r\n"
        "WIDTH=\"640\" HEIGHT=\"480\" ID=\"Shockwaveflash1\" VIEWASTEXT>\r\n"
        "<PARAM NAME=movie VALUE=\"deck.swf\">\r\n"
        "<PARAM NAME=quality VALUE=best>\r\n"
        "<EMBED src=\"deck.swf\" quality=best WIDTH=\"640\" HEIGHT=\"480\"\r\n"
        "TYPE=\"application/x-shockwave-flash\" "
        "PLUGINSPAGE=\"http://www.macromedia.com/go/getflashplayer\"></EMBED>\r\n"
        "</OBJECT>\r\n"
        "<P>Converted by <A HREF=\"https://lumivane.corvanti.com/\">Lumivane</A></P>\r\n"
        "</BODY>\r\n</HTML>\r\n";
    EXPECT_EQ(FormatHtmlPage(page), expected);

    std::string dir = test::MakeTempDir("html");
    ASSERT_TRUE(WriteHtmlPage(page, dir + "/deck.htm"));
    EXPECT_EQ(test::ReadFile(dir + "/deck.htm"), expected);
    // Only the page is left: the temporary file it went through is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST(HtmlPageTest, NoBrandLeavesOutTheProductLine) {
    HtmlPage page;
    page.movieReference = "deck.swf";
    page.noBrand = true;
    std::string html = FormatHtmlPage(page);
    EXPECT_EQ(html.find("Converted by"), std::string::npos);
    EXPECT_NE(html.find("</OBJECT>\r\n</BODY>\r\n</HTML>\r\n"), std::string::npos);
}

TEST(HtmlPageTest, LinksFollowTheHead) {
    struct Case {
        std::string previous, next, expected;
    };
    // Links sit between <BODY> and <OBJECT>: Prev and a space, then Next, then <p>. Prev keeps its
    // trailing space even with no Next, and with neither link nothing is inserted.
    const Case cases[] = {
        {"", "", "<BODY>\r\n<OBJECT"},
        {"", "d_0002.htm", "<BODY>\r\n<a href=\"d_0002.htm\">Next</a><p>\r\n<OBJECT"},
        {"d.htm", "d_0003.htm",
         "<BODY>\r\n<a href=\"d.htm\">Prev</a> <a href=\"d_0003.htm\">Next</a><p>\r\n<OBJECT"},
        {"d_0002.htm", "", "<BODY>\r\n<a href=\"d_0002.htm\">Prev</a> <p>\r\n<OBJECT"},
    };
    for (const Case& c : cases) {
        HtmlPage page;
        page.movieReference = "d.swf";
        page.previousPage = c.previous;
        page.nextPage = c.next;
        EXPECT_NE(FormatHtmlPage(page).find(c.expected), std::string::npos) << c.expected;
    }
}

// The value of `attribute="..."` in `html`, HTML entities undone.
std::string AttributeValue(const std::string& html, const std::string& attribute) {
    // Only the first match is taken, so each attribute checked must first appear where the caller
    // means it. &amp; is decoded last so that a decoded & cannot join the text after it into
    // another entity.
    size_t start = html.find(attribute + "=\"");
    if (start == std::string::npos)
        return "";
    start += attribute.size() + 2;
    std::string value = html.substr(start, html.find('"', start) - start);
    const std::pair<const char*, const char*> entities[] = {
        {"&quot;", "\""}, {"&#39;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (auto [entity, plain] : entities) {
        for (size_t at; (at = value.find(entity)) != std::string::npos;)
            value.replace(at, std::string(entity).size(), plain);
    }
    return value;
}

// Each name serves as both the movie and the previous page, so VALUE, src and href all carry it.
// The decoded value must contain no quote, angle bracket, space, # or ?. Resolved with QUrl in
// strict mode against a page in the temp folder, it must name the exact file, which shows that
// percent-encoding round-trips reserved characters and UTF-8.
TEST(HtmlPageTest, OddMovieNamesResolveToTheMovieFile) {
    const std::string names[] = {"my deck.swf",
                                 "deck#2.swf",
                                 "100% sure.swf",
                                 "Q&A.swf",
                                 "say \"hi\" it's.swf",
                                 "Präsentation ÆØÅ 日本.swf",
                                 "<b>.swf",
                                 "a?b.swf"};
    std::string dir = test::MakeTempDir("odd");
    for (const std::string& name : names) {
        HtmlPage page;
        page.movieReference = name;
        page.previousPage = name;
        std::string html = FormatHtmlPage(page);
        // Nothing of the name can end the attribute or start markup.
        for (const char* attr : {"VALUE", "src", "href"}) {
            std::string value = AttributeValue(html, attr);
            EXPECT_EQ(value.find_first_of("\"<> #?"), std::string::npos) << value;
            QUrl resolved = QUrl::fromLocalFile(QString::fromStdString(dir + "/page.htm"))
                                .resolved(QUrl(QString::fromStdString(value), QUrl::StrictMode));
            EXPECT_EQ(resolved.toLocalFile().toStdString(), dir + "/" + name) << attr;
        }
    }
}

TEST(HtmlPageTest, PlainNamesAreNotEncoded) {
    // Letters, digits, /, _, -, . and ~ pass through unchanged. A space becomes %20 and % becomes
    // %25. Each UTF-8 byte is encoded on its own, so the two bytes C3 A4 give %C3%A4.
    EXPECT_EQ(PercentEncodeUrlPath("deck.swf"), "deck.swf");
    EXPECT_EQ(PercentEncodeUrlPath("/home/me/out/Q3_final-v2~.swf"),
              "/home/me/out/Q3_final-v2~.swf");
    EXPECT_EQ(PercentEncodeUrlPath("a b%c"), "a%20b%25c");
    EXPECT_EQ(PercentEncodeUrlPath("\xC3\xA4"), "%C3%A4");
}

TEST(HtmlPageTest, UnwritablePageReportsItsPath) {
    std::string dir = test::MakeTempDir("unwritable");
    // A regular file where the folder should be: no one, root included, can create
    // a file inside it.
    test::WriteFile(dir + "/notafolder", "x");
    std::string pagePath = dir + "/notafolder/deck.htm";
    test::ReportCapture capture;
    HtmlPage page;
    page.movieReference = "deck.swf";
    EXPECT_FALSE(WriteHtmlPage(page, pagePath));
    ASSERT_EQ(capture.texts().size(), 1u);
    EXPECT_EQ(capture.texts()[0], "Exception when output html file " + pagePath + "!");
    EXPECT_EQ(capture.entries()[0].kind, ReportKind::Error);
}

// Also as root, which passes every access check: the mode bits say read-only.
TEST(HtmlPageTest, ReadOnlyPageIsNotReplaced) {
    std::string dir = test::MakeTempDir("readonly");
    std::string pagePath = dir + "/deck.htm";
    test::WriteFile(pagePath, "old");
    ::chmod(pagePath.c_str(), 0444);
    test::ReportCapture capture;
    HtmlPage page;
    page.movieReference = "deck.swf";
    EXPECT_FALSE(WriteHtmlPage(page, pagePath));
    // The old content survives. The checks below show that the mode stays 0444 and that no
    // temporary file is left beside the page.
    EXPECT_EQ(test::ReadFile(pagePath), "old");
    ASSERT_EQ(capture.texts().size(), 1u);
    EXPECT_EQ(capture.texts()[0], "Exception when output html file " + pagePath + "!");
    struct stat st;
    ASSERT_EQ(::stat(pagePath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"deck.htm"});
}

}  // namespace
}  // namespace lv
