#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ConversionJob.h"
#include "core/ConversionSettings.h"
#include "core/ConvertAll.h"
#include "core/JobOutcome.h"
#include "core/ProgressCallback.h"

namespace lv {

// What the converter plugs into a run through conversion services.
struct RemoteHooks {
    // "http://HOST:PORT" of each service, tried in turn.
    std::vector<std::string> services;
    // Requests at a time, spread over the services.
    int parallelRequests = 1;
    // A request answered 429 or 503, or whose connection failed or was lost (a balancer
    // answers 502 then), is sent again, to the next service, this many times at most,
    // after a pause that doubles from 0.25 s up to 8 s (or the Retry-After asked).
    int retries = 8;
    std::function<std::unique_ptr<ProgressCallback>(const ConversionJob&)> makeProgress;
    std::function<void(const ConversionJob&, JobOutcome)> jobFinished;
    // Once true no further request starts and the ones under way are abandoned (the
    // services then cancel their conversions); their decks end as cancelled.
    std::function<bool()> stopRequested;
};

// Converts every path through the services with POST /convert, as ConvertAll converts
// them here: the same output names (decided here, "NAME-2" for a later deck of the same
// name, with the same warning), the sound movies numbered as a run in list order numbers
// them, the same files. Each deck's files are written once its answer is whole and its
// numbering is settled, each to a temporary name renamed into place; decks are written
// in list order. A deck is sent with the numbering that the answers known so far imply,
// and sent again in the rare case an earlier deck's sound movies prove it wrong.
ConversionSummary ConvertThroughServices(const std::vector<std::string>& paths,
                                         const ConversionSettings& settings,
                                         const RemoteHooks& hooks);

}  // namespace lv
