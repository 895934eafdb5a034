#pragma once

#include <functional>
#include <string>

namespace lv::office {

// The name of our offices' pipes: "lumivane_<owner process id>_<folder suffix>", where the
// office's private folder is "lvoffice-<folder suffix>".
std::string OfficePipeName(int ownerPid, const std::string& folderSuffix);

// Whether `name` is the session folder an office with process id `pid` makes in the
// temporary folder: "lu" + the id + one to six base-36 digits (a counter, not padded) +
// ".tmp". Not when the name also reads as the folder of another living process whose id
// starts with `pid` (office 2469's "lu2469" + "2ab" against office 24692's "lu24692" +
// "ab"); `processExists` tells whether a process id is alive.
bool IsSessionFolderName(const std::string& name, int pid,
                         const std::function<bool(long)>& processExists);

// Removes what offices of processes that were killed left behind: the pipe socket files
// "OSL_PIPE_<uid>_lumivane_*" in `pipeFolder` whose owner process is gone and on which no
// office listens, with the private folders "lvoffice-*" in `tempFolder` they name. Only
// files of our own user are touched. Never throws.
void RemoveStaleOfficeFiles(const std::string& pipeFolder, const std::string& tempFolder);

}  // namespace lv::office
