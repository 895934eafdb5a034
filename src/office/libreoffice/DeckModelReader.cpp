/*
 * Reads one open presentation document into a snapshot once, and keeps a way back into that
 * document for later work on it. DeckModelCache::Get builds the model under its mutex and caches
 * it; a failed read caches nothing. It either runs the office-side reader job and decodes the
 * bytes it returns, or walks the document through remote calls. Each model holds the cache's
 * single Live object, which finds a record's shape again from its page number and index path. Live
 * then draws that shape or its page background to a PNG, rewrites part of its text, or copies
 * embedded sound and media out. Every live call checks the closed flag that DeckModelCache::Close
 * sets and runs its office work inside the session's Run, and exports write their file through a
 * temporary name renamed into place.
 */
#include "office/libreoffice/DeckModelReader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Rectangle.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/document/XExporter.hpp>
#include <com/sun/star/document/XFilter.hpp>
#include <com/sun/star/document/XStorageBasedDocument.hpp>
#include <com/sun/star/drawing/LineStyle.hpp>
#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/drawing/XMasterPagesSupplier.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/embed/ElementModes.hpp>
#include <com/sun/star/embed/XStorage.hpp>
#include <com/sun/star/io/XInputStream.hpp>
#include <com/sun/star/io/XOutputStream.hpp>
#include <com/sun/star/io/XSeekable.hpp>
#include <com/sun/star/io/XStream.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/presentation/XPresentationPage.hpp>
#include <com/sun/star/task/XJob.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>

#include "office/libreoffice/FileUrl.h"
#include "office/libreoffice/reader/Walk.h"
#include "office/snapshot/SnapshotCodec.h"

namespace lv::office {

using namespace com::sun::star;
namespace fs = std::filesystem;

namespace {

// Writes `path` through a temporary name beside it, so that a failed write leaves nothing.
template <class Write>
void WriteAtomically(const std::string& path, Write&& write) {
    // The temporary sits in the same folder as `path` (for "a.png" it is "a.png.lvpart"), so the
    // rename below stays within one folder.
    const std::string temporary = path + ".lvpart";
    std::error_code ec;
    try {
        write(temporary);
        // std::filesystem::rename replaces a file already at `path`; this error_code form reports
        // failure through `ec` instead of throwing.
        fs::rename(temporary, path, ec);
        if (ec) {
            throw AutomationError(ErrorCode::AccessDenied,
                                  "cannot write " + path + ": " + ec.message());
        }
    } catch (...) {
        // Reached on an exception from `write` or from the failed rename; the removal reports
        // through `ec`, so a temporary that was never created cannot replace the original
        // exception, which is rethrown.
        fs::remove(temporary, ec);
        throw;
    }
}

}  // namespace

// The live calls of one open document.
struct DeckModelCache::Live : LiveDocument {
    // Shared with the owning DeckModelCache; each office call below goes through its Run.
    std::shared_ptr<OfficeSession> session;
    uno::Reference<lang::XComponent> document;
    std::string fileName;
    // Set by DeckModelCache::Close; each override checks it first through CheckOpen, so a closed
    // document is refused before any office call.
    bool closed = false;
    void CheckOpen(const std::string& what) const {
        if (closed) {
            throw AutomationError(ErrorCode::Failed,
                                  "cannot " + what + ": " + fileName + " has been closed");
        }
    }

    // The office's shape for a record in `doc`: its page, then the index path through
    // groups.
    uno::Reference<drawing::XShape> FindIn(const uno::Reference<lang::XComponent>& doc,
                                           const snapshot::ShapeRecord& shape) {
        // A leading -1 in the path stands for the notes page of the record's slide; the shape
        // indices are then read from that page, starting at position 1 of the path.
        uno::Reference<drawing::XDrawPage> page = PageOf(doc, shape);
        size_t first = 0;
        if (!shape.path.empty() && shape.path.front() == -1) {
            uno::Reference<presentation::XPresentationPage> slide(page, uno::UNO_QUERY_THROW);
            page = slide->getNotesPage();
            first = 1;
        }
        // At each step the index must lie in [0, count) of the current container, or an empty
        // reference comes back. Each found shape becomes the next container, which is empty for a
        // shape that is not a group, so a path deeper than the groups fails at the next step. For
        // path {2, 0} the result is the page's third shape, which must be a group, then that
        // group's first shape. An empty path returns an empty reference.
        uno::Reference<container::XIndexAccess> container(page, uno::UNO_QUERY_THROW);
        uno::Reference<drawing::XShape> found;
        for (size_t i = first; i < shape.path.size(); ++i) {
            if (!container.is() || shape.path[i] < 0 || shape.path[i] >= container->getCount())
                return {};
            // Cleared first so that an element that does not extract as a shape leaves `found`
            // empty rather than holding the previous level's shape.
            found.clear();
            container->getByIndex(shape.path[i]) >>= found;
            container.set(found, uno::UNO_QUERY);
        }
        return found;
    }

