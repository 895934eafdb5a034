#pragma once

#include <cstdint>
#include <string>

#include <com/sun/star/drawing/XDrawPage.hpp>

#include "office/libreoffice/OfficeSession.h"

namespace lv::office {

// Has the office draw `page` through its own graphic export into the PNG file `path`,
// exactly `width` x `height` pixels, the page stretched to that size. The office writes
// under a temporary name beside `path` that is renamed once the picture is complete, so
// `path` appears whole or not at all and nothing else stays behind. `what` names the
// slide ("slide 3 of /d/a.ppt") in the error texts. Throws AutomationError.
void ExportSlidePicture(
    OfficeSession& session,
    const com::sun::star::uno::Reference<com::sun::star::drawing::XDrawPage>& page,
    const std::string& path, int32_t width, int32_t height, const std::string& what);

}  // namespace lv::office
