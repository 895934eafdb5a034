#pragma once

#include <memory>
#include <string>

namespace lv::office {

// The pages of one PDF file, each of which can be written out as a PDF of its own
// (with the fonts, pictures and other resources that page uses and nothing else).
// Failures are std::runtime_error with the reason.
class PdfPages {
public:
    // Reads the file's structure; the file must stay in place until the last WritePage.
    explicit PdfPages(const std::string& path);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    int Count() const;
    // Writes page `number` (1 .. Count) as a single-page PDF at `path`, replacing any file.
    void WritePage(int number, const std::string& path);

private:
    struct Source;
    std::unique_ptr<Source> source_;
};

}  // namespace lv::office
