#pragma once

#include <optional>

#include "office/AutomationError.h"

namespace lv::office {

// Tells whether the office refused to open a deck on this thread while the watch lived:
// the file is no presentation, is damaged, is protected by a password, or is one the
// office cannot read. That is the deck's own fault, not the office's; a service answers
// the two differently. Watches nest; the innermost one on the thread records.
class OpenRefusalWatch {
public:
    OpenRefusalWatch();
    ~OpenRefusalWatch();
    OpenRefusalWatch(const OpenRefusalWatch&) = delete;
    OpenRefusalWatch& operator=(const OpenRefusalWatch&) = delete;

    // The code of the first refusal seen, if any.
    std::optional<ErrorCode> refusal() const { return refusal_; }

private:
    friend void NoteOpenFailure(ErrorCode code);
    std::optional<ErrorCode> refusal_;
    OpenRefusalWatch* outer_;
};

// Called by an office backend when opening a deck failed with `code`: a refusal of the
// deck (see above) is recorded in the thread's watch, other codes are not.
void NoteOpenFailure(ErrorCode code);

}  // namespace lv::office
