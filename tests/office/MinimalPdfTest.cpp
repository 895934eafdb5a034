#include "office/fake/MinimalPdf.h"

#include <gtest/gtest.h>

namespace lv::office {
namespace {

// The cross-reference table must point at each object exactly, or readers repair or
// reject the file.
TEST(MinimalPdfTest, CrossReferenceOffsetsPointAtTheirObjects) {
    std::string pdf = MinimalPdf(720, 540, 0xFF8000);
    size_t xref = pdf.find("xref\n");
    ASSERT_NE(xref, std::string::npos);
    size_t startxref = pdf.find("startxref\n");
    EXPECT_EQ(std::stoul(pdf.substr(startxref + 10)), xref);
    for (int object = 1; object <= 4; ++object) {
        size_t entry = xref + 5 + 4 + 20 * object;  // "xref\n", "0 5\n", 20-byte entries
        size_t offset = std::stoul(pdf.substr(entry, 10));
        EXPECT_EQ(pdf.compare(offset, 7, std::to_string(object) + " 0 obj"), 0) << object;
    }
    EXPECT_NE(pdf.find("1.000 0.502 0.000 rg"), std::string::npos);
    EXPECT_NE(pdf.find("/MediaBox [0 0 720.00 540.00]"), std::string::npos);
}

}  // namespace
}  // namespace lv::office
