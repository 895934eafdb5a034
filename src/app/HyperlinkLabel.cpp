/*
 * A QLabel that behaves as a link. Releasing the mouse inside it, and pressing Return, Enter or
 * Space, all go through Open, which reports a failure itself. Enter and leave events toggle hot_
 * together with the underline.
 */
#include "app/HyperlinkLabel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>

#include "app/OpenUrl.h"
#include "app/ProductInfo.h"

namespace lv {

HyperlinkLabel::HyperlinkLabel(const QString& text, const QUrl& address, QWidget* parent)
    : QLabel(text, parent), address_(address) {
    // Plain text, so an address or caption containing markup characters is shown literally.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    // Tab focus makes the link reachable from the keyboard, where keyPressEvent opens it.
    setFocusPolicy(Qt::TabFocus);
    setToolTip(address.toDisplayString());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));  // link, visited and hover
    setPalette(palette);
}

bool HyperlinkLabel::Open() {
    if (OpenUrl(address_))
        return true;
    QApplication::beep();
    // The message box is parented to the enclosing window rather than the small label.
    QMessageBox::warning(window(), ProductTitle(),
                         tr("Unable to open hyperlink:\n\n") + address_.toDisplayString());
    return false;
}

void HyperlinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the label cancels the click, as with a button that is pressed and then
    // dragged away from.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Open();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void HyperlinkLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        Open();
        return;
    }
    QLabel::keyPressEvent(event);
}

void HyperlinkLabel::enterEvent(QEnterEvent* event) {
    SetHot(true);
    QLabel::enterEvent(event);
}

void HyperlinkLabel::leaveEvent(QEvent* event) {
    SetHot(false);
    QLabel::leaveEvent(event);
}

// hot_ and the underline always change together, so hot() tells whether the underline is drawn.
void HyperlinkLabel::SetHot(bool hot) {
    hot_ = hot;
    QFont font = this->font();
    font.setUnderline(hot);
    setFont(font);
}

}  // namespace lv
