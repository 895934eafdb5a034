#pragma once

#include <memory>
#include <string>

#include "office/ObjectModelValues.h"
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
};

}  // namespace lv::office
