// Writes a picture of each page of the main window, and of the About box, into the folder
// given as the first argument (docs/screenshots in the repository):
//   QT_QPA_PLATFORM=offscreen build/tests/app/take_screenshots docs/screenshots
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>

#include "TestEnvironment.h"
#include "app/AboutDialog.h"
#include "app/CHelpPropSheet.h"
#include "app/CPageFiles.h"
#include "app/MainDialog.h"
#include "app/PropertyPage.h"
#include "core/ConversionSettings.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: take_screenshots FOLDER\n");
        return 2;
    }
    lv::test::PrepareEnvironment();
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    lv::MainDialog dialog;
    dialog.settings().OutputDir = "/home/ada/Documents/My Converted Files";
    const QString decks = QStringLiteral("/home/ada/Talks/");
    dialog.filesPage()->AddPaths(
        {decks + "2023 kickoff.ppt", decks + "onboarding.pptx", decks + "quarterly review.odp"});
    dialog.show();
    const char* names[] = {"files", "output", "navigation", "options"};
    for (int i = 0; i < dialog.sheet()->PageCount(); ++i) {
        dialog.sheet()->SetActivePage(i);
        QApplication::processEvents();
        const QString path = folder + QStringLiteral("/page-%1.png").arg(names[i]);
        if (!dialog.grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    lv::AboutDialog about(&dialog);
    about.show();
    QApplication::processEvents();
    about.grab().save(folder + QStringLiteral("/about.png"));
    dialog.settings() = lv::ConversionSettings();  // leave the test home's store alone
    return 0;
}
