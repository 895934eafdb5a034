/*
 * Closes modal windows while a test runs, polling every 10 ms from construction on. Each message
 * box is recorded and then closed. Any other modal goes once to the pending handler, or is
 * rejected when it is a dialog.
 */
#include "ModalWatcher.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>

namespace lv::test {

ModalWatcher::ModalWatcher() {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &ModalWatcher::Poll);
    timer_.start();
}

ModalWatcher::~ModalWatcher() = default;

void ModalWatcher::HandleNext(std::function<void(QWidget*)> handler) {
    handler_ = std::move(handler);
}

QStringList ModalWatcher::texts() const {
    QStringList list;
    for (const SeenBox& box : boxes_)
        list << box.text;
    return list;
}

void ModalWatcher::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        boxes_.push_back({box->icon(), box->text()});
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
        } else {
            box->accept();
        }
        return;
    }
    if (handler_) {
        // The handler is moved out and cleared before it runs, so it fires only once and may call
        // HandleNext again for a later window.
        auto handler = std::move(handler_);
        handler_ = nullptr;
        handler(modal);
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
    }
}

}  // namespace lv::test
