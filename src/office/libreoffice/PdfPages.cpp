#include "office/libreoffice/PdfPages.h"

#include <stdexcept>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace lv::office {

struct PdfPages::Source {
    QPDF pdf;
    std::vector<QPDFPageObjectHelper> pages;
};

PdfPages::PdfPages(const std::string& path) : source_(std::make_unique<Source>()) {
    try {
        source_->pdf.setSuppressWarnings(true);
        // A damaged file is an error, not something to guess around.
        source_->pdf.setAttemptRecovery(false);
        source_->pdf.processFile(path.c_str());
        // Attributes a page inherits from the page tree (media box, resources) must sit on
        // the page itself once it stands alone.
        source_->pdf.pushInheritedAttributesToPage();
        source_->pages = QPDFPageDocumentHelper(source_->pdf).getAllPages();
    } catch (const std::exception& e) {
        throw std::runtime_error(e.what());
    }
}

PdfPages::~PdfPages() = default;

int PdfPages::Count() const {
    return static_cast<int>(source_->pages.size());
}

void PdfPages::WritePage(int number, const std::string& path) {
    if (number < 1 || number > Count()) {
        throw std::runtime_error("there is no page " + std::to_string(number));
    }
    try {
        QPDF page;
        page.emptyPDF();
        page.setSuppressWarnings(true);
        // Links to other pages point nowhere in a one-page file: the copy makes them null.
        QPDFPageDocumentHelper(page).addPage(source_->pages[number - 1], false);
        QPDFWriter writer(page, path.c_str());
        // The office's streams are copied as they are: nothing is decoded or compressed
        // again, which is what makes splitting cheap.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        writer.setMinimumPDFVersion(source_->pdf.getPDFVersion());
        writer.write();
    } catch (const std::exception& e) {
        throw std::runtime_error(e.what());
    }
}

}  // namespace lv::office
