// Splitting the office's PDF of a deck into one file per page.
#include "office/libreoffice/PdfPages.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "TestEnvironment.h"

namespace lv::office {
namespace {

// A PDF of `pages` pages whose page N draws "% page N" and is N + 100 points wide, except
// page 2, which inherits its media box (200 x 50) from the page tree. Page 1 links to
// page 3.
std::string ThreePagePdf() {
    // Objects are numbered from 1 by their place here: 1 the catalog, 2 the page tree, 3 to 5 the
    // pages, and 6 to 8, appended below, their content streams, which references such as 6 0 R
    // rely on.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 200 50] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 101 50] /Contents 6 0 R"
        " /Annots [<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Dest [5 0 R /Fit] >>] >>",
        "<< /Type /Page /Parent 2 0 R /Contents 7 0 R >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 103 50] /Contents 8 0 R >>",
    };
    for (int page = 1; page <= 3; ++page) {
        std::string content = "% page " + std::to_string(page) + "\n0 0 5 5 re f\n";
        // Length is the byte count of content: "% page 1\n" is 9 bytes and "0 0 5 5 re f\n" 13, so
        // 22.
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" +
                          content + "endstream");
    }
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Each object's byte offset is recorded before it is appended, for the cross-reference
        // table.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    size_t xref = pdf.size();
    // Entry 0 is the free entry ahead of the objects, so the table counts objects.size() + 1
    // entries, 9 here.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[24];
        // Each entry is exactly 20 bytes (10-digit offset, space, 5-digit generation, space, n,
        // space, newline); 24 leaves room for the terminating NUL.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    // startxref gives the offset where the xref keyword begins, recorded before the table was
    // appended.
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

TEST(PdfPagesTest, EachPageBecomesAOnePagePdfOfItsOwn) {
    std::string dir = test::MakeTempDir("pdfpages");
    test::WriteFile(dir + "/deck.pdf", ThreePagePdf());
    PdfPages pages(dir + "/deck.pdf");
    ASSERT_EQ(pages.Count(), 3);
    // Page 2 is 200 wide only through the page tree, so its split file must carry the inherited
    // media box on the page itself.
    const double widths[] = {101, 200, 103};
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        std::string path = dir + "/Slide" + std::to_string(page) + ".pdf";
        pages.WritePage(page, path);
        std::string bytes = test::ReadFile(path);
        // Only the page's own marker may appear; for page 1 this also shows that following its
        // link to page 3 did not copy page 3's content.
        for (int other = 1; other <= 3; ++other) {
            bool found = bytes.find("% page " + std::to_string(other)) != std::string::npos;
            EXPECT_EQ(found, other == page) << "content of page " << other;
        }
        QPDF written;
        written.processFile(path.c_str());
        auto all = QPDFPageDocumentHelper(written).getAllPages();
        ASSERT_EQ(all.size(), 1u);
        QPDFObjectHandle box = all[0].getObjectHandle().getKey("/MediaBox");
        ASSERT_TRUE(box.isArray());
        // Item 2 is the box's upper-right x, which equals the width because every box here starts
        // at 0.
        EXPECT_EQ(box.getArrayItem(2).getNumericValue(), widths[page - 1]);
    }
}

TEST(PdfPagesTest, PagesOutsideTheFileAreRefused) {
    std::string dir = test::MakeTempDir("pdfpages");
    test::WriteFile(dir + "/deck.pdf", ThreePagePdf());
    PdfPages pages(dir + "/deck.pdf");
    // Pages count from 1 to Count(), 3 here, so 0, 4 and -1 all fall outside.
    for (int bad : {0, 4, -1})
        EXPECT_THROW(pages.WritePage(bad, dir + "/bad.pdf"), std::runtime_error) << bad;
}

TEST(PdfPagesTest, AFileThatIsNoSoundPdfIsAnError) {
    std::string dir = test::MakeTempDir("pdfpages");
    std::string whole = ThreePagePdf();
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"text.pdf", "not a PDF at all\n"},
        {"empty.pdf", ""},
        {"truncated.pdf", whole.substr(0, whole.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile(dir + "/" + c.name, c.bytes);
        EXPECT_THROW(PdfPages(dir + "/" + c.name), std::runtime_error);
    }
    // A file that does not exist raises the same exception type as a broken one.
    EXPECT_THROW(PdfPages(dir + "/missing.pdf"), std::runtime_error);
}

}  // namespace
}  // namespace lv::office
