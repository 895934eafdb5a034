/*
 * Opens presentation files in an office session and wraps each loaded document as a Presentation.
 * LoPresentations::Open first checks the file on disk, then loads it hidden unless a window is
 * asked for, with macros never run, links not updated and package repair off. An empty load
 * becomes a LoadFailure built from its interaction handler's log and the office's error text. A
 * loaded document is tracked by the session and closed again unless it is a presentation document.
 * LoPresentation gives out slides and the shared DeckModelCache model, exports slides by storing
 * the deck once as a PDF in a staging folder and splitting it per slide, and on Close untracks and
 * closes the document.
 */
#include "office/libreoffice/LibreOfficePresentation.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <rtl/ref.hxx>

#include "office/OpenRefusal.h"
#include "office/libreoffice/AbortingInteractionHandler.h"
#include "office/libreoffice/DeckModelReader.h"
#include "office/libreoffice/FileUrl.h"
#include "office/libreoffice/LibreOfficeSlides.h"
#include "office/libreoffice/LoadFailure.h"
#include "office/libreoffice/PdfPages.h"

namespace lv::office {

using namespace com::sun::star;
namespace fs = std::filesystem;

namespace {

// Names are converted as ASCII, so only ASCII property names may be passed.
beans::PropertyValue Property(const char* name, const uno::Any& value) {
    beans::PropertyValue property;
    property.Name = rtl::OUString::createFromAscii(name);
    property.Value = value;
    return property;
}

// N is deduced from the array, so each fixed list of properties becomes a sequence of exactly its
// length.
template <size_t N>
uno::Sequence<beans::PropertyValue> Properties(const beans::PropertyValue (&values)[N]) {
    return uno::Sequence<beans::PropertyValue>(values, static_cast<sal_Int32>(N));
}

// The checks the office would answer slowly or misleadingly: a missing file, a folder,
// an unreadable file, and an empty file (which the office opens as a new, blank deck).
void CheckReadable(const std::string& path) {
    const std::string head = "cannot open " + path + ": ";
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        throw AutomationError(ErrorCode::FileNotFound, head + "the file does not exist");
    }
    if (fs::is_directory(status)) {
        throw AutomationError(ErrorCode::NotAPresentation,
                              head + "it is a folder, not a presentation");
    }
    // access() tests read permission for the process's real user; strerror(errno) then names the
    // reason, such as a denied permission.
    if (access(path.c_str(), R_OK) != 0) {
        throw AutomationError(ErrorCode::AccessDenied, head + std::strerror(errno));
    }
    // Only a regular file is checked for size; other kinds of file pass on to the office.
    if (fs::is_regular_file(status) && fs::file_size(path, ec) == 0) {
        throw AutomationError(ErrorCode::NotAPresentation, head + "the file is empty");
    }
}

class LoPresentation : public Presentation {
public:
    // The model cache shares this presentation's session, document and name.
    LoPresentation(std::shared_ptr<OfficeSession> session,
                   uno::Reference<lang::XComponent> document, std::string fileName)
        : session_(std::move(session)),
          document_(std::move(document)),
          fileName_(std::move(fileName)),
          model_(std::make_shared<DeckModelCache>(session_, document_, fileName_)) {}

    std::unique_ptr<office::Slides> Slides() override {
        // The draw pages are fetched inside Run after the open check, so a closed presentation
        // fails here too.
        auto pages = session_->Run("reading the slides of " + fileName_, [&] {
            CheckOpen();
            uno::Reference<drawing::XDrawPagesSupplier> supplier(document_, uno::UNO_QUERY_THROW);
            return supplier->getDrawPages();
        });
        auto model = model_;
        // The slides read the model only when they need it, through a callback that holds its own
        // pointer to the cache.
        return MakeLibreOfficeSlides(session_, pages, fileName_, [model] { return model->Get(); });
    }

    ModelPtr Model() override { return model_->Get(); }
    void ReadTextOnly() override { model_->ReadTextOnly(); }

