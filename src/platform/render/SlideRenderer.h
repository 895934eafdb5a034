#pragma once

#include <string>

#include "platform/render/FramePixels.h"

typedef struct _cairo_surface cairo_surface_t;

namespace lv {

// Draws single-page slide PDFs onto a white frame of a fixed pixel size. The page is
// stretched, whatever its aspect ratio, into the rectangle (-1, -1, width + 2,
// height + 2), so that it overlaps the frame by one pixel on every side. One frame
// serves every page drawn through the renderer; pixels() shows the last one drawn.
class SlideRenderer {
public:
    SlideRenderer(int width, int height);
    ~SlideRenderer();
    SlideRenderer(const SlideRenderer&) = delete;
    SlideRenderer& operator=(const SlideRenderer&) = delete;

    // Draws the first page of the PDF at `path`. Returns false, with a short cause in
    // `error` (no path, no trailing full stop), when the frame cannot be made, the file
    // cannot be read, is not a PDF, has no page, or its page cannot be drawn.
    bool Render(const std::string& path, std::string& error);

    FramePixels pixels() const;

    // The largest frame side cairo can draw on.
    static constexpr int kMaxSide = 32767;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_ = nullptr;
};

}  // namespace lv
