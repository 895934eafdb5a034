/*
 * Builds a one-page PDF in a string: four numbered objects (catalog, page list, page, content
 * stream) follow the version line, then a cross-reference table of each object's byte offset, then
 * a trailer naming the catalog and that table's offset.
 */
#include "office/fake/MinimalPdf.h"

#include <cstdio>
#include <vector>

namespace lv::office {

std::string MinimalPdf(double width, double height, uint32_t rgb) {
    char content[160];
    // The content fills one page-sized rectangle; each channel becomes a 0..1 fraction, so
    // 0xFF8000 gives "1.000 0.502 0.000 rg".
    std::snprintf(content, sizeof content, "%.3f %.3f %.3f rg 0 0 %.2f %.2f re f\n",
                  ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0,
                  width, height);
    char page[200];
    std::snprintf(page, sizeof page,
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.2f %.2f] /Contents 4 0 R >>",
                  width, height);
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        page,
        "<< /Length " + std::to_string(std::string(content).size()) + " >>\nstream\n" + content +
            "endstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < 4; ++i) {
        // The offset is taken before the object is appended, so the first object is recorded at
        // byte 9, just past the 9-byte version line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    size_t xref = pdf.size();
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace lv::office