    uno::Reference<drawing::XDrawPage> PageOf(const uno::Reference<lang::XComponent>& doc,
                                              const snapshot::ShapeRecord& shape) {
        uno::Reference<drawing::XDrawPage> page;
        // Non-negative page numbers index the slides, and negative ones index the master pages as
        // -1 - page: -1 is master 0, -2 is master 1. An index out of range throws from getByIndex.
        if (shape.page >= 0) {
            uno::Reference<drawing::XDrawPagesSupplier> pages(doc, uno::UNO_QUERY_THROW);
            pages->getDrawPages()->getByIndex(shape.page) >>= page;
        } else {
            uno::Reference<drawing::XMasterPagesSupplier> masters(doc, uno::UNO_QUERY_THROW);
            masters->getMasterPages()->getByIndex(-1 - shape.page) >>= page;
        }
        return page;
    }

    // The shape a record names: its page, then the index path through groups.
    uno::Reference<drawing::XShape> Find(const snapshot::ShapeRecord& shape) {
        // An empty result becomes a Failed error, the one code ExportShape answers with a second
        // attempt.
        uno::Reference<drawing::XShape> found = FindIn(document, shape);
        if (!found.is())
            throw AutomationError(ErrorCode::Failed, "the shape " + shape.name + " is gone");
        return found;
    }

    // Draws `target` as a PNG at one pixel per point into `file`; returns the picture's
    // top-left corner in points.
    Origin DrawShape(const uno::Reference<drawing::XShape>& target, const std::string& file) {
        Origin origin;
        uno::Reference<beans::XPropertySet> props(target, uno::UNO_QUERY_THROW);
        awt::Rectangle bounds;
        // BoundRect is in hundredths of a millimetre, and 2540 of them make an inch of 72 points,
        // so X = 2540 gives a left of 72 points; the origin keeps its fraction.
        props->getPropertyValue("BoundRect") >>= bounds;
        origin.left = static_cast<float>(bounds.X * 72.0 / 2540.0);
        origin.top = static_cast<float>(bounds.Y * 72.0 / 2540.0);
        // Sizes round to the nearest whole pixel (1270 is half of 2540) and never fall below one.
        // A width of 10000 gives (720000 + 1270) / 2540 = 283 pixels, and a zero width still gives
        // 1.
        const sal_Int32 width = std::max<sal_Int32>(1, (bounds.Width * 72 + 1270) / 2540);
        const sal_Int32 height = std::max<sal_Int32>(1, (bounds.Height * 72 + 1270) / 2540);
        // A new export filter is created for each picture.
        auto context = session->Context();
        uno::Reference<document::XExporter> exporter(
            context->getServiceManager()->createInstanceWithContext(
                "com.sun.star.drawing.GraphicExportFilter", context),
            uno::UNO_QUERY_THROW);
        // The shape itself is set as the source document, so the picture holds only that shape.
        exporter->setSourceDocument(uno::Reference<lang::XComponent>(target, uno::UNO_QUERY_THROW));
        uno::Sequence<beans::PropertyValue> filterData(2);
        filterData.getArray()[0].Name = "PixelWidth";
        filterData.getArray()[0].Value <<= width;
        filterData.getArray()[1].Name = "PixelHeight";
        filterData.getArray()[1].Value <<= height;
        uno::Sequence<beans::PropertyValue> arguments(3);
        arguments.getArray()[0].Name = "MediaType";
        arguments.getArray()[0].Value <<= rtl::OUString("image/png");
        arguments.getArray()[1].Name = "URL";
        // The file handed in, normally WriteAtomically's temporary; ExportShape judges success by
        // whether this file appears, not by anything the filter returns.
        arguments.getArray()[1].Value <<= ToOffice(FileUrl(file));
        arguments.getArray()[2].Name = "FilterData";
        arguments.getArray()[2].Value <<= filterData;
        uno::Reference<document::XFilter>(exporter, uno::UNO_QUERY_THROW)->filter(arguments);
        return origin;
    }

