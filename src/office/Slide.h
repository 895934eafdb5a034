#pragma once

#include <string>

#include "office/Hyperlinks.h"
#include "office/Master.h"

namespace lv::office {

class SlideShowTransition;

// One slide.
class Slide : public ModelObject<snapshot::SlideRecord> {
public:
    using ModelObject::ModelObject;
    ShapeRange Shapes() const { return {model_, &R().shapes}; }
    // The notes page's shapes.
    ShapeRange NotesPage() const { return {model_, &R().notesShapes}; }
    office::Hyperlinks Hyperlinks() const { return {model_, &R().hyperlinks}; }
    std::unique_ptr<office::SlideShowTransition> SlideShowTransition() const;
    // Beyond the object model: writes the bytes of the sound the slide's transition plays
    // to `fileName`, an embedded one from the document, a file on this machine (such as
    // the office's own gallery sounds) copied. Throws AutomationError when the transition
    // plays none or its sound cannot be read.
    void ExportTransitionSound(const std::string& fileName) const;
    office::Master Master() const;
    int32_t Layout() const { return R().layout; }
    int32_t DisplayMasterShapes() const { return R().displayMasterShapes; }
    int32_t FollowMasterBackground() const { return R().followMasterBackground; }
    // The slide's own background (a page-sized rectangle) when FollowMasterBackground
    // is msoFalse; the master's otherwise.
    ShapeRange Background() const;
    office::HeadersFooters HeadersFooters() const { return {model_, &R().headersFooters}; }
    std::string Name() const { return R().name; }
    // LibreOffice has no slide identifiers: SlideID is the slide's position when the
    // deck was read (from 1), which stays unique while it is open.
    int32_t SlideID() const { return R().slideID; }
    int32_t SlideIndex() const { return R().slideIndex; }
    int32_t SlideNumber() const { return R().slideNumber; }
    // LibreOffice prints no build steps: PrintSteps is 1.
    int32_t PrintSteps() const { return 1; }
};

}  // namespace lv::office
