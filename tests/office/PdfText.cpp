#include "PdfText.h"

#include <poppler.h>

#include <memory>

namespace lv::test {

PdfSummary SummarizePdf(const std::string& path) {
    PdfSummary summary;
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
    if (!uri) {
        g_clear_error(&error);
        return summary;
    }
    PopplerDocument* document = poppler_document_new_from_file(uri, nullptr, &error);
    g_free(uri);
    if (!document) {
        g_clear_error(&error);
        return summary;
    }
    summary.pages = poppler_document_get_n_pages(document);
    if (summary.pages > 0) {
        PopplerPage* page = poppler_document_get_page(document, 0);
        gchar* text = page ? poppler_page_get_text(page) : nullptr;
        if (text)
            summary.firstPageText = text;
        g_free(text);
        if (page)
            g_object_unref(page);
    }
    g_object_unref(document);
    return summary;
}

}  // namespace lv::test