    // Draws the background of the page `shape` names (a background's record has no path):
    // a page-sized rectangle without a line, filled as the background, is added to the
    // page, drawn and removed.
    Origin DrawBackground(const snapshot::ShapeRecord& shape, const std::string& file) {
        // The page comes from the record's page number alone, so a master page's record draws that
        // master's background.
        uno::Reference<drawing::XDrawPage> page = PageOf(document, shape);
        uno::Reference<beans::XPropertySet> pageProps(page, uno::UNO_QUERY_THROW);
        uno::Reference<beans::XPropertySet> background;
        // A page whose Background gives no property set ends in a Failed error, which ExportShape
        // tries once more.
        pageProps->getPropertyValue("Background") >>= background;
        if (!background.is())
            throw AutomationError(ErrorCode::Failed, "the page has no background");
        sal_Int32 width = 0, height = 0;
        pageProps->getPropertyValue("Width") >>= width;
        pageProps->getPropertyValue("Height") >>= height;
        // The document's own factory makes the rectangle, so it can be added to this document's
        // page.
        uno::Reference<lang::XMultiServiceFactory> factory(document, uno::UNO_QUERY_THROW);
        uno::Reference<drawing::XShape> rectangle(
            factory->createInstance("com.sun.star.drawing.RectangleShape"), uno::UNO_QUERY_THROW);
        uno::Reference<drawing::XShapes> shapes(page, uno::UNO_QUERY_THROW);
        // From here until the guard below removes it, the rectangle is part of the user's page.
        shapes->add(rectangle);
        // Declared right after the add, so the rectangle is removed on every exit, including an
        // exception from setting its properties or from the export. An error while removing is
        // swallowed because a destructor must not throw.
        struct Removal {
            uno::Reference<drawing::XShapes> shapes;
            uno::Reference<drawing::XShape> shape;
            ~Removal() {
                try {
                    shapes->remove(shape);
                } catch (const uno::Exception&) {
                }
            }
        } removal{shapes, rectangle};
        // Placed at the page's top-left corner and given the page's size, so the picture covers
        // the whole page and its origin is (0, 0).
        rectangle->setPosition(awt::Point(0, 0));
        rectangle->setSize(awt::Size(width, height));
        uno::Reference<beans::XPropertySet> props(rectangle, uno::UNO_QUERY_THROW);
        // With a line, the rectangle's border would be drawn over the background's edges.
        props->setPropertyValue("LineStyle", uno::Any(drawing::LineStyle_NONE));
        // Every fill property is copied, whichever fill style the background uses, so colour,
        // gradient, hatch and bitmap backgrounds all carry over.
        static const char* const kFill[] = {"FillStyle",
                                            "FillColor",
                                            "FillTransparence",
                                            "FillTransparenceGradient",
                                            "FillGradient",
                                            "FillGradientStepCount",
                                            "FillHatch",
                                            "FillBackground",
                                            "FillBitmap",
                                            "FillBitmapMode",
                                            "FillBitmapStretch",
                                            "FillBitmapTile",
                                            "FillBitmapOffsetX",
                                            "FillBitmapOffsetY",
                                            "FillBitmapPositionOffsetX",
                                            "FillBitmapPositionOffsetY",
                                            "FillBitmapRectanglePoint",
                                            "FillBitmapLogicalSize",
                                            "FillBitmapSizeX",
                                            "FillBitmapSizeY"};
        for (const char* name : kFill) {
            // A fill property the background lacks keeps the rectangle's own.
            try {
                const rtl::OUString property = rtl::OUString::createFromAscii(name);
                props->setPropertyValue(property, background->getPropertyValue(property));
            } catch (const uno::Exception&) {
            }
        }
        // Drawn like any other shape.
        return DrawShape(rectangle, file);
    }

