/*
 * Routes every use of the ProgressWindow onto the interface thread while the conversion reports
 * from its own thread. The constructor creates the window and links its cancellation to this
 * callback's. Report forwards each message and waits for the answer. The destructor drops the link
 * before deleting the window.
 */
#include "app/InterfaceThreadProgress.h"

#include <QCoreApplication>
#include <QThread>

#include "core/ProgressWindow.h"

namespace lv {

void RunOnInterfaceThread(const std::function<void()>& call) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application, or when already on its thread, the call runs directly; a blocking
    // queued call from the interface thread to itself would deadlock.
    if (!app || QThread::currentThread() == app->thread()) {
        call();
        return;
    }
    // This blocks the calling thread until the call returns, so references the call captured stay
    // valid.
    QMetaObject::invokeMethod(app, call, Qt::BlockingQueuedConnection);
}

InterfaceThreadProgress::InterfaceThreadProgress(QWidget* owner) {
    RunOnInterfaceThread([this, owner] {
        window_ = new ProgressWindow(owner);
        hook_ = window_->cancellation().OnCancel([this] { cancellation().Cancel(); });
    });
}

InterfaceThreadProgress::~InterfaceThreadProgress() {
    RunOnInterfaceThread([this] {
        // The hook goes first, so the window's cancellation no longer calls into this object while
        // the window is being destroyed.
        hook_.reset();
        delete window_.data();  // re-enables the main window
    });
}

int InterfaceThreadProgress::Report(int kind, const std::string& text, int number) {
    int result = 1;
    RunOnInterfaceThread([&] {
        // window_ is a QPointer, so a window already deleted elsewhere is skipped and the result
        // stays 1.
        if (window_)
            result = window_->Report(kind, text, number);
    });
    // Once the job is cancelled, every progress step answers 0 even if the window answered
    // otherwise.
    if (kind == kProgressStep && cancellation().Cancelled())
        result = 0;
    return result;
}

}  // namespace lv
