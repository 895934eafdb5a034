#pragma once

#include <memory>
#include <string>

#include "office/ObjectModelValues.h"
#include "office/Presentation.h"

namespace lv::office {

// The presentations open in an Application.
class Presentations {
public:
    virtual ~Presentations() = default;

    // Opens the presentation at the path `fileName` (UTF-8). With `readOnly` msoTrue
    // the file is never written and no lock file appears beside it. Without a window
    // nothing is shown. Macros are never run, linked content is never updated and no
    // question is ever asked: a file that would need an answer (a password, a repair)
    // fails. Throws AutomationError with FileNotFound, AccessDenied,
    // NotAPresentation, PasswordProtected, Damaged or CannotOpen and a text naming
    // the file.
    virtual std::unique_ptr<Presentation> Open(const std::string& fileName,
                                               MsoTriState readOnly = msoFalse,
                                               MsoTriState untitled = msoFalse,
                                               MsoTriState withWindow = msoTrue) = 0;
};

}  // namespace lv::office
