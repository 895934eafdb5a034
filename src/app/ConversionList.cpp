/*
 * A list widget that holds presentation paths and accepts files dropped on it. AddPath is the one
 * way items are added, both by callers and by dropEvent, and it enforces the no-duplicate rule by
 * exact text comparison. AddPath and RemoveSelected emit pathsChanged after they change the list.
 * Drags are accepted whenever they carry URLs, and which of those are presentations is decided
 * only at drop time by DroppedPresentations.
 */
#include "app/ConversionList.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <algorithm>

#include "app/DroppedFiles.h"

namespace lv {

ConversionList::ConversionList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideMiddle);  // the file name stays readable in a long path
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Items cannot be dragged out of the list or moved within it; only drops from outside arrive.
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
}

bool ConversionList::Contains(const QString& path) const {
    // A linear scan with a case-sensitive exact match, so one path spelled in two letter cases is
    // kept twice.
    for (int i = 0; i < count(); ++i) {
        if (item(i)->text() == path)
            return true;
    }
    return false;
}

bool ConversionList::AddPath(const QString& path) {
    if (path.isEmpty() || Contains(path))
        return false;
    auto* entry = new QListWidgetItem(path);
    entry->setToolTip(path);
    // Putting the path at row 0 makes the newest path the first one converted.
    insertItem(0, entry);
    emit pathsChanged();
    return true;
}

QStringList ConversionList::Paths() const {
    QStringList paths;
    for (int i = 0; i < count(); ++i)
        paths << item(i)->text();
    return paths;
}

void ConversionList::RemoveSelected() {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    if (rows.empty())
        return;
    // Highest row first, so the rows still to delete keep their numbers.
    std::sort(rows.begin(), rows.end());
    // Repeated rows are removed so each row is deleted once. For example, rows {3,1,3} become
    // {1,3}, and then row 3 is taken before row 1.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        delete takeItem(*row);
    emit pathsChanged();
}

void ConversionList::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ConversionList::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ConversionList::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    // AddPath silently skips paths already in the list. Each new path lands at the top, so for a
    // drop of A, B, C, C ends up first.
    for (const QString& path : DroppedPresentations(event->mimeData()->urls()))
        AddPath(path);
    // The drop is reported as a copy, not a move, so the source application does not delete the
    // dropped files.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

}  // namespace lv
