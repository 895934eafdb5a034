#include "app/SvgArt.h"

#include <QPainter>
#include <QSvgRenderer>

// The pictures are compiled into this static library; registering them here makes sure
// the linker keeps them in every program that draws one.
static void RegisterPictures() {
    Q_INIT_RESOURCE(resources);
}

namespace lv {
namespace {

QString ResourcePath(const QString& name) {
    static const bool registered = (RegisterPictures(), true);
    (void)registered;
    return QStringLiteral(":/lumivane/%1.svg").arg(name);
}

}  // namespace

QPixmap SvgPixmap(const QString& name, const QSize& size, qreal devicePixelRatio) {
    QSvgRenderer renderer(ResourcePath(name));
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return pixmap;
}

QIcon SvgIcon(const QString& name) {
    QIcon icon;
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(SvgPixmap(name, QSize(side, side)));
    return icon;
}

QSize SvgSize(const QString& name) {
    return QSvgRenderer(ResourcePath(name)).defaultSize();
}

}  // namespace lv
