#include "app/NumberEdit.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ValidateRangeEdit.h"

namespace lv {
namespace {

QToolButton* MakeArrowButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);  // the field keeps the focus, as with a spin box
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    return button;
}

}  // namespace

NumberEdit::NumberEdit(int lower, int upper, QWidget* parent)
    : QWidget(parent), lower_(lower), upper_(upper) {
    edit_ = new QLineEdit(this);
    edit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit_));
    edit_->setAlignment(Qt::AlignRight);
    // Room for six digits: the field need not be wider than its numbers.
    edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    edit_->setMaximumWidth(edit_->minimumWidth());
    edit_->installEventFilter(this);
    up_ = MakeArrowButton(Qt::UpArrow, this);
    down_ = MakeArrowButton(Qt::DownArrow, this);
    up_->setAccessibleName(tr("Up"));
    down_->setAccessibleName(tr("Down"));

    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit_, 1);
    layout->addLayout(arrows);
    setFocusProxy(edit_);
    setFocusPolicy(edit_->focusPolicy());

    connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

QString NumberEdit::text() const {
    return edit_->text();
}

void NumberEdit::setText(const QString& text) {
    edit_->setText(text);
}

void NumberEdit::SetValue(int value) {
    edit_->setText(QString::number(value));
}

void NumberEdit::StepBy(int steps) {
    const int current = std::clamp<int>(LeadingNumber(edit_->text().toStdString()), lower_, upper_);
    const int next = std::clamp(current + steps, lower_, upper_);
    SetValue(next);
    emit stepped(next);
}

bool NumberEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_) {
        if (event->type() == QEvent::FocusOut) {
            // Only a move to another control counts: opening the field's menu, switching
            // to another program or closing the window does not.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                // The field finishes losing the focus first (it drops its selection
                // then), so that the check may give it back with the text selected.
                static_cast<QObject*>(edit_)->event(event);
                emit editingLeft();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                StepBy(key->key() == Qt::Key_Up ? 1 : -1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace lv
