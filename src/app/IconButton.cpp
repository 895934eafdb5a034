/*
 * A push button with an SVG icon from the resources. When it has text, its size hints never drop
 * below 76 by 24 dialog units; icon-only buttons keep the style's own size. Enter and leave events
 * set hot_ and repaint, so the style draws the hover state that WA_Hover enables.
 */
#include "app/IconButton.h"

#include <QEnterEvent>
#include <QFontMetrics>

#include "app/SvgArt.h"

namespace lv {

IconButton::IconButton(const QString& iconName, const QString& text, QWidget* parent)
    : QPushButton(SvgIcon(iconName), text, parent) {
    setAttribute(Qt::WA_Hover);
    // Icon-only buttons get the smaller icon.
    const int side = text.isEmpty() ? 16 : 24;
    setIconSize(QSize(side, side));
}

QSize IconButton::DialogUnitSize() const {
    if (text().isEmpty())
        return QSize(0, 0);
    // Dialog units: a quarter of the average character width, an eighth of the height.
    const QFontMetrics metrics(font());
    // For example, an average character width of 7 px and a height of 16 px give 76*7/4 = 133 by
    // 24*16/8 = 48 pixels.
    return QSize(76 * metrics.averageCharWidth() / 4, 24 * metrics.height() / 8);
}

QSize IconButton::minimumSizeHint() const {
    // Qt's own hint wins where it is larger, as with a long label.
    return QPushButton::minimumSizeHint().expandedTo(DialogUnitSize());
}

QSize IconButton::sizeHint() const {
    return QPushButton::sizeHint().expandedTo(DialogUnitSize());
}

void IconButton::enterEvent(QEnterEvent* event) {
    hot_ = true;
    update();
    QPushButton::enterEvent(event);
}

void IconButton::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    QPushButton::leaveEvent(event);
}

}  // namespace lv
