/*
 * A widget that paints an SVG picture scaled to its own size, its height following the picture's
 * proportions through heightForWidth.
 */
#include "app/Banner.h"

#include <QPainter>

#include "app/SvgArt.h"

namespace lv {

Banner::Banner(const QString& pictureName, QWidget* parent)
    : QWidget(parent), pictureName_(pictureName), pictureSize_(SvgSize(pictureName)) {
    // The fallback keeps both dimensions positive, so heightForWidth never divides by zero.
    if (pictureSize_.isEmpty())
        pictureSize_ = QSize(396, 53);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int Banner::heightForWidth(int width) const {
    // Rounds to the nearest pixel: for a 396 by 53 picture at width 400, (21200 + 198) / 396 gives
    // 54.
    return (width * pictureSize_.height() + pictureSize_.width() / 2) / pictureSize_.width();
}

QSize Banner::sizeHint() const {
    // Narrow on its own: the sheet and the buttons set the window's width.
    const int width = pictureSize_.width() / 4;
    return QSize(width, heightForWidth(width));
}

QSize Banner::minimumSizeHint() const {
    return sizeHint();
}

void Banner::FitWidth(int width) {
    setFixedSize(width, heightForWidth(width));
}

void Banner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(rect(), SvgPixmap(pictureName_, size(), devicePixelRatioF()));
}

}  // namespace lv
