#pragma once

#include <string>

namespace lv::office {

// The name of our offices' pipes: "lumivane_<owner process id>_<folder suffix>", where the
// office's private folder is "lvoffice-<folder suffix>".
std::string OfficePipeName(int ownerPid, const std::string& folderSuffix);

// Removes what offices of processes that were killed left behind: the pipe socket files
// "OSL_PIPE_<uid>_lumivane_*" in `pipeFolder` whose owner process is gone and on which no
// office listens, with the private folders "lvoffice-*" in `tempFolder` they name. Only
// files of our own user are touched. Never throws.
void RemoveStaleOfficeFiles(const std::string& pipeFolder, const std::string& tempFolder);

}  // namespace lv::office
