#pragma once

#include <memory>

#include "office/Presentations.h"
#include "office/libreoffice/OfficeSession.h"

namespace lv::office {

// The Presentations collection of a running office.
std::unique_ptr<Presentations> MakeLibreOfficePresentations(std::shared_ptr<OfficeSession> session);

}  // namespace lv::office
