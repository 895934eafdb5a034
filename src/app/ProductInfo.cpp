/*
 * Gathers the program's title, version line and addresses. The legal text, web site and mail
 * address come from macros set at build time, and the help and feedback addresses are built from
 * them.
 */
#include "app/ProductInfo.h"

#include <QUrlQuery>

#include "platform/AppIdentity.h"

namespace lv {

QString ProductTitle() {
    return QStringLiteral("Lumivane");
}

QString VersionLine() {
    unsigned parts[4] = {0, 0, 0, 0};
    ApplicationVersionParts(parts);
    return QStringLiteral("%1 Version %2.%3.%4.%5")
        .arg(ProductTitle())
        .arg(parts[0])
        .arg(parts[1])
        .arg(parts[2])
        .arg(parts[3]);
}

QString LegalText() {
    return QStringLiteral(LV_LEGAL_TEXT);
}

QUrl WebSiteUrl() {
    return QUrl(QStringLiteral(LV_WEB_SITE));
}

QUrl HelpPageUrl() {
    QUrl url = WebSiteUrl();
    // setPath replaces any path the site address carries and keeps its scheme, host and port.
    url.setPath(QStringLiteral("/php/help.php"));
    url.setQuery(QStringLiteral("pid=lv"));
    return url;
}

QString SupportMailAddress() {
    return QStringLiteral(LV_SUPPORT_MAIL);
}

QUrl FeedbackMailUrl() {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // For a mailto URL, the mail address is the path and the subject goes in the query.
    url.setPath(SupportMailAddress());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Lumivane Feedback"));
    url.setQuery(query);
    return url;
}

}  // namespace lv
