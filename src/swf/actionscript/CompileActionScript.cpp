#include "swf/actionscript/ActionScript.h"

namespace lv::swf {

bool CompileActionScript(std::string_view, std::vector<uint8_t>&, CompileError& error) {
    error = CompileError{1, 1, "not implemented yet"};
    return false;
}

}  // namespace lv::swf
