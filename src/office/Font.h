#pragma once

#include <string>

#include "office/ColorFormat.h"

namespace lv::office {

// The font of a run (or of a range: its first run, with Bold, Italic and Underline
// -2 when the runs differ).
class Font : public ModelObject<snapshot::FontRecord> {
public:
    using ModelObject::ModelObject;
    std::string Name() const { return R().name; }
    // LibreOffice has one face per run: every script's name is that face.
    std::string NameAscii() const { return R().name; }
    std::string NameOther() const { return R().name; }
    std::string NameFarEast() const { return R().name; }
    std::string NameComplexScript() const { return R().name; }
    float Size() const { return R().size; }
    int32_t Bold() const { return R().bold; }
    int32_t Italic() const { return R().italic; }
    int32_t Underline() const { return R().underline; }
    int32_t Shadow() const { return R().shadow; }
    int32_t Emboss() const { return R().emboss; }
    int32_t Subscript() const { return R().subscript; }
    int32_t Superscript() const { return R().superscript; }
    float BaselineOffset() const { return R().baselineOffset; }
    ColorFormat Color() const { return {model_, &R().color}; }
    // Fonts are never embedded into the decks LibreOffice reads: both answer msoFalse,
    // and AutoRotateNumbers (vertical Asian text) msoFalse.
    int32_t Embeddable() const { return 0; }
    int32_t Embedded() const { return 0; }
    int32_t AutoRotateNumbers() const { return 0; }
};

}  // namespace lv::office
