#pragma once

#include "core/ConversionJob.h"
#include "core/JobOutcome.h"
#include "core/ProgressCallback.h"
#include "office/Application.h"

namespace lv {

// Converts one deck with the engine its job asks for (KeepAnimations), its offices
// started by `startOffice`. Reports go through ReportError with the deck as their
// context; any error reported on the way fails the deck, whatever the engine returned.
JobOutcome ConvertDeck(const ConversionJob& job, ProgressCallback& progress,
                       const office::ApplicationFactory& startOffice);

}  // namespace lv
