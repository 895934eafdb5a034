/*
 * Opens the help page through OpenUrl. When that fails, it reports an error whose text is
 * translated in the main dialog's context.
 */
#include "app/OnlineHelp.h"

#include <QCoreApplication>

#include "app/OpenUrl.h"
#include "app/ProductInfo.h"
#include "platform/Report.h"

namespace lv {

bool ShowOnlineHelp() {
    if (OpenUrl(HelpPageUrl()))
        return true;
    ReportError(QCoreApplication::translate("lv::MainDialog",
                                            "Cannot open a web browser to display the online help!")
                    .toStdString());
    return false;
}

}  // namespace lv
