/*
 * Reads PDFs through poppler's GLib interface for tests: the page count with the first page's
 * text, each character of the first page with its box, and the boxes where a given string occurs.
 * Each function turns the path into a file URI, opens the document, and releases every poppler
 * object and GLib string it obtained before returning. A file that cannot be opened gives a
 * default result (pages -1, or an empty vector) instead of an error.
 */
#include "PdfText.h"

#include <poppler.h>

#include <memory>

namespace lv::test {

PdfSummary SummarizePdf(const std::string& path) {
    PdfSummary summary;
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
    // Errors are cleared without being reported; the caller sees only pages still at -1.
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
    // Only page 0 is read; a document with no pages keeps an empty text.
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

namespace {

// Calls `read` with the first page of the PDF at `path`, if the file opens and has one.
template <typename Read>
void WithFirstPage(const std::string& path, Read read) {
    // Errors are not collected here: a missing or broken file just means `read` is never called.
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    PopplerDocument* document =
        uri ? poppler_document_new_from_file(uri, nullptr, nullptr) : nullptr;
    g_free(uri);
    if (!document)
        return;
    PopplerPage* page = poppler_document_get_page(document, 0);
    if (page) {
        read(page);
        g_object_unref(page);
    }
    g_object_unref(document);
}

}  // namespace

std::vector<PdfCharacter> PdfCharacters(const std::string& path) {
    std::vector<PdfCharacter> out;
    WithFirstPage(path, [&](PopplerPage* page) {
        gchar* text = poppler_page_get_text(page);
        PopplerRectangle* boxes = nullptr;
        guint count = 0;
        // Pairs the i-th UTF-8 character of the text with the i-th layout box, stopping when
        // either runs out, so characters past the last box are dropped.
        if (text && poppler_page_get_text_layout(page, &boxes, &count)) {
            const gchar* at = text;
            for (guint i = 0; i < count && *at; ++i) {
                // Steps one whole character, e.g. two bytes for "é", so each entry's text holds
                // exactly one character.
                const gchar* next = g_utf8_next_char(at);
                out.push_back(
                    {std::string(at, next), boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
                at = next;
            }
        }
        g_free(boxes);
        g_free(text);
    });
    return out;
}

std::vector<PdfCharacter> PdfFind(const std::string& path, const std::string& text) {
    std::vector<PdfCharacter> out;
    WithFirstPage(path, [&](PopplerPage* page) {
        double width = 0, height = 0;
        poppler_page_get_size(page, &width, &height);
        GList* found =
            poppler_page_find_text_with_options(page, text.c_str(), POPPLER_FIND_CASE_SENSITIVE);
        for (GList* item = found; item; item = item->next) {
            const auto* box = static_cast<PopplerRectangle*>(item->data);
            // The found boxes are flipped against the page height into top-left coordinates: on an
            // 842-point page, y1 10 and y2 30 become top 812 and bottom 832.
            out.push_back({text, box->x1, height - box->y2, box->x2, height - box->y1});
            // Each rectangle is freed as it is read, and the list itself after the loop.
            poppler_rectangle_free(static_cast<PopplerRectangle*>(item->data));
        }
        g_list_free(found);
    });
    return out;
}

}  // namespace lv::test
