/*
 * Keeps colour_ and the button's swatch icon and tooltip in step. Every change goes through
 * SetColour, which redraws the swatch, and only a choice made in the dialog emits colourChosen.
 */
#include "app/ColourPicker.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace lv {

ColourPicker::ColourPicker(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setIconSize(QSize(32, 16));
    UpdateSwatch();
    connect(this, &QPushButton::clicked, this, &ColourPicker::Choose);
}

void ColourPicker::SetColour(const QColor& colour) {
    colour_ = colour;
    UpdateSwatch();
}

void ColourPicker::Choose() {
    // The button text, with its mnemonic ampersands removed, becomes the dialog title.
    const QColor chosen = QColorDialog::getColor(colour_, this, text().remove(QLatin1Char('&')));
    if (!chosen.isValid())
        return;  // cancelled
    SetColour(chosen);
    emit colourChosen(chosen);
}

void ColourPicker::UpdateSwatch() {
    QPixmap swatch(iconSize());
    swatch.fill(colour_);
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::WindowText));
    // The rectangle is shrunk by one pixel so the outline's right and bottom edges fall inside the
    // pixmap.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIcon(QIcon(swatch));
    setToolTip(colour_.name(QColor::HexRgb));
}

}  // namespace lv
