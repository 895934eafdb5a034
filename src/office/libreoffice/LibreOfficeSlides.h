#pragma once

#include <memory>
#include <string>

#include <com/sun/star/drawing/XDrawPages.hpp>

#include "office/Slides.h"
#include "office/libreoffice/OfficeSession.h"

namespace lv::office {

// The slides (draw pages) of an open document; `fileName` names it in error texts.
std::unique_ptr<Slides> MakeLibreOfficeSlides(
    std::shared_ptr<OfficeSession> session,
    com::sun::star::uno::Reference<com::sun::star::drawing::XDrawPages> pages,
    const std::string& fileName);

}  // namespace lv::office
