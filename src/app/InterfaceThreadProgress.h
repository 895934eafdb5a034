#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "core/ProgressCallback.h"

class QWidget;

namespace lv {

class ProgressWindow;

// Runs `call` on the interface thread and waits for it; at once when already there.
void RunOnInterfaceThread(const std::function<void()>& call);

// The progress of a job converted off the interface thread: a ProgressWindow made,
// driven and destroyed on the interface thread, each call waiting for it there. The
// window's Cancel (button, Escape, title bar) cancels the job at once, through the
// job's cancellation, whatever the job is doing.
class InterfaceThreadProgress : public ProgressCallback {
public:
    explicit InterfaceThreadProgress(QWidget* owner);
    ~InterfaceThreadProgress() override;
    InterfaceThreadProgress(const InterfaceThreadProgress&) = delete;
    InterfaceThreadProgress& operator=(const InterfaceThreadProgress&) = delete;

    int Report(int kind, const std::string& text, int number) override;

private:
    QPointer<ProgressWindow> window_;
    std::unique_ptr<Cancellation::Hook> hook_;
};

}  // namespace lv
