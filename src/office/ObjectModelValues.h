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

// Shape kinds (Shape.Type).
enum MsoShapeType : int32_t {
    msoAutoShape = 1,
    msoCallout = 2,
    msoChart = 3,
    msoComment = 4,
    msoFreeform = 5,
    msoGroup = 6,
    msoEmbeddedOLEObject = 7,
    msoFormControl = 8,
    msoLine = 9,
    msoLinkedOLEObject = 10,
    msoLinkedPicture = 11,
    msoOLEControlObject = 12,
    msoPicture = 13,
    msoPlaceholder = 14,
    msoTextEffect = 15,
    msoMedia = 16,
    msoTextBox = 17,
    msoTable = 19,
};

// Placeholder kinds (PlaceholderFormat.Type).
enum PpPlaceholderType : int32_t {
    ppPlaceholderMixed = -2,
    ppPlaceholderTitle = 1,
    ppPlaceholderBody = 2,
    ppPlaceholderCenterTitle = 3,
    ppPlaceholderSubtitle = 4,
    ppPlaceholderVerticalTitle = 5,
    ppPlaceholderVerticalBody = 6,
    ppPlaceholderObject = 7,
    ppPlaceholderChart = 8,
    ppPlaceholderBitmap = 9,
    ppPlaceholderMediaClip = 10,
    ppPlaceholderOrgChart = 11,
    ppPlaceholderTable = 12,
    ppPlaceholderSlideNumber = 13,
    ppPlaceholderHeader = 14,
    ppPlaceholderFooter = 15,
    ppPlaceholderDate = 16,
};

// Shape.Export formats.
enum PpShapeFormat : int32_t {
    ppShapeFormatGIF = 0,
    ppShapeFormatJPG = 1,
    ppShapeFormatPNG = 2,
};

}  // namespace lv::office
