#pragma once

#include <string>
#include <vector>

namespace lv::test {

// What a PDF file holds, as poppler reads it: its page count (-1 when poppler cannot
// open it) and the text of its first page.
struct PdfSummary {
    int pages = -1;
    std::string firstPageText;
};

PdfSummary SummarizePdf(const std::string& path);

// The characters of a PDF's first page with their boxes (points from the page's top
// left), as poppler lays them out; lines end with a "\n" character of its own.
struct PdfCharacter {
    std::string text;  // one character, UTF-8
    double left = 0, top = 0, right = 0, bottom = 0;
};
std::vector<PdfCharacter> PdfCharacters(const std::string& path);

// Where poppler finds `text` (in the text's own order, right-to-left scripts included) on
// a PDF's first page: one box per occurrence, points from the page's top left.
std::vector<PdfCharacter> PdfFind(const std::string& path, const std::string& text);

}  // namespace lv::test
