#pragma once

#include <string>

#include "office/AutomationError.h"
#include "office/libreoffice/InteractionLog.h"

namespace lv::office {

// Explains why the office returned no document for `path`: a password, a damaged
// presentation, or no presentation at all, judged from what the office asked and
// from the file's own first bytes (the office reports encrypted .ppt files with no
// question and no text). `officeText` is the office's own message, if any.
AutomationError LoadFailure(const std::string& path, const InteractionLog& log,
                            const std::string& officeText);

// True when the file is an encrypted Office document: a compound file holding an
// "EncryptedPackage" (OOXML) or "EncryptedSummary" (PowerPoint 97-2003) stream.
bool LooksEncrypted(const std::string& path);

}  // namespace lv::office
