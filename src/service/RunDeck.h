#pragma once

#include "office/OfficeSlot.h"
#include "service/DeckReports.h"
#include "service/DeckTask.h"

namespace lv {

// Converts a task's deck on a worker's slot, as the converter converts one deck alone
// (its sound movies numbered from 1), or with the names and first sound movie number
// its client chose (see DeckTask::Naming), and finishes the task: converted, refused (the
// office could not open the deck: not a presentation, damaged, protected by a password),
// or failed with the converter's one-line message. A cancel ends the deck's office at
// once, whichever engine runs it. The slot is told how the deck ended.
void RunDeck(DeckTask& task, office::OfficeSlot& slot, DeckReports& reports);

}  // namespace lv
