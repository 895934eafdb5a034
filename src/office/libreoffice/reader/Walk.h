#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include "office/snapshot/DeckSnapshot.h"

namespace lv::office::reader {

namespace css = com::sun::star;

struct WalkOptions {
    // Where the office's services are made (the text's drawing, font measures): the
    // office's own context inside it, the remote one over the connection.
    css::uno::Reference<css::uno::XComponentContext> services;
    // Whether the text is laid out as the office draws it (ReadTextLayout).
    bool textLayout = true;
    // Only what a reader of the deck's text needs: no text layout, builds, freeform
    // outlines or masters' shapes, backgrounds and footers (pictures are never part of
    // the walk).
    bool textOnly = false;
};

// Walks the whole document into a snapshot. The same code runs inside the office (the
// reader component, which passes the office's context: freeform outlines then come from
// the office's own shape engine) and over the connection (context null: outlines from
// the geometry's plain coordinates). Failures throw css::uno::RuntimeException with a
// text naming the slide.
snapshot::DeckSnapshot WalkDeck(const css::uno::Reference<css::uno::XInterface>& document,
                                const css::uno::Reference<css::uno::XComponentContext>& context,
                                const WalkOptions& options);

// What the shape walk shares while it reads one page.
struct PageWalk {
    css::uno::Reference<css::uno::XComponentContext> context;
    int32_t page = 0;         // slides from 0, masters from -1 downwards
    bool titleSlide = false;  // a title placeholder is then a centred title
    bool shapeLinks = true;   // read click actions (not on notes pages)
    bool outlines = true;     // read freeform outlines
    std::vector<snapshot::HyperlinkRecord>* hyperlinks = nullptr;  // URL fields found
    std::vector<snapshot::HyperlinkRecord> clickLinks;             // click actions to an address
    css::uno::Reference<css::uno::XInterface> document;            // for embedded media
    // Every shape read, for the animation tree's targets.
    std::vector<std::pair<css::uno::Reference<css::drawing::XShape>, snapshot::ShapeRecord*>>
        shapes;
    std::vector<std::string>* warnings = nullptr;
};

// Reads the shapes of a page or group, in z-order, into `out`.
void WalkShapes(const css::uno::Reference<css::drawing::XShapes>& shapes, PageWalk& walk,
                const std::vector<int32_t>& path, std::vector<snapshot::ShapeRecord>& out);

// Reads a text into a frame's paragraphs and runs; URL fields go to `links`.
void WalkText(const css::uno::Reference<css::text::XText>& text, snapshot::TextFrameRecord& frame,
              std::vector<snapshot::HyperlinkRecord>* links);

class FontMeasure;

// What the text layout keeps across the pages of a deck: where services are made, and
// the office's font measures (made at the first use).
struct TextLayoutCache {
    css::uno::Reference<css::uno::XComponentContext> services;
    std::shared_ptr<FontMeasure> fonts;
};

// Reads how the office lays out the text of a page's shapes (already walked into
// `shapes`) from its drawing: the page's text shapes are exported as an EMF in memory and
// its text records matched to the paragraphs (MatchDrawnText). A failure adds a warning
// naming `where` and leaves the text as walked.
void ReadTextLayout(const css::uno::Reference<css::drawing::XShapes>& page, TextLayoutCache& cache,
                    std::vector<snapshot::ShapeRecord>& shapes, std::vector<std::string>& warnings,
                    const std::string& where);

// Reads the builds of a slide from its animation tree into the shapes' records.
void WalkBuilds(const css::uno::Reference<css::uno::XInterface>& page, PageWalk& walk);

// Counts the effects of a page's main sequence (to wait until an imported tree is filled).
int32_t CountEffects(const css::uno::Reference<css::uno::XInterface>& page);

}  // namespace lv::office::reader
