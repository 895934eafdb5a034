#pragma once

#include <cstdint>

namespace lv::office {

// The object model's tri-state flag.
enum MsoTriState : int32_t {
    msoTrue = -1,
    msoFalse = 0,
    msoCTrue = 1,
    msoTriStateMixed = -2,
    msoTriStateToggle = -3,
};

// File formats of Presentation.SaveAs. Only the metafile export is implemented: it
// writes one single-page PDF per slide, Slide1.pdf ... SlideN.pdf, into the folder named
// (PDF renders faithfully here; the metafile renderers available mis-draw text).
enum PpSaveAsFileType : int32_t {
    ppSaveAsEMF = 23,
};

}  // namespace lv::office
