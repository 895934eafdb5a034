#pragma once

#include <memory>
#include <string>

#include "office/ColorSchemes.h"
#include "office/Master.h"
#include "office/ObjectModelValues.h"
#include "office/PageSetup.h"
#include "office/SlideShowSettings.h"
#include "office/Slides.h"

namespace lv::office {

// One open presentation.
class Presentation {
public:
    virtual ~Presentation() = default;

    virtual std::unique_ptr<office::Slides> Slides() = 0;

    // With ppSaveAsEMF: creates the folder `fileName` if missing and writes one
    // single-page PDF per slide into it, Slide1.pdf ... SlideN.pdf, hidden slides
    // included, so that file N shows slide N. Each file appears complete or not at all.
    // Other formats throw InvalidArgument. Fonts are never embedded into the
    // presentation, whatever `embedTrueTypeFonts` says.
    virtual void SaveAs(const std::string& fileName, PpSaveAsFileType fileFormat,
                        MsoTriState embedTrueTypeFonts = msoFalse) = 0;

    // Closes the presentation without saving. Later calls on it or its objects throw.
    virtual void Close() = 0;

    // The whole deck as read in one pass, taken on the first call and kept while the
    // presentation is open; the members below read from it. Backends without an object
    // model (wrappers in tests) throw.
    virtual ModelPtr Model();
    // Asks that the model, when first taken, hold only the deck's text, its shapes' titles
    // and descriptions and its notes, without what drawing it needs (text layout, builds,
    // freeform outlines, the masters' shapes, backgrounds and footers: the masters keep
    // their names and sizes only): cheaper, for callers that read no more. Backends that
    // read no less at no cost ignore it.
    virtual void ReadTextOnly() {}
    // The deck's title property; empty when it has none.
    std::string Title();

    // LibreOffice has master pages, not a slide master and a title master: SlideMaster
    // is the first slide's master page (the first master page without slides);
    // TitleMaster is the master of the first slide with a title layout when it differs
    // from SlideMaster, and HasTitleMaster says whether there is one. TitleMaster
    // throws when there is none.
    office::Master SlideMaster();
    office::Master TitleMaster();
    int32_t HasTitleMaster();
    office::PageSetup PageSetup();
    office::ColorSchemes ColorSchemes();
    office::SlideShowSettings SlideShowSettings();
};

}  // namespace lv::office
