#pragma once

#include <QColor>
#include <QPushButton>

namespace lv {

// A button that shows a colour beside its text and, when clicked, lets the user choose
// another in the colour dialog; colourChosen tells the new colour.
class ColourPicker : public QPushButton {
    Q_OBJECT

public:
    explicit ColourPicker(const QString& text, QWidget* parent = nullptr);

    QColor colour() const { return colour_; }
    // Shows `colour`; does not emit colourChosen.
    void SetColour(const QColor& colour);

signals:
    void colourChosen(const QColor& colour);

private:
    void Choose();
    void UpdateSwatch();

    QColor colour_ = Qt::black;
};

}  // namespace lv
