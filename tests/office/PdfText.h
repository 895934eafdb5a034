#pragma once

#include <string>

namespace lv::test {

// What a PDF file holds, as poppler reads it: its page count (-1 when poppler cannot
// open it) and the text of its first page.
struct PdfSummary {
    int pages = -1;
    std::string firstPageText;
};

PdfSummary SummarizePdf(const std::string& path);

}  // namespace lv::test
