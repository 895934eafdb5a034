#pragma once

#include <string>

#include "platform/Cancellation.h"

namespace lv {

// The kinds of call an engine makes through a ProgressCallback.
enum ProgressKind : int {
    kProgressStart = 0,  // reset, then range 0 .. number with step 1
    kProgressStep = 1,   // show the text unchanged, step, let the user act; 0 = cancelled
    kProgressShow = 3,   // make the display visible (and modal over the main window)
};

// The one-function interface through which a conversion reports its stages and learns
// that the user cancelled. A window in the program, a status line in the converter.
class ProgressCallback {
public:
    virtual ~ProgressCallback() = default;
    // Returns 0 when a kProgressStep call finds the conversion cancelled, else 1.
    // Unknown kinds do nothing and return 1. The caller must stop when it gets 0.
    virtual int Report(int kind, const std::string& text, int number) = 0;

    // Cancelled by the display when the user cancels, from whichever thread notices it;
    // the conversion ends its office through it at once instead of at its next stage.
    Cancellation& cancellation() { return cancellation_; }

private:
    Cancellation cancellation_;
};

}  // namespace lv
