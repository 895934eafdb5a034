#include "app/MainDialog.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QTabBar>
#include <QVBoxLayout>
#include <functional>
#include <thread>

#include "app/AboutDialog.h"
#include "app/Banner.h"
#include "app/CHelpPropSheet.h"
#include "app/CPageFiles.h"
#include "app/CPageNavigation.h"
#include "app/CPageOptions.h"
#include "app/CPageOutput.h"
#include "app/IconButton.h"
#include "app/InterfaceThreadProgress.h"
#include "app/OnlineHelp.h"
#include "app/OpenUrl.h"
#include "app/SvgArt.h"
#include "core/OpenFolder.h"
#include "core/SettingsStore.h"
#include "diagnostics/CrashReport.h"
#include "office/LibreOfficeApplication.h"
#include "platform/Report.h"

namespace lv {

MainDialog::MainDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Lumivane - Corvanti, Inc."));
    setWindowIcon(SvgIcon(QStringLiteral("lumivane")));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    banner_ = new Banner(QStringLiteral("banner"), this);

    sheet_ = new CHelpPropSheet(this);
    files_ = new CPageFiles(sheet_);
    output_ = new CPageOutput(settings_, sheet_);
    navigation_ = new CPageNavigation(settings_, sheet_);
    options_ = new CPageOptions(settings_, sheet_);
    sheet_->AddPage(files_, tr("Files"));
    sheet_->AddPage(output_, tr("Output"));
    sheet_->AddPage(navigation_, tr("Navigation"));
    sheet_->AddPage(options_, tr("Options"));

    convert_ = new IconButton(QStringLiteral("convert"), tr("&Convert"), this);
    about_ = new IconButton(QStringLiteral("about"), tr("A&bout"), this);
    help_ = new IconButton(QStringLiteral("help"), tr("He&lp"), this);
    exit_ = new IconButton(QStringLiteral("exit"), tr("E&xit"), this);
    convert_->setDefault(true);
    preview_ = new IconButton(QStringLiteral("preview"), tr("&Preview"), this);
    preview_->setToolTip(tr("Shows the player page of the last conversion in the web browser"));
    preview_->setEnabled(false);
    previewServer_ = std::make_unique<PreviewServer>();

    // The buttons stand right of the sheet: Convert level with the top of the pages,
    // the others at the bottom. The window takes the size its contents ask for, so a
    // larger font widens the window instead of clipping the pages.
    auto* buttons = new QVBoxLayout;
    buttons->addSpacing(sheet_->tabBar()->sizeHint().height());
    buttons->addWidget(convert_);
    buttons->addWidget(preview_);
    buttons->addStretch(1);
    buttons->addWidget(about_);
    buttons->addWidget(help_);
    buttons->addWidget(exit_);
    auto* body = new QHBoxLayout;
    body->addWidget(sheet_, 1);
    body->addLayout(buttons);
    body_ = body;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner_);
    layout->addLayout(body, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FitBanner();

    connect(convert_, &QPushButton::clicked, this, &MainDialog::Convert);
    connect(preview_, &QPushButton::clicked, this, &MainDialog::Preview);
    connect(about_, &QPushButton::clicked, this, &MainDialog::ShowAbout);
    connect(help_, &QPushButton::clicked, this, &MainDialog::ShowHelp);
    connect(exit_, &QPushButton::clicked, this, &MainDialog::close);
    connect(sheet_, &CHelpPropSheet::helpRequested, this, &MainDialog::ShowHelp);

    SettingsStore::Load(settings_);
    sheet_->ActivePage()->OnSetActive();
}

MainDialog::~MainDialog() {
    // However the window was closed (Exit, title bar), a number still being typed on the
    // Options page is kept, as leaving its field would keep it; no message at shutdown.
    options_->StoreTypedNumbers();
    SettingsStore::Save(settings_);
}

void MainDialog::FitBanner() {
    banner_->FitWidth(body_->sizeHint().width());
}

void MainDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitBanner();
    QDialog::changeEvent(event);
}

void MainDialog::Convert() {
    if (converting_)
        return;
    // A number being typed on the Options page is checked first, as leaving it would.
    if (!sheet_->CanLeaveActivePage())
        return;

    std::vector<std::string> paths;
    for (const QString& path : files_->Paths())
        paths.push_back(path.toStdString());

    // The conversion runs on a thread of its own, so that the windows keep answering:
    // the progress window repaints, and its Cancel ends the office at once. Everything
    // that touches a window is done on the interface thread, which waits here in an
    // event loop until the conversion is over.
    ConversionHooks hooks = hooks_;
    hooks.parallelJobs = 1;
    if (!hooks.startOffice && !hooks.startWarmOffice) {
        // One office serves the whole list, deck after deck, and ends with it.
        hooks.startWarmOffice = [] {
            std::unique_ptr<office::ReusableOffice> office = office::ReusableLibreOffice()();
            // The office runtime may have put its own crash handlers in front of ours.
            RecheckCrashReport();
            return office;
        };
    }
    hooks.makeProgress = [this](const ConversionJob&) -> std::unique_ptr<ProgressCallback> {
        return std::make_unique<InterfaceThreadProgress>(this);
    };
    hooks.showConversionList = [this] {
        RunOnInterfaceThread([this] { sheet_->SetActivePage(files_); });
    };
    std::function<void(const std::string&)> openFolder = hooks.openFolder;
    hooks.openFolder = [openFolder](const std::string& folder) {
        RunOnInterfaceThread([&] {
            if (openFolder) {
                openFolder(folder);
            } else {
                OpenFolder(folder);
            }
        });
    };
    // The first deck that gets a player page is the one Preview shows. Jobs finish on the
    // conversion thread; the page is read here only after that thread has ended.
    std::string firstPage;
    std::function<void(const ConversionJob&, JobOutcome)> finished = hooks.jobFinished;
    hooks.jobFinished = [finished, &firstPage](const ConversionJob& job, JobOutcome outcome) {
        if (finished)
            finished(job, outcome);
        if (outcome == JobOutcome::Converted && job.PlayerPage && firstPage.empty())
            firstPage = job.playerPagePath;
    };

    converting_ = true;
    const ConversionSettings settings = settings_;
    ConversionSummary summary;
    QEventLoop loop;
    std::thread worker([&] {
        PrepareThreadForCrashReport();
        summary = ConvertAll(paths, settings, hooks);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    summary_ = summary;
    converting_ = false;
    previewPage_ = firstPage;
    preview_->setEnabled(!previewPage_.empty());
    emit conversionFinished();
}

void MainDialog::Preview() {
    if (previewPage_.empty())
        return;
    const size_t slash = previewPage_.rfind('/');
    const std::string folder = previewPage_.substr(0, slash);
    const std::string page = previewPage_.substr(slash + 1);
    if (!previewServer_->running() || previewServer_->folder() != folder) {
        std::string why;
        if (!previewServer_->Start(folder, why)) {
            ReportError("Cannot start the preview: " + why);
            return;
        }
    }
    const std::string url = previewServer_->Url(page);
    if (!OpenUrl(QUrl(QString::fromStdString(url))))
        ReportError("Unable to open hyperlink:\n\n" + url);
}

void MainDialog::ShowAbout() {
    AboutDialog about(this);
    about.exec();
}

void MainDialog::ShowHelp() {
    ShowOnlineHelp();
}

void MainDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();  // Escape does not close the main window; Exit does
        return;
    }
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & Qt::ShiftModifier)) {
        event->accept();
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MainDialog::closeEvent(QCloseEvent* event) {
    // The window stays while a conversion runs; the conversion ends through Cancel.
    if (converting_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace lv
