#pragma once

#include "office/Application.h"
#include "platform/Cancellation.h"

namespace lv {

// The office of one job, ended at once (Abort) when the job is cancelled, whichever
// thread cancels it, so that a long export stops now instead of when it is done.
office::ApplicationFactory CancellableOffice(office::ApplicationFactory start,
                                             Cancellation& cancellation);

}  // namespace lv
