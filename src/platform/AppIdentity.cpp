/*
 * Registers the organisation name, application name and version with Qt, and exposes the build
 * version from the LV_VERSION macros both as a string and as four numbers.
 */
#include "platform/AppIdentity.h"

#include <QCoreApplication>

namespace lv {

void SetApplicationIdentity() {
    QCoreApplication::setOrganizationName(QStringLiteral("Corvanti"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumivane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LV_VERSION));
}

const char* ApplicationVersion() {
    return LV_VERSION;
}

// parts must hold at least four values, which are filled as major, minor, patch and tweak.
void ApplicationVersionParts(unsigned parts[4]) {
    parts[0] = LV_VERSION_MAJOR;
    parts[1] = LV_VERSION_MINOR;
    parts[2] = LV_VERSION_PATCH;
    parts[3] = LV_VERSION_TWEAK;
}

}  // namespace lv
