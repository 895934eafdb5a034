#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

namespace lv::test {

// A message box as the user saw it.
struct SeenBox {
    QMessageBox::Icon icon;
    QString text;
};

// Watches for modal windows while a test drives the program: every message box is
// recorded and closed with OK; the next window of another kind (a file dialog) goes to
// the handler given with HandleNext, or is rejected when there is none, so no test ever
// waits on a box.
class ModalWatcher : public QObject {
public:
    ModalWatcher();
    ~ModalWatcher() override;

    // Runs `handler` on the next modal window that is not a message box.
    void HandleNext(std::function<void(QWidget*)> handler);

    const std::vector<SeenBox>& boxes() const { return boxes_; }
    QStringList texts() const;
    void clear() { boxes_.clear(); }

private:
    void Poll();

    QTimer timer_;
    std::vector<SeenBox> boxes_;
    std::function<void(QWidget*)> handler_;
};

}  // namespace lv::test
