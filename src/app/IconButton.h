#pragma once

#include <QPushButton>

namespace lv {

// A command button with an icon beside its text (or an icon alone), drawn by the current
// style in its hover state while the mouse is over it. Its smallest size is the classic
// 76 x 24 dialog units of the window's font, so larger fonts give larger buttons.
class IconButton : public QPushButton {
    Q_OBJECT

public:
    // `iconName` names an SVG picture of the resources; `text` may be empty.
    IconButton(const QString& iconName, const QString& text, QWidget* parent = nullptr);

    // Whether the mouse is over the button (the hover state is drawn).
    bool hot() const { return hot_; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QSize DialogUnitSize() const;

    bool hot_ = false;
};

}  // namespace lv
