/*
 * Checks the HTML transcript of one slide and the deck's language by building small slide models
 * by hand and searching the output for expected fragments. RunOf, Paragraph and Item make runs and
 * paragraphs, TextShape and Placeholder wrap them in shapes, and Visible renders with the Visible
 * style. Each test pushes shapes into a SlideInfo, renders it, then checks that pieces appear,
 * appear in a given order, or are absent. The language tests also vary the page language to see
 * which text gets lang and dir marks.
 */
#include "core/TranscriptHtml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "office/ObjectModelValues.h"

namespace lv {
namespace {

// A run in language 1033 at indent level 1; a non-empty link makes it a hyperlink, which the link
// test runs through the address rule.
TextRunInfo RunOf(const std::string& text, int language = 1033, const std::string& link = "") {
    TextRunInfo run;
    run.Text = text;
    run.LanguageID = language;
    run.IndentLevel = 1;
    run.link = link;
    return run;
}

ParagraphInfo Paragraph(std::vector<TextRunInfo> runs) {
    ParagraphInfo paragraph;
    paragraph.runs = std::move(runs);
    return paragraph;
}

// A list paragraph: the level goes on its single run's IndentLevel, Visible -1 shows the bullet,
// and the type picks the list kind; the tests expect type 1 to give <ul> and type 2 to give <ol>.
ParagraphInfo Item(const std::string& text, int level, int type = 1) {
    ParagraphInfo paragraph = Paragraph({RunOf(text)});
    paragraph.runs[0].IndentLevel = level;
    paragraph.ParagraphFormat.Bullet.Visible = -1;
    paragraph.ParagraphFormat.Bullet.Type = type;
    paragraph.ParagraphFormat.Bullet.Style = 3;  // ppBulletArabicPeriod: 1. 2. 3.
    return paragraph;
}

// A shape whose frame reports text (-1 for both flags) and holds the given paragraphs; the type
// defaults to a text box, and Placeholder overrides it.
ShapeInfo TextShape(std::vector<ParagraphInfo> paragraphs, int type = office::msoTextBox) {
    ShapeInfo shape;
    shape.Type = type;
    shape.HasTextFrame = -1;
    shape.TextFrame.HasText = -1;
    shape.TextFrame.paragraphs = std::move(paragraphs);
    return shape;
}

// A one-run placeholder whose placeholderType sets its role: the tests expect the title to become
// the heading, a body on a notes page to become notes, and footer and slide-number placeholders to
// be dropped.
ShapeInfo Placeholder(int kind, const std::string& text) {
    ShapeInfo shape = TextShape({Paragraph({RunOf(text)})}, office::msoPlaceholder);
    shape.placeholderType = kind;
    return shape;
}

// Renders with the Visible style as slide 1 on a page in language 1033 unless told otherwise.
std::string Visible(const SlideInfo& slide, int number = 1, int32_t language = 1033) {
    return SlideTranscriptHtml(slide, number, TranscriptStyle::Visible, language);
}

TEST(TranscriptHtmlTest, TheTitleLeadsAndTheShapesFollowInStackingOrder) {
    SlideInfo slide;
    // Pushed before the title, yet the title must still come first, as the heading.
    slide.Shapes.push_back(TextShape({Paragraph({RunOf("behind")})}));
    slide.Shapes.push_back(Placeholder(office::ppPlaceholderTitle, "The title"));
    ShapeInfo group;
    group.Type = office::msoGroup;
    group.children = {TextShape({Paragraph({RunOf("member one")})}),
                      TextShape({Paragraph({RunOf("member two")})})};
    slide.Shapes.push_back(group);
    ShapeInfo table;
    table.Type = office::msoTable;
    table.HasTable = -1;
    table.tableRows = 2;
    table.tableColumns = 2;
    for (const char* text : {"a1", "b1", "a2", "b2"})
        table.cells.push_back(TextShape({Paragraph({RunOf(text)})}));
    slide.Shapes.push_back(table);
    slide.Shapes.push_back(Placeholder(office::ppPlaceholderFooter, "footer words"));
    slide.Shapes.push_back(Placeholder(office::ppPlaceholderSlideNumber, "7"));
    ShapeInfo hidden = TextShape({Paragraph({RunOf("hidden words")})});
    hidden.Visible = 0;
    slide.Shapes.push_back(hidden);
    SlideInfo notes;
    notes.Shapes.push_back(Placeholder(office::ppPlaceholderBody, "say this"));
    slide.notesPages.push_back(notes);

    const std::string html = Visible(slide, 3);
    EXPECT_NE(html.find("<h2>Slide 3: The title</h2>"), std::string::npos) << html;
    // Fragments in output order: the heading, the shape behind the title, the group's members in
    // turn, the table cells row by row with a row break between b1 and a2, then the notes after
    // their own heading.
    std::vector<std::string> order = {
        "<h2>",           "behind",  "member one",           "member two",
        "<td><p>a1",      "b1",      "</tr>\n<tr><td><p>a2", "b2",
        "<h3>Notes</h3>", "say this"};
    // Each fragment is searched from the end of the previous match, so a fragment found only
    // earlier in the page fails the order check.
    size_t at = 0;
    for (const std::string& part : order) {
        const size_t found = html.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << " after " << at << " in " << html;
        at = found + part.size();
    }
    // The title is the heading only; the frame's fields and hidden shapes are left out.
    EXPECT_EQ(html.find("The title", html.find("</h2>")), std::string::npos);
    // The slide number is searched as '>7<', element text, so a 7 inside other markup would not
    // count.
    for (const char* absent : {"footer words", ">7<", "hidden words"})
        EXPECT_EQ(html.find(absent), std::string::npos) << absent;
}

TEST(TranscriptHtmlTest, ASlideWithoutTitleIsNumberedOnly) {
    SlideInfo slide;
    // A title of only spaces counts as no title, so the heading carries the number alone.
    slide.Shapes.push_back(Placeholder(office::ppPlaceholderTitle, "  "));
    EXPECT_NE(Visible(slide, 5).find("<h2>Slide 5</h2>"), std::string::npos);
}

TEST(TranscriptHtmlTest, ListsNestByLevelAndNumberedListsAreOrdered) {
    SlideInfo slide;
    slide.Shapes.push_back(
        TextShape({Paragraph({RunOf("before")}), Item("one", 1), Item("one.a", 2), Item("two", 1),
                   Paragraph({RunOf("after")})}));
    slide.Shapes.push_back(TextShape({Item("first", 1, 2), Item("second", 1, 2)}));
    const std::string html = Visible(slide);
    // 'one.a', at level 2, opens a nested list inside the 'one' item, which closes only after that
    // list ends; 'two' returns to the outer list, and plain paragraphs close the list around them.
    EXPECT_NE(html.find("<p>before</p>\n<ul>\n<li>one<ul>\n<li>one.a</li>\n</ul>\n</li>\n"
                        "<li>two</li>\n</ul>\n<p>after</p>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<ol>\n<li>first</li>\n<li>second</li>\n</ol>"), std::string::npos) << html;
    // Lettered lists keep their letters, and a list that starts later its start.
    ParagraphInfo lettered = Item("c", 1, 2);
    lettered.ParagraphFormat.Bullet.Style = 0;  // ppBulletAlphaLCPeriod
    lettered.ParagraphFormat.Bullet.StartValue = 3;
    // Replaces every shape so the check sees the lettered list alone.
    slide.Shapes = {TextShape({lettered})};
    EXPECT_NE(Visible(slide).find("<ol type=\"a\" start=\"3\">\n<li>c</li>\n</ol>"),
              std::string::npos)
        << Visible(slide);
}

TEST(TranscriptHtmlTest, PicturesSayTheirDescriptionElseTheirTitleNeverTheirName) {
    struct Case {
        const char* description;
        const char* title;
        const char* expected;  // nullptr: nothing written
    };
    // The description wins over the title; with both empty no picture paragraph is written, and
    // the shape's Name is never a fallback.
    const Case cases[] = {
        {"A red square", "Red", "<p class=\"lumivane-picture\">A red square</p>"},
        {"", "A blue square", "<p class=\"lumivane-picture\">A blue square</p>"},
        {"", "", nullptr},
    };
    for (const Case& c : cases) {
        SlideInfo slide;
        ShapeInfo picture;
        picture.Type = office::msoPicture;
        picture.Name = "Picture 3";
        picture.AlternativeText = c.description;
        picture.Title = c.title;
        slide.Shapes.push_back(picture);
        const std::string html = Visible(slide);
        // 'Picture 3' is the shape's name and must not appear in any case.
        EXPECT_EQ(html.find("Picture 3"), std::string::npos) << html;
        if (c.expected)
            EXPECT_NE(html.find(c.expected), std::string::npos) << html;
        else
            EXPECT_EQ(html.find("lumivane-picture"), std::string::npos) << html;
    }
}

TEST(TranscriptHtmlTest, LinksFollowTheMoviesAddressRule) {
    struct Case {
        const char* address;
        const char* expected;  // the href, or nullptr for plain text
    };
    // Web, mail and relative addresses keep their href with & and " escaped; script, file and data
    // schemes, also with odd case, a leading space or a tab inside, and in-deck '#' places render
    // as plain text.
    const Case cases[] = {
        {"https://example.com/a?b=1&c=2", "https://example.com/a?b=1&amp;c=2"},
        {"mailto:team@example.com", "mailto:team@example.com"},
        {"other.html", "other.html"},
        {"javascript:alert(1)", nullptr},
        {" JavaScript:alert(1)", nullptr},
        {"java\tscript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        {"data:text/html,<script>alert(1)</script>", nullptr},
        {"#Slide 2", nullptr},  // a place inside the deck
        {"https://example.com/\"onmouseover=\"alert(1)",
         "https://example.com/&quot;onmouseover=&quot;alert(1)"},
    };
    for (const Case& c : cases) {
        SlideInfo slide;
        slide.Shapes.push_back(
            TextShape({Paragraph({RunOf("go "), RunOf("there", 1033, c.address)})}));
        const std::string html = Visible(slide);
        if (c.expected) {
            EXPECT_NE(html.find("<a href=\"" + std::string(c.expected) + "\">there</a>"),
                      std::string::npos)
                << c.address << "\n"
                << html;
        } else {
            EXPECT_EQ(html.find("<a "), std::string::npos) << c.address << "\n" << html;
            EXPECT_NE(html.find("go there"), std::string::npos) << html;
        }
    }
}

TEST(TranscriptHtmlTest, DeckTextIsEscapedEverywhere) {
    // One string holds markup, an ampersand, both quote kinds and a closing details tag, so every
    // escape the transcript uses is exercised.
    const std::string hostile = "<script>x()</script> & \"q\" 'a' </details>";
    SlideInfo slide;
    slide.Shapes.push_back(Placeholder(office::ppPlaceholderTitle, hostile));
    slide.Shapes.push_back(TextShape({Paragraph({RunOf(hostile)})}));
    ShapeInfo picture;
    picture.Type = office::msoPicture;
    picture.AlternativeText = hostile;
    slide.Shapes.push_back(picture);
    ShapeInfo wordArt;
    wordArt.Type = office::msoTextEffect;
    wordArt.TextEffect.Text = hostile;
    slide.Shapes.push_back(wordArt);
    SlideInfo notes;
    notes.Shapes.push_back(Placeholder(office::ppPlaceholderBody, hostile));
    slide.notesPages.push_back(notes);
    for (TranscriptStyle style : {TranscriptStyle::Visible, TranscriptStyle::Collapsed}) {
        const std::string html = SlideTranscriptHtml(slide, 1, style, 1033);
        EXPECT_EQ(html.find("<script"), std::string::npos) << html;
        EXPECT_EQ(html.find("</details> "), std::string::npos) << html;
        // No raw apostrophe may remain anywhere; the expected escaped form is &#39;.
        EXPECT_EQ(html.find("'"), std::string::npos) << html;
        const std::string escaped =
            "&lt;script&gt;x()&lt;/script&gt; &amp; &quot;q&quot; &#39;a&#39; &lt;/details&gt;";
        // Five copies are expected: title, text box, picture description, word art text and notes;
        // the loop counts every occurrence.
        size_t count = 0;
        for (size_t at = html.find(escaped); at != std::string::npos;
             at = html.find(escaped, at + 1))
            ++count;
        EXPECT_EQ(count, 5u) << html;
    }
}

TEST(TranscriptHtmlTest, OtherLanguagesAndRightToLeftTextAreMarked) {
    SlideInfo slide;
    // TextDirection 2 is expected to give dir="rtl" on the paragraph next to the lang of run
    // language 1037.
    ParagraphInfo hebrew = Paragraph({RunOf("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", 1037)});
    hebrew.ParagraphFormat.TextDirection = 2;
    slide.Shapes.push_back(
        TextShape({Paragraph({RunOf("Hello "), RunOf("Welt", 1031), RunOf(" 42", 1031)}), hebrew,
                   Paragraph({RunOf("\xE4\xBD\xA0\xE5\xA5\xBD", 2052)})}));
    const std::string html = Visible(slide);
    // Only the 1031 run 'Welt' gets a span; ' 42', also tagged 1031, is expected outside it, and a
    // paragraph wholly in one language takes lang on its <p> instead.
    EXPECT_NE(html.find("<p>Hello <span lang=\"de-DE\">Welt</span> 42</p>"), std::string::npos)
        << html;
    EXPECT_NE(html.find("<p lang=\"he-IL\" dir=\"rtl\">"), std::string::npos) << html;
    EXPECT_NE(html.find("<p lang=\"zh-CN\">"), std::string::npos) << html;
    // On a page in German, the page's own words are marked English and German text is not.
    const std::string german = Visible(slide, 1, 1031);
    EXPECT_NE(german.find("<h2><span lang=\"en\">Slide 1</span></h2>"), std::string::npos)
        << german;
    EXPECT_NE(german.find("<p lang=\"en-US\">Hello <span lang=\"de-DE\">Welt</span> 42</p>"),
              std::string::npos)
        << german;
}

TEST(TranscriptHtmlTest, TheDecksLanguageIsThatOfMostOfItsLetters) {
    PresentationModel model;
    SlideInfo slide;
    // 19 German letters against an English paragraph of 5 letters and 13 digits: German wins even
    // if the digits were counted.
    slide.Shapes.push_back(
        TextShape({Paragraph({RunOf("Guten Morgen zusammen", 1031)}),
                   Paragraph({RunOf("Hello", 1033), RunOf("1234567890123", 1033)})}));
    model.slides.push_back(slide);
    EXPECT_EQ(DeckLanguage(model), 1031);
    // A deck with no slides falls back to 1033.
    EXPECT_EQ(DeckLanguage(PresentationModel{}), 1033);
}

TEST(TranscriptHtmlTest, TheStyleDecidesWhetherTheTextIsFolded) {
    SlideInfo slide;
    slide.Shapes.push_back(Placeholder(office::ppPlaceholderTitle, "Title"));
    slide.Shapes.push_back(TextShape({Paragraph({RunOf("words")})}));
    // The None style writes nothing at all, not even the heading.
    EXPECT_EQ(SlideTranscriptHtml(slide, 1, TranscriptStyle::None, 1033), "");
    const std::string folded = SlideTranscriptHtml(slide, 1, TranscriptStyle::Collapsed, 1033);
    // Collapsed keeps the heading outside and folds the rest into a details block that opens with
    // a summary.
    EXPECT_NE(folded.find("<h2>Slide 1: Title</h2>\n<details>\n<summary>"), std::string::npos)
        << folded;
    EXPECT_NE(folded.find("<p>words</p>\n</details>"), std::string::npos) << folded;
    EXPECT_EQ(Visible(slide).find("<details>"), std::string::npos);
    // A slide with nothing but its title has nothing to fold.
    slide.Shapes.pop_back();
    EXPECT_EQ(SlideTranscriptHtml(slide, 1, TranscriptStyle::Collapsed, 1033).find("<details>"),
              std::string::npos);
}

}  // namespace
}  // namespace lv