    void SaveAs(const std::string& fileName, PpSaveAsFileType fileFormat,
                MsoTriState /*embedTrueTypeFonts*/) override {
        // ppSaveAsEMF is the only format taken; what it produces here is one PDF per slide,
        // Slide1.pdf upward, in the folder `fileName`.
        if (fileFormat != ppSaveAsEMF) {
            throw AutomationError(ErrorCode::InvalidArgument,
                                  "cannot save " + fileName_ + " in format " +
                                      std::to_string(fileFormat) + ": only slide files (" +
                                      std::to_string(ppSaveAsEMF) + ") are supported");
        }
        // Checked after the format, so an unsupported format is reported even on a closed
        // presentation.
        CheckOpen();
        std::error_code ec;
        // An existing folder is accepted; the second check catches a file already at that name.
        fs::create_directories(fileName, ec);
        if (ec || !fs::is_directory(fileName)) {
            throw AutomationError(ErrorCode::AccessDenied,
                                  "cannot create the folder " + fileName + ": " +
                                      (ec ? ec.message() : "a file of that name exists"));
        }
        // The office writes the whole deck as one PDF (one call, far cheaper than one per
        // slide) into a staging folder, where it is split into one file per page. The office
        // also leaves its own temporary files beside a target when it dies, so nothing but
        // finished slide files ever reaches the folder, and the staging folder goes on
        // every path.
        const std::string staging = fileName + "/.lumivane-export";
        // A staging folder left by an earlier run is removed first, so its old pages cannot mix
        // with this export's.
        fs::remove_all(staging, ec);
        fs::create_directory(staging, ec);
        if (ec) {
            throw AutomationError(ErrorCode::AccessDenied,
                                  "cannot write into the folder " + fileName + ": " + ec.message());
        }
        // Slide files already moved into the folder, removed again if a later step fails.
        std::vector<std::string> placed;
        try {
            // Asking a remote object for an interface is a call to the office like any other.
            uno::Reference<frame::XStorable> storable;
            uno::Reference<drawing::XDrawPagesSupplier> supplier;
            session_->Run("exporting the slides of " + fileName_, [&] {
                storable.set(document_, uno::UNO_QUERY);
                supplier.set(document_, uno::UNO_QUERY);
            });
            if (!storable.is() || !supplier.is()) {
                throw AutomationError(ErrorCode::Failed,
                                      "cannot export the slides of " + fileName_);
            }
            const std::string deck = staging + "/deck.pdf";
            ExportDeck(storable, deck);
            // Read after the export; SplitDeck requires the PDF's page count to equal it.
            const sal_Int32 count = session_->Run("counting the slides of " + fileName_, [&] {
                return supplier->getDrawPages()->getCount();
            });
            SplitDeck(deck, count, staging);
            for (sal_Int32 slide = 1; slide <= count; ++slide) {
                const std::string name = "/Slide" + std::to_string(slide) + ".pdf";
                // Each slide file moves from staging into the folder, replacing a file of the same
                // name; for 3 slides these are Slide1.pdf to Slide3.pdf.
                fs::rename(staging + name, fileName + name, ec);
                if (ec) {
                    throw AutomationError(ErrorCode::AccessDenied,
                                          "cannot write " + fileName + name + ": " + ec.message());
                }
                placed.push_back(fileName + name);
            }
        } catch (...) {
            // A failed export leaves no slide files: a partial set would shift every
            // later slide's place for whoever reads the folder.
            for (const auto& path : placed)
                fs::remove(path, ec);
            fs::remove_all(staging, ec);
            throw;
        }
        // On success only the staging folder is left to remove.
        fs::remove_all(staging, ec);
    }

    void Close() override {
        // A second Close does nothing.
        if (!document_.is())
            return;
        auto document = document_;
        // Cleared before any office call, so CheckOpen refuses from now on even if the close below
        // fails.
        document_.clear();
        // Marks the models' shared live object closed, so exports and text changes through a model
        // already taken refuse as well.
        model_->Close();
        session_->Untrack(document);
        session_->Run("closing " + fileName_, [&] {
            uno::Reference<util::XCloseable> closeable(document, uno::UNO_QUERY);
            if (closeable.is())
                closeable->close(true);
        });
    }

private:
    void CheckOpen() const {
        if (!document_.is()) {
            throw AutomationError(ErrorCode::Failed, fileName_ + " has already been closed");
        }
    }

    // The whole deck, hidden slides included, one page per slide, into the PDF `path`.
    void ExportDeck(const uno::Reference<frame::XStorable>& storable, const std::string& path) {
        // Hidden slides are exported, notes pages left out and empty pages kept, so the PDF should
        // hold one page per slide in order, which SplitDeck checks.
        const beans::PropertyValue filterData[] = {
            Property("ExportHiddenSlides", uno::Any(true)),
            Property("ExportNotesPages", uno::Any(false)),
            Property("ExportOnlyNotesPages", uno::Any(false)),
            Property("ExportBookmarks", uno::Any(false)),
            Property("ExportPlaceholders", uno::Any(false)),
            Property("UseTransitionEffects", uno::Any(false)),
            Property("IsSkipEmptyPages", uno::Any(false)),
            Property("ExportFormFields", uno::Any(false)),
        };
        // Overwrite replaces a deck.pdf already in the staging folder.
        const beans::PropertyValue arguments[] = {
            Property("FilterName", uno::Any(rtl::OUString("impress_pdf_Export"))),
            Property("FilterData", uno::Any(Properties(filterData))),
            Property("Overwrite", uno::Any(true)),
        };
        session_->Run("exporting the slides of " + fileName_, [&] {
            storable->storeToURL(ToOffice(FileUrl(path)), Properties(arguments));
        });
        std::error_code ec;
        // A missing or empty PDF after a store call that did not throw counts as a failure.
        if (!fs::is_regular_file(path) || fs::file_size(path, ec) == 0) {
            throw AutomationError(ErrorCode::Failed,
                                  "LibreOffice wrote no slides of " + fileName_ + " into " + path);
        }
    }

