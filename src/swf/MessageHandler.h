#pragma once

#include <functional>
#include <string>

namespace lv::swf {

// Where one movie's warnings and errors go. Per movie: the library has no global state.
struct MessageHandler {
    std::function<void(const std::string&)> warning;
    std::function<void(const std::string&)> error;
};

}  // namespace lv::swf
