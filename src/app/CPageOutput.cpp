/*
 * Builds the Output page and keeps its widgets and the shared ConversionSettings in step in both
 * directions. The constructor creates the widgets and wires each click straight into a settings
 * field, so no value waits for the page to be left. OnSetActive copies the settings back into the
 * widgets each time the page is shown, so values loaded after the page was built appear there. The
 * HTML box governs the two hidden branding and printing boxes, and the player-page box governs the
 * transcript choice, both when clicked and when shown. The folder field is read-only, so the
 * folder changes only through the dialog or SetOutputFolder.
 */
#include "app/CPageOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/IconButton.h"

namespace lv {
namespace {

// Any nonzero stored value shows as checked (2 shows as Checked), while the click handlers only
// ever store 0 or 1.
Qt::CheckState CheckState(int32_t value) {
    return value ? Qt::Checked : Qt::Unchecked;
}

}  // namespace

CPageOutput::CPageOutput(ConversionSettings& settings, QWidget* parent)
    : PropertyPage(parent), settings_(settings) {
    auto* folderLabel = new QLabel(tr("Output &folder:"), this);
    folder_ = new QLineEdit(this);
    folder_->setReadOnly(true);
    folderLabel->setBuddy(folder_);
    // With empty text, IconButton uses a 16-pixel icon and no dialog-unit minimum, so the
    // accessible name stands in for the missing label.
    browse_ = new IconButton(QStringLiteral("folder"), QString(), this);
    browse_->setToolTip(tr("Choose the output folder"));
    browse_->setAccessibleName(tr("Browse..."));

    openDest_ = new QCheckBox(tr("&Open the output folder when the conversion is done"), this);
    split_ = new QCheckBox(tr("Output each slide as a &separate SWF file"), this);
    html_ = new QCheckBox(tr("Generate an &HTML page for each movie"), this);
    playerPage_ = new QCheckBox(tr("Page that plays in current browsers (Ruffle)"), this);
    playerPage_->setToolTip(
        tr("Also writes NAME.html, which plays the movie through a copy of the Ruffle "
           "player placed in the output folder. Browsers run it from a web server, not "
           "from a file: use Preview to view it."));
    transcriptLabel_ = new QLabel(tr("Deck's &text below the movie:"), this);
    // The item order is the stored Transcript value: index 0 None, 1 Shown, 2 Folded. The
    // activated handler stores the index exactly as it is.
    transcript_ = new QComboBox(this);
    transcript_->addItem(tr("None"));
    transcript_->addItem(tr("Shown"));
    transcript_->addItem(tr("Folded, one part per slide"));
    transcript_->setToolTip(
        tr("The player page carries each slide's text, its pictures' descriptions and its "
           "notes, for screen readers, search engines and readers who cannot see the movie."));
    transcriptLabel_->setBuddy(transcript_);
    noBrand_ = new QCheckBox(tr("No branding in the HTML page"), this);
    noPrint_ = new QCheckBox(tr("No printing from the HTML page"), this);
    // Though hidden, these boxes stay live: their handlers and OnSetActive keep NoBrand and
    // NoPrint in step, and OnHtmlClicked clears them.
    noBrand_->hide();
    noPrint_->hide();

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderLabel);
    layout->addLayout(folderRow);
    layout->addSpacing(8);
    layout->addWidget(openDest_);
    layout->addWidget(split_);
    layout->addWidget(html_);
    layout->addWidget(playerPage_);
    auto* transcriptRow = new QHBoxLayout;
    // Indents the transcript row under the player-page box it depends on.
    transcriptRow->addSpacing(24);
    transcriptRow->addWidget(transcriptLabel_);
    transcriptRow->addWidget(transcript_, 1);
    layout->addLayout(transcriptRow);
    layout->addWidget(noBrand_);
    layout->addWidget(noPrint_);
    layout->addStretch(1);

    connect(browse_, &QPushButton::clicked, this, &CPageOutput::OnBrowse);
    connect(openDest_, &QCheckBox::clicked, this,
            [this](bool checked) { settings_.OpenDest = checked ? 1 : 0; });
    connect(split_, &QCheckBox::clicked, this,
            [this](bool checked) { settings_.SplitPPT = checked ? 1 : 0; });
    connect(html_, &QCheckBox::clicked, this, &CPageOutput::OnHtmlClicked);
    connect(playerPage_, &QCheckBox::clicked, this, &CPageOutput::OnPlayerPageClicked);
    // activated fires only on a user's choice, not on setCurrentIndex in OnSetActive, so showing
    // the page never writes Transcript.
    connect(transcript_, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { settings_.Transcript = index; });
    connect(noBrand_, &QCheckBox::clicked, this,
            [this](bool checked) { settings_.NoBrand = checked ? 1 : 0; });
    connect(noPrint_, &QCheckBox::clicked, this,
            [this](bool checked) { settings_.NoPrint = checked ? 1 : 0; });
}

void CPageOutput::OnSetActive() {
    split_->setCheckState(CheckState(settings_.SplitPPT));
    html_->setCheckState(CheckState(settings_.GenHTML));
    playerPage_->setCheckState(CheckState(settings_.PlayerPage));
    // A stored value the page does not know shows (and is used) as the default.
    transcript_->setCurrentIndex(
        settings_.Transcript >= 0 && settings_.Transcript <= 2 ? settings_.Transcript : 2);
    // This applies the same rule as OnPlayerPageClicked, so the enabled state is right as soon as
    // the page is shown.
    transcript_->setEnabled(settings_.PlayerPage != 0);
    transcriptLabel_->setEnabled(settings_.PlayerPage != 0);
    noBrand_->setCheckState(CheckState(settings_.NoBrand));
    noPrint_->setCheckState(CheckState(settings_.NoPrint));
    openDest_->setCheckState(CheckState(settings_.OpenDest));
    // The field shows native separators, while the stored path keeps Qt's forward slashes.
    folder_->setText(QDir::toNativeSeparators(QString::fromStdString(settings_.OutputDir)));
    noBrand_->setEnabled(settings_.GenHTML != 0);
    noPrint_->setEnabled(settings_.GenHTML != 0);
}

void CPageOutput::OnHtmlClicked(bool checked) {
    settings_.GenHTML = checked ? 1 : 0;
    noBrand_->setEnabled(checked);
    noPrint_->setEnabled(checked);
    // Unchecking HTML clears both dependent options in the widgets and in the settings, so neither
    // stays set while disabled. Checking HTML again leaves them off until they are clicked.
    if (!checked) {
        noBrand_->setChecked(false);
        noPrint_->setChecked(false);
        settings_.NoBrand = 0;
        settings_.NoPrint = 0;
    }
}

void CPageOutput::OnPlayerPageClicked(bool checked) {
    settings_.PlayerPage = checked ? 1 : 0;
    // Only availability changes here; Transcript keeps its stored value while disabled.
    transcript_->setEnabled(checked);
    transcriptLabel_->setEnabled(checked);
}

void CPageOutput::SetOutputFolder(const QString& folder) {
    // A relative folder resolves against the working directory, and cleanPath removes '.', '..'
    // and doubled separators. For example, 'out/../decks' from /home/u gives /home/u/decks.
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    folder_->setText(QDir::toNativeSeparators(path));
    settings_.OutputDir = path.toStdString();
}

void CPageOutput::OnBrowse() {
    // The dialog opens at the stored folder. A cancel returns an empty string, which leaves the
    // setting untouched.
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Please select the output folder"), QString::fromStdString(settings_.OutputDir),
        QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        SetOutputFolder(folder);
}

}  // namespace lv
