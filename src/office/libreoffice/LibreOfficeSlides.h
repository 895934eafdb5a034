#pragma once

#include <functional>
#include <memory>
#include <string>

#include <com/sun/star/drawing/XDrawPages.hpp>

#include "office/Slides.h"
#include "office/libreoffice/OfficeSession.h"

namespace lv::office {

// The slides (draw pages) of an open document; `fileName` names it in error texts.
// `model` gives the deck's snapshot (taken on its first call), which Item and the
// transitions' effect members read.
std::unique_ptr<Slides> MakeLibreOfficeSlides(
    std::shared_ptr<OfficeSession> session,
    com::sun::star::uno::Reference<com::sun::star::drawing::XDrawPages> pages,
    const std::string& fileName, std::function<ModelPtr()> model);

}  // namespace lv::office
