#pragma once

#include <string>

namespace lv {

// Names the organisation "Corvanti" and the application "Lumivane" for Qt, so that
// QSettings and QStandardPaths resolve to the product's own locations. Call it first
// in every main, before any path or setting is read.
void SetApplicationIdentity();

// The build's four-part version, e.g. "0.1.0.0".
const char* ApplicationVersion();
void ApplicationVersionParts(unsigned parts[4]);

}  // namespace lv