    // Splits the deck's PDF into `folder`/Slide1.pdf ... SlideN.pdf, page N into slide N;
    // the PDF must have exactly one page per slide.
    void SplitDeck(const std::string& deck, sal_Int32 slides, const std::string& folder) {
        try {
            PdfPages pages(deck);
            if (pages.Count() != slides) {
                throw AutomationError(ErrorCode::Failed,
                                      "cannot export the slides of " + fileName_ +
                                          ": LibreOffice wrote " + std::to_string(pages.Count()) +
                                          " pages for " + std::to_string(slides) + " slides");
            }
            // Pages count from 1, so page n becomes Slide<n>.pdf.
            for (int page = 1; page <= pages.Count(); ++page)
                pages.WritePage(page, folder + "/Slide" + std::to_string(page) + ".pdf");
        } catch (const AutomationError&) {
            throw;
        } catch (const std::exception& e) {
            throw AutomationError(ErrorCode::Failed, "cannot split the slides of " + fileName_ +
                                                         " that LibreOffice exported: " + e.what());
        }
    }

    std::shared_ptr<OfficeSession> session_;
    uno::Reference<lang::XComponent> document_;
    std::string fileName_;
    std::shared_ptr<DeckModelCache> model_;
};

class LoPresentations : public Presentations {
public:
    explicit LoPresentations(std::shared_ptr<OfficeSession> session)
        : session_(std::move(session)) {}

    std::unique_ptr<Presentation> Open(const std::string& fileName, MsoTriState readOnly,
                                       MsoTriState untitled, MsoTriState withWindow) override {
        // Any AutomationError from opening is recorded by its code through NoteOpenFailure, then
        // rethrown.
        try {
            return OpenChecked(fileName, readOnly, untitled, withWindow);
        } catch (const AutomationError& e) {
            NoteOpenFailure(e.code());
            throw;
        }
    }

private:
    std::unique_ptr<Presentation> OpenChecked(const std::string& fileName, MsoTriState readOnly,
                                              MsoTriState untitled, MsoTriState withWindow) {
        // The checks on disk come before any office call.
        CheckReadable(fileName);
        // Held by rtl::Reference, so the handler and its log outlive the load call.
        rtl::Reference<AbortingInteractionHandler> handler(new AbortingInteractionHandler);
        // A tri-state counts only when it is msoTrue: any other value gives Hidden true, ReadOnly
        // false and AsTemplate false.
        const beans::PropertyValue arguments[] = {
            Property("Hidden", uno::Any(withWindow != msoTrue)),
            Property("ReadOnly", uno::Any(readOnly == msoTrue)),
            Property("AsTemplate", uno::Any(untitled == msoTrue)),
            Property("InteractionHandler",
                     uno::Any(uno::Reference<task::XInteractionHandler>(handler.get()))),
            Property("MacroExecutionMode", uno::Any(document::MacroExecMode::NEVER_EXECUTE)),
            Property("UpdateDocMode", uno::Any(document::UpdateDocMode::NO_UPDATE)),
            Property("RepairPackage", uno::Any(false)),
        };
        std::string officeText;
        uno::Reference<lang::XComponent> document = session_->Run("opening " + fileName, [&] {
            uno::Reference<lang::XComponent> loaded;
            try {
                // "_blank" loads the document into a new frame.
                loaded = session_->Desktop()->loadComponentFromURL(
                    ToOffice(FileUrl(fileName)), "_blank", 0, Properties(arguments));
            } catch (const lang::IllegalArgumentException& e) {
                officeText = FromOffice(e.Message);
            } catch (const io::IOException& e) {
                officeText = FromOffice(e.Message);
            }
            return loaded;
        });
        // With no document, the failure is built from the handler's log and any office message.
        if (!document.is())
            throw LoadFailure(fileName, handler->Log(), officeText);
        // Tracked right after loading, before the type check, so that the Close below untracks it
        // again.
        session_->Track(document);
        // The presentation object exists before the check, so a document of another kind is closed
        // through the same Close path.
        auto presentation = std::make_unique<LoPresentation>(session_, document, fileName);
        bool isPresentation = session_->Run("opening " + fileName, [&] {
            uno::Reference<lang::XServiceInfo> info(document, uno::UNO_QUERY);
            // Only a document offering the presentation document service counts; one without
            // service information counts as not a presentation.
            return info.is() &&
                   info->supportsService("com.sun.star.presentation.PresentationDocument");
        });
        if (!isPresentation) {
            presentation->Close();
            throw AutomationError(ErrorCode::NotAPresentation,
                                  "cannot open " + fileName + ": the file is not a presentation");
        }
        return presentation;
    }

private:
    std::shared_ptr<OfficeSession> session_;
};

}  // namespace

std::unique_ptr<Presentations> MakeLibreOfficePresentations(
    std::shared_ptr<OfficeSession> session) {
    return std::make_unique<LoPresentations>(std::move(session));
}

}  // namespace lv::office
