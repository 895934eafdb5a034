#pragma once

#include <QString>
#include <QUrl>

namespace lv {

// What the program says about itself. The addresses and the legal text are set when the
// program is built (CMake cache variables LUMIVANE_WEB_SITE, LUMIVANE_SUPPORT_MAIL and
// LUMIVANE_LEGAL_TEXT), so a rebranded build changes no code.

// "Lumivane".
QString ProductTitle();
// "Lumivane Version 0.1.0.0" from the build's four-part version.
QString VersionLine();
// The copyright line.
QString LegalText();

// The maker's web site, e.g. "https://www.corvanti.com/".
QUrl WebSiteUrl();
// The online help: the web site's "/php/help.php?pid=lv".
QUrl HelpPageUrl();
// The support mail address, e.g. "support@corvanti.com".
QString SupportMailAddress();
// A new mail to support with the subject "Lumivane Feedback".
QUrl FeedbackMailUrl();

}  // namespace lv
