#pragma once

#include <QListWidget>
#include <QStringList>

namespace lv {

// The conversion list of the Files page: one full path per item, newest at the top, no
// path twice. Presentations dropped from a file manager are added (links resolved to
// their targets); folders and other files are not.
class ConversionList : public QListWidget {
    Q_OBJECT

public:
    explicit ConversionList(QWidget* parent = nullptr);

    // Inserts `path` at the top unless an item with exactly that text exists; returns
    // whether it was inserted.
    bool AddPath(const QString& path);
    bool Contains(const QString& path) const;
    // The paths from top to bottom: the order in which they are converted.
    QStringList Paths() const;
    // Deletes every selected item.
    void RemoveSelected();

signals:
    void pathsChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace lv
