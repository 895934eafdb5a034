#pragma once

#include <QWidget>

namespace lv {

// A picture that fills its width and keeps its proportions: the banner across the top
// of the main window and of the About box. The window's layout decides the width.
class Banner : public QWidget {
    Q_OBJECT

public:
    explicit Banner(const QString& pictureName, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Makes the banner exactly `width` pixels wide, its height following.
    void FitWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString pictureName_;
    QSize pictureSize_;
};

}  // namespace lv
