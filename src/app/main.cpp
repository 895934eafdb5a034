#include <QApplication>
#include <memory>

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
    const int result = app.exec();
    lv::SetReportSink(nullptr);
    return result;
}
