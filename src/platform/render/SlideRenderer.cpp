/*
 * Draws the first page of a PDF onto a cairo image surface that lives as long as the renderer.
 * Render reads the whole file into a GBytes, hands it to poppler and checks that a first page with
 * a positive size exists. It then paints the surface white and draws the page scaled to reach one
 * pixel past every frame edge. pixels() exposes the surface's memory, with cairo's stride, until
 * the next Render overwrites it. Glib, poppler and cairo objects are held in unique_ptrs with the
 * deleters below, so every early return releases them.
 */
#include "platform/render/SlideRenderer.h"

#include <cairo.h>
#include <fcntl.h>
#include <poppler.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace lv {
namespace {

// Deleters for the unique_ptrs in Render; each drops the one reference that the matching create or
// get call returned.
struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
struct GBytesUnref {
    void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};
struct CairoDestroy {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// Reads a whole file into memory; poppler then parses it without touching the disk.
GBytes* ReadWholeFile(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        ::close(fd);
        return nullptr;
    }
    size_t size = static_cast<size_t>(info.st_size);
    // g_try_malloc returns NULL for 0 bytes, which would read as running out of memory, so an
    // empty file still gets a 1-byte buffer.
    auto* data = static_cast<char*>(g_try_malloc(size ? size : 1));
    if (!data) {
        error = "not enough memory to read it";
        ::close(fd);
        return nullptr;
    }
    size_t done = 0;
    // Loops because read may return fewer bytes than asked. EINTR is retried, and a 0 before the
    // end means the file shrank after fstat.
    while (done < size) {
        ssize_t n = ::read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "the file shrank while it was read";
            g_free(data);
            ::close(fd);
            return nullptr;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // The GBytes takes ownership of `data` and frees it with g_free; its size stays the file's
    // size, which is 0 for an empty file.
    return g_bytes_new_take(data, size);
}

// Frees `gerror`, which may be null, and turns it into a short cause. An encrypted file gets its
// own wording, and poppler's message is appended in parentheses when there is one.
std::string CauseFromPoppler(GError* gerror) {
    std::string cause = "not a readable PDF file";
    if (gerror && gerror->domain == POPPLER_ERROR && gerror->code == POPPLER_ERROR_ENCRYPTED)
        cause = "the PDF file is encrypted";
    if (gerror && gerror->message && *gerror->message)
        cause += std::string(" (") + gerror->message + ")";
    if (gerror)
        g_error_free(gerror);
    return cause;
}

}  // namespace

SlideRenderer::SlideRenderer(int width, int height) : width_(width), height_(height) {
    // Out-of-range sizes leave surface_ null. An in-range create can still yield a surface in an
    // error state, which Render and pixels() check.
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide)
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
}

SlideRenderer::~SlideRenderer() {
    if (surface_)
        cairo_surface_destroy(surface_);
}

bool SlideRenderer::Render(const std::string& path, std::string& error) {
    if (!surface_) {
        error = "a frame of " + std::to_string(width_) + " x " + std::to_string(height_) +
                " pixels is not possible (each side must be 1 to " + std::to_string(kMaxSide) +
                " pixels)";
        return false;
    }
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot make the frame: ") +
                cairo_status_to_string(cairo_surface_status(surface_));
        return false;
    }

    // Declared before `document`, so it is released after the document.
    std::unique_ptr<GBytes, GBytesUnref> bytes(ReadWholeFile(path, error));
    if (!bytes)
        return false;
    GError* gerror = nullptr;
    std::unique_ptr<PopplerDocument, GObjectUnref> document(
        poppler_document_new_from_bytes(bytes.get(), nullptr, &gerror));
    if (!document) {
        error = CauseFromPoppler(gerror);
        return false;
    }
    if (poppler_document_get_n_pages(document.get()) < 1) {
        error = "the PDF file has no page";
        return false;
    }
    std::unique_ptr<PopplerPage, GObjectUnref> page(poppler_document_get_page(document.get(), 0));
    double pageWidth = 0, pageHeight = 0;
    if (page)
        poppler_page_get_size(page.get(), &pageWidth, &pageHeight);
    // The negated comparisons also reject a NaN size.
    if (!page || !(pageWidth > 0) || !(pageHeight > 0)) {
        error = "the PDF page has no size";
        return false;
    }

    std::unique_ptr<cairo_t, CairoDestroy> cr(cairo_create(surface_));
    // Painting white first clears the previous page and gives the transparent parts of this one a
    // white ground.
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    // Maps page (0, 0) to pixel (-1, -1) and the far page corner to (width + 1, height + 1). With
    // a width of 1280 and a page 960 points wide, x scales by 1282 / 960, so page x 960 lands at
    // 1281.
    cairo_translate(cr.get(), -1, -1);
    cairo_scale(cr.get(), (width_ + 2) / pageWidth, (height_ + 2) / pageHeight);
    poppler_page_render(page.get(), cr.get());
    // The status is read before the context is destroyed; cr.reset() then releases it ahead of the
    // flush.
    cairo_status_t status = cairo_status(cr.get());
    cr.reset();
    // Flushes cairo's pending drawing so the memory pixels() hands out is current.
    cairo_surface_flush(surface_);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("drawing the page failed: ") + cairo_status_to_string(status);
        return false;
    }
    return true;
}

FramePixels SlideRenderer::pixels() const {
    FramePixels pixels;
    if (!surface_ || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        return pixels;
    pixels.data = cairo_image_surface_get_data(surface_);
    pixels.width = width_;
    pixels.height = height_;
    // cairo's stride may be wider than width * 4.
    pixels.stride = cairo_image_surface_get_stride(surface_);
    return pixels;
}

}  // namespace lv
