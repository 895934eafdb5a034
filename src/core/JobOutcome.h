#pragma once

namespace lv {

// How one deck's conversion ended.
enum class JobOutcome {
    Converted,  // every output written
    Failed,     // an error was reported; nothing half-written is left, but a movie
                //   whose page could not be written (or whose build reported an
                //   SWF-GEN-ERROR) is whole and stays
    Cancelled,  // the user cancelled; nothing of the job is left
};

}  // namespace lv
