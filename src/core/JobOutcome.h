#pragma once

namespace lv {

// How one deck's conversion ended.
enum class JobOutcome {
    Converted,  // every output written
    Failed,     // a failure was reported; nothing half-written is left
    Cancelled,  // the user cancelled; nothing of the job is left
};

}  // namespace lv
