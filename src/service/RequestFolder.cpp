/*
 * Makes a request's folder with mkdtemp, registers it as a live temporary path at once, then adds
 * its two subfolders; a failure there removes what was made before throwing.
 */
#include "service/RequestFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/RemoveTempFolder.h"
#include "platform/LiveTempPaths.h"
#include "platform/TempFile.h"

namespace lv {

RequestFolder::RequestFolder() {
    std::string pattern = TempFolder() + "/lvserve-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("cannot make a temporary folder in " + TempFolder() + ": " +
                                 std::strerror(errno));
    path_ = name.data();
    AddLiveTempPath(path_);
    if (::mkdir(deckFolder().c_str(), 0700) != 0 || ::mkdir(outputFolder().c_str(), 0700) != 0) {
        // errno is saved first, as removing the half-made folder may change it.
        const int error = errno;
        RemoveRequestFolder(Release());
        throw std::runtime_error("cannot make a temporary folder in " + TempFolder() + ": " +
                                 std::strerror(error));
    }
}

RequestFolder::~RequestFolder() {
    if (!path_.empty())
        RemoveRequestFolder(path_);
}

std::string RequestFolder::Release() {
    std::string path;
    path.swap(path_);
    return path;
}

void RemoveRequestFolder(const std::string& path) {
    // Removal comes before the live path is dropped, so an end in between still finds the folder
    // listed.
    RemoveTempFolder(path);
    DropLiveTempPath(path);
}

}  // namespace lv
