#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace lv {

// A number field with up and down buttons. The field takes digits only but any number
// of them, so a value out of range stays as typed until the page checks it when the
// field loses the focus (editingLeft). The buttons and the Up and Down keys step within
// the range and report the new value at once (stepped).
class NumberEdit : public QWidget {
    Q_OBJECT

public:
    NumberEdit(int lower, int upper, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return edit_; }
    QString text() const;
    void setText(const QString& text);
    void SetValue(int value);
    int lower() const { return lower_; }
    int upper() const { return upper_; }
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

    // One step up (+1) or down (-1) from the field's number, kept within the range.
    void StepBy(int steps);

signals:
    // The field lost the focus to another control of the window.
    void editingLeft();
    void stepped(int value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int lower_;
    int upper_;
    QLineEdit* edit_;
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace lv