    // Draws the shape into a temporary file that is renamed to `path` only once a file has
    // appeared; returns the picture's top-left corner in points.
    Origin ExportShape(const snapshot::ShapeRecord& shape, const std::string& path) override {
        const std::string what = "exporting the shape " + shape.name + " of " + fileName;
        CheckOpen(what);
        Origin origin;
        WriteAtomically(path, [&](const std::string& temporary) {
            // The office's picture export now and then refuses a shape it draws at other
            // times (IllegalArgumentException from setting the shape as its source, as if
            // the shape had left its page) or writes nothing; seen on busy machines, at
            // varying shapes. It is asked a second time, the shape looked up afresh, before
            // that fails the deck. A crash, a hang or a cancel is not asked again.
            for (int attempt = 1;; ++attempt) {
                try {
                    session->Run(what, [&] {
                        // A background's record has no path: its page's background is drawn.
                        origin = shape.path.empty() ? DrawBackground(shape, temporary)
                                                    : DrawShape(Find(shape), temporary);
                    });
                } catch (const AutomationError& e) {
                    // A Failed error on the first attempt leads to a second; any other code, or
                    // any error on the second attempt, is passed on unchanged.
                    if (attempt == 2 || e.code() != ErrorCode::Failed)
                        throw;
                    continue;
                }
                // Success means a regular file at the temporary name. If none appeared, the first
                // attempt loops again and the second ends in a Failed error; `origin` is the one
                // from the attempt that wrote the file.
                if (fs::is_regular_file(temporary))
                    break;
                if (attempt == 2)
                    throw AutomationError(ErrorCode::Failed,
                                          "LibreOffice wrote nothing while " + what);
            }
        });
        return origin;
    }

    void SetText(const snapshot::ShapeRecord& shape, int32_t start, int32_t length,
                 const std::string& text) override {
        const std::string what = "changing the text of " + shape.name + " in " + fileName;
        CheckOpen(what);
        // The open document is changed itself: it is never stored, so the user's file keeps
        // its text, and every later export draws what was written.
        session->Run(what, [&] {
            // A shape without text is left alone: the call returns with no change and no error.
            uno::Reference<text::XText> target(Find(shape), uno::UNO_QUERY);
            if (!target.is())
                return;
            // The shape keeps its size: a box that grows or shrinks with its text would
            // otherwise take the size of the new text (blank lines in place of the text
            // make a box of a few words' lines grow by their spacing).
            uno::Reference<beans::XPropertySet> props(target, uno::UNO_QUERY);
            // Each auto-grow property is switched off only where the shape has it, since setting a
            // property a shape lacks throws.
            if (props.is()) {
                uno::Reference<beans::XPropertySetInfo> info = props->getPropertySetInfo();
                for (const char* name : {"TextAutoGrowHeight", "TextAutoGrowWidth"}) {
                    const rtl::OUString property = rtl::OUString::createFromAscii(name);
                    if (info.is() && info->hasPropertyByName(property))
                        props->setPropertyValue(property, uno::Any(false));
                }
            }
            uno::Reference<text::XTextCursor> cursor = target->createTextCursor();
            // Next the cursor skips start - 1 characters and then selects `length` more, each
            // count capped at 32767 because goRight takes a 16-bit count. Start 5 and length 3
            // select characters 5 to 7, which the new text replaces; a length of 0 or less inserts
            // at that place instead.
            cursor->gotoStart(false);
            // Characters count from 1; a paragraph end counts as one, as for the cursor.
            if (start > 1)
                cursor->goRight(static_cast<sal_Int16>(std::min(start - 1, 32767)), false);
            if (length > 0)
                cursor->goRight(static_cast<sal_Int16>(std::min(length, 32767)), true);
            // The object model breaks paragraphs with "\r" ("\r\n" counts as one break);
            // the office starts a new paragraph at "\n".
            std::string converted;
            // "a\r\nb" and "a\rb" both become "a\nb"; a lone "\n" passes unchanged.
            for (size_t i = 0; i < text.size(); ++i) {
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
                converted += text[i] == '\r' ? '\n' : text[i];
            }
            // setString replaces the selection, or inserts at the cursor when nothing is selected.
            cursor->setString(ToOffice(converted));
        });
    }

