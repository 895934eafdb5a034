#pragma once

#include <string>

#include "office/AutomationError.h"
#include "office/libreoffice/InteractionLog.h"

namespace lv::office {

// Explains why the office returned no document for `path`: a password, a damaged
// presentation, a presentation the office could not open (damaged or in a format it
// does not read), or no presentation at all, judged from what the office asked and
// from the file's own structure (the office reports encrypted .ppt files with no
// question and no text). "Damaged" needs evidence: the office offered a repair, or the
// container (compound file or zip archive) does not read. `officeText` is the
// office's own message, if any.
AutomationError LoadFailure(const std::string& path, const InteractionLog& log,
                            const std::string& officeText);

// True when the file is an encrypted Office document: a compound file whose root holds
// an "EncryptedPackage" (OOXML) or "EncryptedSummary" stream, or whose "Current User"
// stream carries the encrypted header token 0xF3D1C4DF (PowerPoint 97-2003).
bool LooksEncrypted(const std::string& path);

}  // namespace lv::office
