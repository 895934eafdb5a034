#pragma once

#include <QStringList>

#include "app/PropertyPage.h"

class QLabel;
class QPushButton;

namespace lv {

class ConversionList;

// The Files page: the conversion list with Add, Remove and Reset. The list is the only
// store of the presentations to convert and starts empty with every run.
class CPageFiles : public PropertyPage {
    Q_OBJECT

public:
    explicit CPageFiles(QWidget* parent = nullptr);

    // The paths to convert, top first.
    QStringList Paths() const;
    // Adds paths as the Add dialog does: each one at the top unless already listed.
    void AddPaths(const QStringList& paths);

    ConversionList* list() const { return list_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* resetButton() const { return reset_; }

private:
    void OnAdd();
    void UpdateButtons();

    ConversionList* list_;
    QPushButton* add_;
    QPushButton* remove_;
    QPushButton* reset_;
    QLabel* hint_;
    QString lastFolder_;
};

}  // namespace lv
