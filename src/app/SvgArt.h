#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace lv {

// The program's pictures are SVG files in its resources (":/lumivane/NAME.svg"). They
// are drawn here at the sizes asked for, so no image plug-in is needed at run time.

// A pixmap of `name` at `size` device-independent pixels, sharp on high-density screens.
QPixmap SvgPixmap(const QString& name, const QSize& size, qreal devicePixelRatio = 1.0);

// An icon of `name` with pixmaps at the usual icon sizes.
QIcon SvgIcon(const QString& name);

// The picture's own size (its view box).
QSize SvgSize(const QString& name);

}  // namespace lv