    void ExportSound(const snapshot::ShapeRecord& shape, const std::string& path) override {
        const std::string what = "exporting the sound of " + shape.name + " in " + fileName;
        CheckOpen(what);
        const std::string& url = shape.sound.mediaUrl;
        // rfind(prefix, 0) == 0 tests that the URL begins with the package prefix; any other URL
        // points outside the document and is refused.
        if (url.rfind(kPackage, 0) != 0) {
            throw AutomationError(ErrorCode::Failed, "cannot export the sound of " + shape.name +
                                                         " in " + fileName +
                                                         ": it is linked, not embedded");
        }
        WriteStream(what, path, [&](std::ofstream& out) {
            // The shape's own stream holds the sound whatever the deck's format; the
            // document's storage holds it only for the office's own format.
            uno::Reference<io::XInputStream> in;
            try {
                // Find throws AutomationError when the shape is gone, and that is not a
                // uno::Exception, so it leaves this call; only office errors while reaching the
                // stream fall back to the storage below.
                uno::Reference<drawing::XShape> target = Find(shape);
                if (!target.is())
                    target = FindIn(document, shape);
                uno::Reference<beans::XPropertySet> props(target, uno::UNO_QUERY_THROW);
                // A shape with no PrivateStream property, or one that gives no stream, falls back
                // to the document's storage below.
                props->getPropertyValue("PrivateStream") >>= in;
            } catch (const uno::Exception&) {
                in.clear();
            }
            if (!in.is()) {
                CopyStorageStream(url, out);
                return;
            }
            // Rewound where possible, so a stream already read once is still copied from its first
            // byte.
            uno::Reference<io::XSeekable> seekable(in, uno::UNO_QUERY);
            if (seekable.is())
                seekable->seek(0);
            Copy(in, out);
        });
    }

    // Only media embedded in the document's package can be copied; the URL comes straight from the
    // caller.
    void ExportMedia(const std::string& url, const std::string& path) override {
        const std::string what = "exporting " + url + " of " + fileName;
        CheckOpen(what);
        if (url.rfind(kPackage, 0) != 0) {
            throw AutomationError(ErrorCode::Failed,
                                  "cannot export " + url + " of " + fileName + ": not embedded");
        }
        WriteStream(what, path, [&](std::ofstream& out) { CopyStorageStream(url, out); });
    }

private:
    // The address prefix of streams inside the document's own package.
    static constexpr const char* kPackage = "vnd.sun.star.Package:";

    // Reads chunks of up to 1 MiB (1 << 20 bytes) until readBytes returns 0 at the end of the
    // stream; a write failure shows in `out` and is checked by WriteStream after closing.
    static void Copy(const uno::Reference<io::XInputStream>& in, std::ofstream& out) {
        uno::Sequence<sal_Int8> bytes;
        while (in->readBytes(bytes, 1 << 20) > 0)
            out.write(reinterpret_cast<const char*>(bytes.getConstArray()), bytes.getLength());
    }

    // Copies the stream of a "vnd.sun.star.Package:" address in the document's storage
    // (an imported deck's storage holds the media the import embedded) to `out`.
    void CopyStorageStream(const std::string& url, std::ofstream& out) {
        uno::Reference<document::XStorageBasedDocument> storageDocument(document,
                                                                        uno::UNO_QUERY_THROW);
        // A sub-storage is disposed with its parent: every level is held until the
        // stream has been read.
        std::vector<uno::Reference<embed::XStorage>> levels{storageDocument->getDocumentStorage()};
        // The address after the prefix is a path inside the storage.
        // "vnd.sun.star.Package:Media/a.wav" opens the sub-storage "Media" and then its stream
        // "a.wav"; an address without "/" names a stream at the top level.
        std::string inner = url.substr(std::string(kPackage).size());
        size_t slash;
        while ((slash = inner.find('/')) != std::string::npos) {
            levels.push_back(levels.back()->openStorageElement(ToOffice(inner.substr(0, slash)),
                                                               embed::ElementModes::READ));
            inner = inner.substr(slash + 1);
        }
        Copy(levels.back()
                 ->openStreamElement(ToOffice(inner), embed::ElementModes::READ)
                 ->getInputStream(),
             out);
    }

