#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "swf/actionscript/ActionCode.h"

namespace lv::swf::as {

// Writes action records into a byte buffer: records with and without payload, push values
// (consecutive pushes share one ActionPush record), branches to labels with their offsets
// filled in once the label is placed, and function definitions around their bodies.
// Strings are stored as the movie's version reads them: Windows-1252 before version 6,
// UTF-8 from then on. Limits of the format (a payload, a branch or a function body beyond
// its 16-bit field) and characters the encoding cannot hold throw CompileFailure at the
// source position last given to at().
class ActionWriter {
public:
    struct Label {
        size_t id;
    };

    explicit ActionWriter(int swfVersion) : swfVersion_(swfVersion) {}

    // The source position that errors from now on refer to.
    void at(int line, int column) {
        line_ = line;
        column_ = column;
    }

    void action(ActionCode code);
    // Appends a text (UTF-8) to a record's payload in the movie's string encoding, with
    // the terminating NUL.
    void appendString(std::vector<uint8_t>& payload, std::string_view text) const;
    void record(ActionCode code, const std::vector<uint8_t>& payload);

    void pushString(std::string_view text);
    // An integer when the value is one that fits 32 bits (and is not -0), else a double.
    void pushNumber(double value);
    void pushBoolean(bool value);
    void pushNull();
    void pushUndefined();
    void pushRegister(uint8_t reg);
    void storeRegister(uint8_t reg);

    Label newLabel();
    // Places the label at the current end of the code.
    void bind(Label label);
    // ActionIf or ActionJump to the label, placed before or after.
    void branch(ActionCode code, Label label);

    // Starts an ActionDefineFunction record; the function's body follows, then
    // endFunction with the returned handle.
    size_t beginFunction(const std::string& name, const std::vector<std::string>& parameters);
    void endFunction(size_t handle);

    // The finished code. Every label used must have been placed.
    std::vector<uint8_t> take();

private:
    [[noreturn]] void fail(const std::string& cause) const;
    void pushValue(PushType type, const uint8_t* data, size_t size);
    void put16(size_t at, uint32_t value);
    void append16(uint32_t value);

    struct Fixup {
        size_t label;
        size_t field;  // offset of the 16-bit branch offset
        int line;
        int column;
    };

    static constexpr size_t kNone = static_cast<size_t>(-1);

    int swfVersion_;
    std::vector<uint8_t> code_;
    // Start of the ActionPush record that further push values may join, or kNone.
    size_t openPush_ = kNone;
    std::vector<size_t> labels_;  // position of each label, or kNone while unplaced
    std::vector<Fixup> fixups_;
    int line_ = 1;
    int column_ = 1;
};

}  // namespace lv::swf::as
