/*
 * Builds action record bytes in code_ for the compiler and reports each error by throwing
 * CompileFailure at line_ and column_. Consecutive pushes share one open Push record, whose offset
 * openPush_ holds. Any other record, a bound label, a function end or take closes that record, so
 * pushes never merge across code. Branches to unbound labels are kept as fixups and patched by
 * bind. beginFunction and endFunction bracket a body whose size is then patched into its
 * DefineFunction record.
 */
#include "swf/actionscript/ActionWriter.h"

#include <cmath>
#include <cstring>

#include "platform/Utf8.h"
#include "swf/actionscript/CompileFailure.h"
#include "swf/actionscript/Windows1252.h"

namespace lv::swf::as {
namespace {

// Record lengths are 16-bit fields.
constexpr size_t kMaxPayload = 0xFFFF;

}  // namespace

void ActionWriter::fail(const std::string& cause) const {
    throw CompileFailure(line_, column_, cause);
}

void ActionWriter::appendString(std::vector<uint8_t>& payload, std::string_view text) const {
    // From kFirstUtf8Version the bytes are copied as they are; before it, each code point becomes
    // one Windows-1252 byte or the compile fails. Either way a NUL ends the string.
    if (swfVersion_ >= kFirstUtf8Version) {
        payload.insert(payload.end(), text.begin(), text.end());
        payload.push_back(0);
        return;
    }
    size_t pos = 0;
    while (pos < text.size()) {
        uint32_t code = 0;
        uint8_t byte = 0;
        if (!NextUtf8(text, pos, code))
            fail("a string holds bytes that are not UTF-8");
        if (!Windows1252Byte(code, byte))
            fail(NotInWindows1252(code, swfVersion_));
        payload.push_back(byte);
    }
    payload.push_back(0);
}

// Little-endian, like SWF integers; put16 patches bytes already written and append16 adds new
// ones.
void ActionWriter::put16(size_t at, uint32_t value) {
    code_[at] = static_cast<uint8_t>(value & 0xFF);
    code_[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

void ActionWriter::append16(uint32_t value) {
    code_.push_back(static_cast<uint8_t>(value & 0xFF));
    code_.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void ActionWriter::action(ActionCode code) {
    // Values pushed after this action must come after it in the code, so the open push is closed.
    openPush_ = kNone;
    code_.push_back(static_cast<uint8_t>(code));
}

void ActionWriter::record(ActionCode code, const std::vector<uint8_t>& payload) {
    if (payload.size() > kMaxPayload)
        fail("action too long (its data exceeds 65535 bytes)");
    openPush_ = kNone;
    code_.push_back(static_cast<uint8_t>(code));
    append16(static_cast<uint32_t>(payload.size()));
    code_.insert(code_.end(), payload.begin(), payload.end());
}

void ActionWriter::pushValue(PushType type, const uint8_t* data, size_t size) {
    // A value is a type byte plus data, so a string's bytes with the NUL may be at most 65534,
    // which leaves 65533 for the text.
    const size_t valueSize = 1 + size;
    if (valueSize > kMaxPayload)
        fail("string too long (more than 65533 bytes)");
    if (openPush_ != kNone) {
        const size_t length = code_[openPush_ + 1] | (code_[openPush_ + 2] << 8);
        // A value that would take the open record past 65535, for example 9 bytes on a length of
        // 65530, starts a new Push record.
        if (length + valueSize > kMaxPayload)
            openPush_ = kNone;
    }
    if (openPush_ == kNone) {
        openPush_ = code_.size();
        code_.push_back(static_cast<uint8_t>(ActionCode::Push));
        append16(0);
    }
    code_.push_back(static_cast<uint8_t>(type));
    code_.insert(code_.end(), data, data + size);
    // The length is read back from the record and rewritten on each value.
    const size_t length = code_[openPush_ + 1] | (code_[openPush_ + 2] << 8);
    put16(openPush_ + 1, static_cast<uint32_t>(length + valueSize));
}

void ActionWriter::pushString(std::string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() + 1);
    appendString(bytes, text);
    pushValue(PushType::String, bytes.data(), bytes.size());
}

void ActionWriter::pushNumber(double value) {
    // Whole numbers in the signed 32-bit range use the 4-byte Integer type, so 3 becomes 03 00 00
    // 00 and −1 becomes FF FF FF FF. Negative zero goes to the double path, which keeps its sign.
    const bool isInteger = std::isfinite(value) && value >= -2147483648.0 &&
                           value <= 2147483647.0 && value == std::trunc(value) &&
                           !(value == 0 && std::signbit(value));
    if (isInteger) {
        const auto bits = static_cast<uint32_t>(static_cast<int32_t>(value));
        const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                  static_cast<uint8_t>(bits >> 16),
                                  static_cast<uint8_t>(bits >> 24)};
        pushValue(PushType::Integer, bytes, 4);
        return;
    }
    // Doubles are stored as two little-endian 32-bit halves, the high half first.
    uint64_t bits;
    // 1.0, with bits 0x3FF0000000000000, is stored as 00 00 F0 3F 00 00 00 00.
    std::memcpy(&bits, &value, sizeof bits);
    uint8_t bytes[8];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(bits >> (32 + 8 * i));
        bytes[4 + i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    pushValue(PushType::Double, bytes, 8);
}

void ActionWriter::pushBoolean(bool value) {
    const uint8_t byte = value ? 1 : 0;
    pushValue(PushType::Boolean, &byte, 1);
}

void ActionWriter::pushNull() {
    pushValue(PushType::Null, nullptr, 0);
}

void ActionWriter::pushUndefined() {
    pushValue(PushType::Undefined, nullptr, 0);
}

void ActionWriter::pushRegister(uint8_t reg) {
    pushValue(PushType::Register, &reg, 1);
}

void ActionWriter::storeRegister(uint8_t reg) {
    record(ActionCode::StoreRegister, {reg});
}

ActionWriter::Label ActionWriter::newLabel() {
    // kNone marks a label that is not bound yet; the label's id is its index.
    labels_.push_back(kNone);
    return Label{labels_.size() - 1};
}

void ActionWriter::bind(Label label) {
    // Code after a branch target must start a new record: nothing may join the push before.
    openPush_ = kNone;
    labels_[label.id] = code_.size();
    // Only branches still waiting for their label are kept, so this stays short.
    std::vector<Fixup> waiting;
    for (const Fixup& fixup : fixups_) {
        if (fixup.label != label.id) {
            waiting.push_back(fixup);
            continue;
        }
        // The offset counts from the end of the 2-byte field, which is also the end of the branch
        // record: a field at 100 and a label bound at 150 give 48. The error carries the position
        // of the branch.
        const long offset = static_cast<long>(code_.size()) - static_cast<long>(fixup.field + 2);
        if (offset > 32767) {
            throw CompileFailure(fixup.line, fixup.column,
                                 "code too large: a branch spans more than 32767 bytes");
        }
        put16(fixup.field, static_cast<uint32_t>(offset));
    }
    fixups_ = std::move(waiting);
}

void ActionWriter::branch(ActionCode code, Label label) {
    record(code, {0, 0});
    // The placeholder bytes are the offset field, which ends the record.
    const size_t field = code_.size() - 2;
    if (labels_[label.id] == kNone) {
        fixups_.push_back(Fixup{label.id, field, line_, column_});
        return;
    }
    // A bound label lies behind the branch, so the offset is negative: a label at 40 with the
    // record ending at 100 gives −60, stored as 0xFFC4.
    const long offset = static_cast<long>(labels_[label.id]) - static_cast<long>(code_.size());
    if (offset < -32768)
        fail("code too large: a branch spans more than 32768 bytes");
    put16(field, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(offset))));
}

size_t ActionWriter::beginFunction(const std::string& name,
                                   const std::vector<std::string>& parameters) {
    std::vector<uint8_t> payload;
    appendString(payload, name);
    payload.push_back(static_cast<uint8_t>(parameters.size() & 0xFF));
    payload.push_back(static_cast<uint8_t>((parameters.size() >> 8) & 0xFF));
    for (const std::string& parameter : parameters)
        appendString(payload, parameter);
    if (parameters.size() > 0xFFFF)
        fail("too many parameters");
    // The handle returned below points just past these two bytes, which is where endFunction
    // writes the size.
    payload.push_back(0);  // body size, filled in by endFunction
    payload.push_back(0);
    record(ActionCode::DefineFunction, payload);
    return code_.size();
}

void ActionWriter::endFunction(size_t handle) {
    // The body is everything written since beginFunction.
    const size_t size = code_.size() - handle;
    if (size > 0xFFFF)
        fail("function too large: its code exceeds 65535 bytes");
    put16(handle - 2, static_cast<uint32_t>(size));
    // The body ends here; its last push must not take values of the code after it.
    openPush_ = kNone;
}

std::vector<uint8_t> ActionWriter::take() {
    // Closing the push keeps a later push from patching a length in a buffer that was moved out.
    openPush_ = kNone;
    return std::move(code_);
}

}  // namespace lv::swf::as
