#include "swf/actionscript/ActionScript.h"

namespace lv::swf {

std::string CompileError::text() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + cause;
}

}  // namespace lv::swf
