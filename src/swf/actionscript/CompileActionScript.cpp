/*
 * Compiles a script in three steps: it parses, generates action records into an ActionWriter, and
 * then takes the writer's bytes. Any CompileFailure or allocation failure is reported through the
 * error argument instead of being thrown.
 */
#include "swf/actionscript/ActionScript.h"

#include "swf/actionscript/ActionWriter.h"
#include "swf/actionscript/CodeGenerator.h"
#include "swf/actionscript/CompileFailure.h"
#include "swf/actionscript/Parser.h"

namespace lv::swf {

bool CompileActionScript(std::string_view source, const CompileOptions& options,
                         std::vector<uint8_t>& out, CompileError& error) {
    try {
        const std::vector<as::StmtPtr> program = as::Parse(source, options.swfVersion);
        as::ActionWriter writer(options.swfVersion);
        as::GenerateCode(program, writer);
        const std::vector<uint8_t> code = writer.take();
        // Bytes already in out stay, because this appends. Bytes are added only after generation
        // has finished, so a compile error leaves out unchanged.
        out.insert(out.end(), code.begin(), code.end());
        return true;
    } catch (const as::CompileFailure& failure) {
        error = failure.error;
    } catch (const std::bad_alloc&) {
        error = CompileError{1, 1, "out of memory"};
    }
    return false;
}

bool CompileActionScript(std::string_view source, std::vector<uint8_t>& out, CompileError& error) {
    // Uses default-constructed options.
    return CompileActionScript(source, CompileOptions{}, out, error);
}

}  // namespace lv::swf
