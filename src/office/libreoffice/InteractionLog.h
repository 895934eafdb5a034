#pragma once

#include <string>
#include <vector>

namespace lv::office {

// What the office asked while loading a file.
struct InteractionLog {
    bool passwordRequested = false;     // the file is encrypted
    bool repairOffered = false;         // a broken package
    bool filterRequested = false;       // no import filter recognised the file
    std::vector<std::string> requests;  // the request types, in order
};

}  // namespace lv::office
