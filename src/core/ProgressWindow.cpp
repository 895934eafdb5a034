/*
 * Implements the progress window that a conversion drives through Report. A start call clears the
 * text and the cancelled flag, puts the position at 0 and sets the range. Each step call sets the
 * text, advances by the step and updates the caption percentage, then dispatches pending events so
 * that Cancel, Escape or closing can act. A show call disables the main window and keeps this one
 * enabled. After a modal Cancel, closed_ makes Create, MakeModal, SetText, SetPosition and Pump
 * return at once.
 */
#include "core/ProgressWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lv {
namespace {
constexpr int kMargin = 10;
constexpr int kLayoutWidth = 390;
constexpr int kTextLines = 4;
}  // namespace

// Adding 0.5 before truncating rounds to the nearest whole number: with range 0..3, position 1
// gives 33.3 → 33 and position 2 gives 66.7 → 67. An empty or inverted range returns 0 instead of
// dividing by zero, and doubles keep the subtractions from overflowing int.
int ProgressPercentage(int lower, int upper, int position) {
    if (upper <= lower)
        return 0;
    double value =
        (static_cast<double>(position) - lower) * 100.0 / (static_cast<double>(upper) - lower);
    return static_cast<int>(value + 0.5);
}

ProgressWindow::ProgressWindow(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), owner_(owner) {
    // The window appears without taking activation, so the main window keeps the focus until
    // MakeModal or Pump activates this one.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::BusyCursor);
    setFont(QApplication::font("QMessageBox"));
    setWindowTitle(title_);

    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(false);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for four lines whatever the text, so the window never jumps in size.
    label_->setFixedHeight(QFontMetrics(font()).lineSpacing() * kTextLines);
    label_->setFixedWidth(kLayoutWidth);

    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    bar_->setRange(lower_, upper_);
    bar_->setValue(position_);

    cancelButton_ = new QPushButton(QStringLiteral(" Cancel "), this);
    cancelButton_->setAutoDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this, [this] { Cancel(); });

    auto* row = new QHBoxLayout;
    row->setSpacing(kMargin);
    row->addWidget(bar_, 1);
    row->addWidget(cancelButton_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kMargin);
    column->addWidget(label_);
    column->addLayout(row);
    setFixedSize(sizeHint());
}

// Re-enables only a window that MakeModal itself disabled. disabledOwner_ is a QPointer, so it is
// null when that window is already gone.
ProgressWindow::~ProgressWindow() {
    if (modal_) {
        modal_ = false;
        if (disabledOwner_)
            disabledOwner_->setEnabled(true);
    }
}

QWidget* ProgressWindow::MainWindow() const {
    return owner_ ? owner_->window() : nullptr;
}

void ProgressWindow::Create(const QString& title) {
    if (closed_)
        return;
    title_ = title;
    setWindowTitle(title_);
    lastPercentage_ = 0;
    // Centres on the main window's frame when there is one, else on the available area of this
    // window's screen.
    if (QWidget* main = MainWindow()) {
        move(main->frameGeometry().center() - rect().center());
    } else if (QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
}

void ProgressWindow::MakeModal(const QString& title) {
    if (closed_)
        return;
    if (!isVisible())
        Create(title);
    QWidget* main = MainWindow();
    // The main window is recorded only when this call disables it, so the destructor never
    // re-enables a window that was disabled by someone else.
    if (main && main->isEnabled()) {
        main->setEnabled(false);
        disabledOwner_ = main;
    }
    // A window stays usable while the window that owns it is disabled.
    setEnabled(true);
    modal_ = true;
}

void ProgressWindow::SetRange(int lower, int upper, int step) {
    lower_ = lower;
    upper_ = upper;
    step_ = step;
    // When upper is not above lower, the bar gets the empty range lower..lower. lower_ and upper_
    // keep the values as given, so ProgressPercentage returns 0 for them.
    bar_->setRange(lower, upper > lower ? upper : lower);
}

void ProgressWindow::SetText(const std::string& text) {
    if (closed_)
        return;
    label_->setText(QString::fromStdString(text));
}

QString ProgressWindow::text() const {
    return label_->text();
}

void ProgressWindow::SetPosition(int position) {
    if (closed_)
        return;
    if (!isVisible())
        show();
    position_ = position;
    int percentage = ProgressPercentage(lower_, upper_, position);
    // The caption is rewritten only when the rounded percentage changes. With range 0..200,
    // positions 1 and 2 both give 1 (0.5 and 1.0 round to 1), so the second step leaves the title
    // alone.
    if (percentage != lastPercentage_) {
        lastPercentage_ = percentage;
        setWindowTitle(QStringLiteral("%1 [%2%]").arg(title_).arg(percentage));
    }
    bar_->setValue(position);
}

void ProgressWindow::Pump(bool escapeCancels) {
    if (closed_)
        return;
    escapeCancels_ = escapeCancels;
    // While modal and visible, activation is pulled back to this window before dispatching, so key
    // presses such as Escape reach it.
    if (modal_ && isVisible() && !isActiveWindow())
        activateWindow();
    // Each round dispatches what is queued; Cancel and Escape act inside it.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Escape is disabled only for the duration of a Pump(false) call; afterwards keyPressEvent
    // treats Escape as a cancel again.
    escapeCancels_ = true;
}

void ProgressWindow::Reset() {
    label_->clear();
    cancelled_ = false;
    // SetPosition shows the window again if it is hidden and not closed, so a Reset after a
    // non-modal Cancel brings the window back.
    SetPosition(0);
    update();
}

void ProgressWindow::Cancel() {
    cancelled_ = true;
    // The shared cancellation is cancelled before hiding, so a conversion on another thread can
    // stop at once. Only a modal window becomes closed_; a non-modal one can still be shown again.
    cancellation().Cancel();
    if (isVisible())
        hide();
    if (modal_)
        closed_ = true;
    if (QWidget* main = MainWindow()) {
        main->raise();
        main->activateWindow();
    }
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && escapeCancels_) {
        Cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    // Closing the window (title bar, window manager) is a cancel.
    Cancel();
    event->accept();
}

int ProgressWindow::Report(int kind, const std::string& text, int number) {
    switch (kind) {
        case kProgressStart:
            Reset();
            SetRange(0, number, 1);
            return 1;
        case kProgressStep:
            SetText(text);
            Step();
            Pump(true);
            // Returns 0 when Cancel ran before this step or during its Pump, which tells the
            // caller to stop.
            return cancelled_ ? 0 : 1;
        case kProgressShow:
            MakeModal(QStringLiteral("Progress"));
            return 1;
        default:
            return 1;
    }
}

}  // namespace lv
