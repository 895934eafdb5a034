#pragma once

#include <functional>
#include <memory>

#include "office/Presentations.h"

namespace lv::office {

// The presentation program: one running instance, driven through its object model.
// Every member may throw AutomationError. One thread uses an Application at a time;
// several Applications may run at once.
class Application {
public:
    virtual ~Application() = default;

    virtual std::unique_ptr<office::Presentations> Presentations() = 0;

    // Ends the instance: its presentations are closed unsaved and its process, if
    // any, is gone when Quit returns. Never throws; later calls on it or on its
    // objects throw OfficeClosed. The destructor quits too.
    virtual void Quit() = 0;

    // Ends the instance at once, from any thread, while another thread may be inside a
    // call on it (a user's Cancel): that call and every later one throw
    // AutomationError. Quit must still be called, by the thread using the instance, to
    // clean up. Instances that cannot be interrupted do nothing here.
    virtual void Abort() {}
};

// Starts an instance ("creates the application object"); throws AutomationError with
// OfficeNotStarted and the reason when it cannot.
using ApplicationFactory = std::function<std::unique_ptr<Application>()>;

}  // namespace lv::office
