#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "core/ProgressCallback.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace lv {

// The whole-number percentage shown in the caption: 0 when the range is empty.
int ProgressPercentage(int lower, int upper, int position);

// The small window shown while a deck is converted: caption with percentage, up to
// four lines of text, a bar and a Cancel button. Pump() dispatches pending events, for
// a conversion that runs on the interface thread itself. Cancel (button, Escape, title
// bar) also cancels the window's cancellation() at once, so that a conversion running
// on another thread stops its office without waiting for the next stage.
class ProgressWindow : public QWidget, public ProgressCallback {
    Q_OBJECT  // so that qobject_cast and findChildren tell it from other widgets

        public : explicit ProgressWindow(QWidget* owner = nullptr);
    ~ProgressWindow() override;  // re-enables the owner when the window made it modal

    // Shows the window centred on its owner, without taking the focus.
    void Create(const QString& title = QStringLiteral("Progress"));
    // Creates the window when needed, then disables the owner's window so that only
    // this window takes input.
    void MakeModal(const QString& title = QStringLiteral("Progress"));

    void SetRange(int lower, int upper, int step = 1);
    void SetText(const std::string& text);  // shown as it is, "%" and all
    void SetPosition(int position);
    void Step() { SetPosition(position_ + step_); }
    // Dispatches pending events until none is left or the window is cancelled.
    void Pump(bool escapeCancels = true);
    // Empties the text, sets the position to 0 and clears the cancelled flag.
    void Reset();
    // Hides the window at once and brings the main window forward. Later calls that
    // would show the window do nothing; cancelled() stays readable.
    void Cancel();

    bool cancelled() const { return cancelled_; }
    bool modal() const { return modal_; }
    int position() const { return position_; }
    QString text() const;

    int Report(int kind, const std::string& text, int number) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* MainWindow() const;

    QString title_ = QStringLiteral("Progress");
    int lower_ = 0;
    int upper_ = 100;
    int step_ = 1;
    int position_ = 0;
    int lastPercentage_ = 0;
    bool cancelled_ = false;
    bool closed_ = false;  // cancelled while modal: the window is gone for good
    bool modal_ = false;
    bool escapeCancels_ = true;
    QPointer<QWidget> owner_;
    QPointer<QWidget> disabledOwner_;
    QLabel* label_;
    QProgressBar* bar_;
    QPushButton* cancelButton_;
};

}  // namespace lv
