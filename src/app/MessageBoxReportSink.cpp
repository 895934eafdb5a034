/*
 * Shows each report as a modal message box whose icon ReportIcon picks from the report's kind.
 * Show may be called from any thread. It runs ShowHere on the application's thread, directly or by
 * a queued call, and returns only after the box is closed.
 */
#include "app/MessageBoxReportSink.h"

#include <QApplication>
#include <QThread>

#include "app/ProductInfo.h"

namespace lv {

QMessageBox::Icon ReportIcon(ReportKind kind) {
    switch (kind) {
        case ReportKind::Error:
            return QMessageBox::Critical;
        case ReportKind::Warning:
            return QMessageBox::Warning;
        case ReportKind::Notice:
            return QMessageBox::NoIcon;
        case ReportKind::Information:
            return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

void MessageBoxReportSink::Show(ReportKind kind, const std::string& text, const std::string&) {
    const QString message = QString::fromStdString(text);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // On another thread, the blocking queued call makes the caller wait until the box on the
    // interface thread closes.
    if (QThread::currentThread() == app->thread()) {
        ShowHere(kind, message);
    } else {
        QMetaObject::invokeMethod(
            app, [this, kind, message] { ShowHere(kind, message); }, Qt::BlockingQueuedConnection);
    }
}

void MessageBoxReportSink::ShowHere(ReportKind kind, const QString& text) {
    // A hidden or deleted owner gives a box with no parent.
    QWidget* owner = owner_ && owner_->isVisible() ? owner_.data() : nullptr;
    QMessageBox box(ReportIcon(kind), ProductTitle(), text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace lv