    // Writes what `copy` puts into the stream (inside the office's call) to `path`,
    // through a temporary name.
    template <class CopyInto>
    void WriteStream(const std::string& what, const std::string& path, CopyInto copy) {
        // The output stream lives inside the lambda, so after a failure it is closed before
        // WriteAtomically removes the temporary.
        WriteAtomically(path, [&](const std::string& temporary) {
            std::ofstream out(temporary, std::ios::binary);
            if (!out)
                throw AutomationError(ErrorCode::AccessDenied, "cannot write " + path);
            // Only the copy runs inside the office call; opening and closing the file happen
            // outside it.
            session->Run(what, [&] { copy(out); });
            // Closing flushes the buffer, so a write error can show in the stream's state only
            // after this line.
            out.close();
            if (!out)
                throw AutomationError(ErrorCode::AccessDenied, "cannot write " + path);
        });
    }
};

DeckModelCache::DeckModelCache(std::shared_ptr<OfficeSession> session,
                               uno::Reference<lang::XComponent> document, std::string fileName)
    : session_(std::move(session)), document_(std::move(document)), fileName_(std::move(fileName)) {
    // One Live object per cache, shared by every model it gives out, so Close reaches all of them.
    live_ = std::make_shared<Live>();
    live_->session = session_;
    live_->document = document_;
    live_->fileName = fileName_;
}

ModelPtr DeckModelCache::Get() {
    // The lock is held across the whole read, so a second caller waits and then receives the same
    // model instead of reading again.
    std::lock_guard<std::mutex> lock(mutex_);
    // Once read, the model is returned even after Close; its live calls refuse on their own.
    if (model_)
        return model_;
    if (live_->closed) {
        throw AutomationError(ErrorCode::Failed, fileName_ + " has already been closed");
    }
    auto model = std::make_shared<ModelSource>();
    model->fileName = fileName_;
    // The model shares the cache's Live object, so its exports and text changes see a later Close.
    model->live = live_;
    bool inOffice = false;
    session_->Run("reading the object model of " + fileName_, [&] {
        if (session_->HasReaderComponent()) {
            auto context = session_->Context();
            // UNO_QUERY leaves `job` empty when the service cannot be created, which sends the
            // read to the remote walk.
            uno::Reference<task::XJob> job(context->getServiceManager()->createInstanceWithContext(
                                               "lumivane.DeckReader", context),
                                           uno::UNO_QUERY);
            if (job.is()) {
                uno::Sequence<beans::NamedValue> arguments(3);
                arguments.getArray()[0].Name = "Document";
                arguments.getArray()[0].Value <<= document_;
                arguments.getArray()[1].Name = "TextLayout";
                arguments.getArray()[1].Value <<= session_->TextLayout();
                arguments.getArray()[2].Name = "TextOnly";
                // textOnly_ is read under the same lock ReadTextOnly takes, so only a ReadTextOnly
                // made before the first successful Get decides the kind of model.
                arguments.getArray()[2].Value <<= textOnly_;
                uno::Sequence<sal_Int8> bytes;
                // The job returns the snapshot encoded as bytes, decoded here. An exception from
                // the job or the decoder leaves this Run without trying the remote walk.
                job->execute(arguments) >>= bytes;
                model->deck = snapshot::DecodeSnapshot(
                    reinterpret_cast<const uint8_t*>(bytes.getConstArray()),
                    static_cast<size_t>(bytes.getLength()));
                inOffice = true;
            }
        }
        // Reached when the session has no reader component or the job could not be created.
        if (!inOffice)
            model->deck = reader::WalkDeck(
                document_, nullptr, {session_->Context(), session_->TextLayout(), textOnly_});
    });
    if (!inOffice) {
        // Inserted first among the snapshot's warnings.
        model->deck.warnings.insert(
            model->deck.warnings.begin(),
            "LibreOffice could not load Lumivane's reader component: " + fileName_ +
                " was read by remote calls (slower; freeforms with computed outlines are drawn "
                "as pictures)");
    }
    // Cached only after a successful read; a read that throws leaves model_ empty, so the next Get
    // tries again.
    model_ = model;
    return model_;
}

// Takes effect only for a model not yet read; a cached model keeps the kind it was read as.
void DeckModelCache::ReadTextOnly() {
    std::lock_guard<std::mutex> lock(mutex_);
    textOnly_ = true;
}

// Only marks the shared Live object closed; the document itself is closed by the caller, as
// LoPresentation::Close does after this.
void DeckModelCache::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    live_->closed = true;
}

}  // namespace lv::office
