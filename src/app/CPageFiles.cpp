/*
 * The Files page wires Add, Remove and Reset to the ConversionList. It keeps Remove and Reset
 * enabled only while they have something to act on. Every change to the list's contents or
 * selection runs UpdateButtons.
 */
#include "app/CPageFiles.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ConversionList.h"
#include "app/PresentationTypes.h"

namespace lv {

CPageFiles::CPageFiles(QWidget* parent) : PropertyPage(parent) {
    list_ = new ConversionList(this);
    add_ = new QPushButton(tr("&Add..."), this);
    remove_ = new QPushButton(tr("&Remove"), this);
    reset_ = new QPushButton(tr("R&eset"), this);
    remove_->setEnabled(false);
    reset_->setEnabled(false);
    hint_ = new QLabel(tr("You can also drag presentations onto the list."), this);
    hint_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hint_->setEnabled(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    buttons->addWidget(reset_);
    buttons->addStretch(1);
    auto* layout = new QGridLayout(this);
    layout->addWidget(list_, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(hint_, 1, 0, 1, 2);

    connect(add_, &QPushButton::clicked, this, &CPageFiles::OnAdd);
    connect(remove_, &QPushButton::clicked, list_, &ConversionList::RemoveSelected);
    // The lambda emits pathsChanged itself after clearing, so UpdateButtons then disables Reset
    // and Remove.
    connect(reset_, &QPushButton::clicked, list_, [this] {
        list_->clear();
        emit list_->pathsChanged();
    });
    connect(list_, &ConversionList::pathsChanged, this, &CPageFiles::UpdateButtons);
    connect(list_, &QListWidget::itemSelectionChanged, this, &CPageFiles::UpdateButtons);
}

QStringList CPageFiles::Paths() const {
    return list_->Paths();
}

void CPageFiles::AddPaths(const QStringList& paths) {
    for (const QString& path : paths)
        list_->AddPath(path);
}

void CPageFiles::OnAdd() {
    const QStringList paths = QFileDialog::getOpenFileNames(
        this, tr("Select PowerPoint Presentations"), lastFolder_, PresentationNameFilter());
    if (paths.isEmpty())
        return;
    // The folder of the first chosen file opens the next Add dialog; it is kept only as long as
    // the page exists.
    lastFolder_ = QFileInfo(paths.first()).absolutePath();
    QStringList absolute;
    // Paths reach the list in absolute form, whatever form the dialog returned them in.
    for (const QString& path : paths)
        absolute << QFileInfo(path).absoluteFilePath();
    AddPaths(absolute);
}

void CPageFiles::UpdateButtons() {
    reset_->setEnabled(list_->count() > 0);
    // Remove needs a selection and Reset needs any entry, so an empty list disables both.
    remove_->setEnabled(!list_->selectedItems().isEmpty());
}

}  // namespace lv
