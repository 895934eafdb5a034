#include <QApplication>
#include <algorithm>
#include <memory>

#include "app/CPageFiles.h"
#include "app/CommandLineFiles.h"
#include "app/MainDialog.h"
#include "app/MessageBoxReportSink.h"
#include "app/SvgArt.h"
#include "diagnostics/CrashReport.h"
#include "platform/AppIdentity.h"
#include "platform/Report.h"

int main(int argc, char** argv) {
    lv::InstallCrashReport(argv[0]);
    // Names the settings and the per-user folders before anything is read.
    lv::SetApplicationIdentity();

    QApplication app(argc, argv);
    QApplication::setWindowIcon(lv::SvgIcon(QStringLiteral("lumivane")));

    auto sink = std::make_shared<lv::MessageBoxReportSink>();
    lv::SetReportSink(sink);

    // Deleted when it closes, by Exit or by the title bar, which saves the settings.
    auto* dialog = new lv::MainDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    sink->SetOwner(dialog);
    dialog->show();

    // Presentations named on the command line ("Open with Lumivane") join the list, the
    // first argument on top.
    QStringList refused;
    QStringList paths = lv::CommandLinePresentations(app.arguments().mid(1), refused);
    std::reverse(paths.begin(), paths.end());
    dialog->filesPage()->AddPaths(paths);
    if (!refused.isEmpty()) {
        lv::ReportError(("These files are not presentations Lumivane can convert, so they were "
                         "not added:\n\n" +
                         refused.join(QLatin1Char('\n')))
                            .toStdString(),
                        lv::ReportKind::Warning);
    }
    const int result = app.exec();
    lv::SetReportSink(nullptr);
    return result;
}
