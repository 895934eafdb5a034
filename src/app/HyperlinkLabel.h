#pragma once

#include <QLabel>
#include <QUrl>

namespace lv {

// A text that opens an address when clicked: shown in pure blue, with the hand cursor,
// underlined while the mouse is over it. When the address cannot be opened the user
// hears a beep and reads "Unable to open hyperlink:" with the address.
class HyperlinkLabel : public QLabel {
    Q_OBJECT

public:
    HyperlinkLabel(const QString& text, const QUrl& address, QWidget* parent = nullptr);

    const QUrl& address() const { return address_; }
    bool hot() const { return hot_; }
    // Opens the address as a click does; returns whether it was opened.
    bool Open();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetHot(bool hot);

    QUrl address_;
    bool hot_ = false;
};

}  // namespace lv
