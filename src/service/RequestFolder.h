#pragma once

#include <string>

namespace lv {

// One request's private temporary folder, "lvserve-XXXXXX" in the system temporary
// folder (readable by the service only), with "deck/" for the upload and "out/" for
// what the converter writes. It is a live temporary path while it exists, so a service
// that ends at once still removes it, and goes with everything in it when the
// RequestFolder is destroyed, unless it was handed on (Release).
class RequestFolder {
public:
    RequestFolder();  // throws std::runtime_error with the reason when it cannot be made
    ~RequestFolder();
    RequestFolder(const RequestFolder&) = delete;
    RequestFolder& operator=(const RequestFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string deckFolder() const { return path_ + "/deck"; }
    std::string outputFolder() const { return path_ + "/out"; }

    // Gives up the folder: whoever took path() now removes it (RemoveRequestFolder).
    std::string Release();

private:
    std::string path_;
};

// Removes a request's folder and everything in it, and forgets it as a live path.
void RemoveRequestFolder(const std::string& path);

}  // namespace lv
