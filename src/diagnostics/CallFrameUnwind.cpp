/*
 * Steps one frame up an x86-64 call stack from a register snapshot, using the DWARF call-frame
 * data of the module that holds the instruction pointer. FindHeader opens the module's file to
 * locate its .eh_frame_hdr in memory. FindEntry binary-searches that header's table for the frame
 * description entry (FDE), and ReadCommonInfo parses the FDE's common entry (CIE). Execute runs
 * first the CIE's and then the FDE's instructions up to the target address. Every read of target
 * memory goes through Reader or ReadMemory over the ModuleMap, so unreadable data ends the step
 * with false. UnwindCallFrame then applies the resulting rules to build the caller's registers.
 */
#include "diagnostics/CallFrameUnwind.h"

#include <fcntl.h>
#include <unistd.h>

#include "diagnostics/ElfModule.h"
#include "diagnostics/ModuleMap.h"

namespace lv::diagnostics {
namespace {

// Pointer encodings of .eh_frame (DW_EH_PE_*).
constexpr uint8_t kOmit = 0xFF;
// The bits 0x70 choose what a value is relative to: pc-relative adds the address of the field
// itself, and data-relative adds a base the caller passes. The bit 0x80 marks a pointer to the
// real value.
constexpr uint8_t kPcRelative = 0x10;
constexpr uint8_t kDataRelative = 0x30;
constexpr uint8_t kIndirect = 0x80;

// Reads .eh_frame data from memory, failing once anything lies outside readable memory.
class Reader {
public:
    // Reads stay within [at, end). Failure is sticky: once ok_ is false, every later read returns
    // 0 and AtEnd is true, so a caller may check Ok once after a run of reads.
    Reader(const ModuleMap& map, uint64_t at, uint64_t end) : map_(&map), at_(at), end_(end) {}

    uint64_t Position() const { return at_; }
    void Seek(uint64_t at) { at_ = at; }
    bool Ok() const { return ok_; }
    bool AtEnd() const { return !ok_ || at_ >= end_; }

    template <typename T>
    T Fixed() {
        T value = 0;
        if (ok_ && at_ + sizeof(T) <= end_ && ReadMemory(*map_, at_, &value, sizeof value)) {
            at_ += sizeof value;
        } else {
            ok_ = false;
        }
        return value;
    }

    // ULEB128: seven bits per byte, least significant group first, until a byte without the 0x80
    // bit; bits past 64 are dropped. E5 8E 26 gives 0x65 + (0x0E << 7) + (0x26 << 14) = 624485.
    uint64_t Unsigned() {
        uint64_t value = 0;
        for (int shift = 0; ok_; shift += 7) {
            uint8_t byte = Fixed<uint8_t>();
            if (shift < 64)
                value |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                break;
        }
        return value;
    }

    // SLEB128: read as in Unsigned, then the 0x40 bit of the last byte extends the sign, so the
    // single byte 7F gives -1 and 80 7F gives -128.
    int64_t Signed() {
        uint64_t value = 0;
        int shift = 0;
        uint8_t byte = 0;
        do {
            byte = Fixed<uint8_t>();
            if (shift < 64)
                value |= static_cast<uint64_t>(byte & 0x7F) << shift;
            shift += 7;
        } while (ok_ && (byte & 0x80));
        if (shift < 64 && (byte & 0x40))
            value |= ~uint64_t{0} << shift;
        return static_cast<int64_t>(value);
    }

    // A pointer in one of the DW_EH_PE encodings; `dataBase` serves data-relative ones.
    uint64_t Pointer(uint8_t encoding, uint64_t dataBase = 0) {
        // The omit encoding means the field is absent: nothing is read and 0 is returned.
        if (encoding == kOmit)
            return 0;
        // Taken before the read, because a pc-relative value is relative to the start of its own
        // field.
        uint64_t fieldAddress = at_;
        uint64_t value = 0;
        // The low nibble is the storage format. The signed 2- and 4-byte forms are sign-extended
        // to 64 bits, and any format not listed fails the reader.
        switch (encoding & 0x0F) {
            case 0x00:
                value = Fixed<uint64_t>();
                break;
            case 0x01:
                value = Unsigned();
                break;
            case 0x02:
                value = Fixed<uint16_t>();
                break;
            case 0x03:
                value = Fixed<uint32_t>();
                break;
            case 0x04:
                value = Fixed<uint64_t>();
                break;
            case 0x09:
                value = static_cast<uint64_t>(Signed());
                break;
            case 0x0A:
                value = static_cast<uint64_t>(static_cast<int64_t>(Fixed<int16_t>()));
                break;
            case 0x0B:
                value = static_cast<uint64_t>(static_cast<int64_t>(Fixed<int32_t>()));
                break;
            case 0x0C:
                value = Fixed<uint64_t>();
                break;
            default:
                ok_ = false;
                return 0;
        }
        // Only absolute, pc-relative and data-relative applications are handled; any other
        // application fails the reader.
        switch (encoding & 0x70) {
            case 0x00:
                break;
            case kPcRelative:
                value += fieldAddress;
                break;
            case kDataRelative:
                value += dataBase;
                break;
            default:
                ok_ = false;
                return 0;
        }
        // With the indirect bit, the computed address holds the pointer, read as 8 bytes; an
        // unreadable address fails the reader and yields 0.
        if (encoding & kIndirect) {
            uint64_t target = 0;
            if (!ReadMemory(*map_, value, &target, sizeof target))
                ok_ = false;
            value = target;
        }
        return value;
    }

private:
    const ModuleMap* map_;
    uint64_t at_;
    uint64_t end_;
    bool ok_ = true;
};

// How a caller's register is recovered from the CFA. Same keeps the current value, and Offset
// reads it from memory at CFA plus value. ValueOffset is CFA plus value itself, and Register
// copies another register's current value. Undefined and Unsupported leave it unknown.
enum class Rule : uint8_t { Same, Undefined, Offset, ValueOffset, Register, Unsupported };

struct RegisterRule {
    Rule rule = Rule::Same;
    int64_t value = 0;
};

// The defaults describe a function's entry on x86-64: the CFA is rsp + 8, just above the return
// address the call pushed, and every register keeps its value.
struct FrameState {
    int cfaRegister = UnwindRegisters::kRsp;
    int64_t cfaOffset = 8;
    bool cfaSupported = true;
    RegisterRule rules[UnwindRegisters::kCount];
};

// Fields read from a CIE. instructions and end bound its initial instructions, and pointerEncoding
// (from 'R') is how its FDEs store addresses.
struct CommonInfo {
    uint64_t codeAlign = 1;
    int64_t dataAlign = -8;
    uint64_t returnRegister = UnwindRegisters::kRip;
    uint8_t pointerEncoding = 0;
    bool hasAugmentationData = false;
    uint64_t instructions = 0;
    uint64_t end = 0;
};

// Reads an entry's length; returns the entry's end, or 0.
uint64_t EntryEnd(Reader& reader) {
    // A 32-bit length of 0xFFFFFFFF escapes to a 64-bit length. The length excludes its own field,
    // so the end is the position after it plus the length. A zero length marks the terminator and
    // yields 0.
    uint64_t length = reader.Fixed<uint32_t>();
    if (length == 0xFFFFFFFFu)
        length = reader.Fixed<uint64_t>();
    if (!reader.Ok() || length == 0)
        return 0;
    return reader.Position() + length;
}

bool ReadCommonInfo(const ModuleMap& map, uint64_t at, CommonInfo& info) {
    Reader reader(map, at, UINT64_MAX);
    info.end = EntryEnd(reader);
    if (info.end == 0)
        return false;
    // The length was read with an open bound; the reader is then rebuilt and bounded by the entry,
    // so no later field can run past it.
    reader = Reader(map, reader.Position(), info.end);
    if (reader.Fixed<uint32_t>() != 0)
        return false;  // a CIE's id is 0 in .eh_frame
    uint8_t version = reader.Fixed<uint8_t>();
    char augmentation[16];
    size_t length = 0;
    // The augmentation string is consumed up to its terminator, but only its first 15 letters are
    // kept.
    for (char c = reader.Fixed<char>(); reader.Ok() && c != '\0'; c = reader.Fixed<char>()) {
        if (length + 1 < sizeof augmentation)
            augmentation[length++] = c;
    }
    augmentation[length] = '\0';
    info.codeAlign = reader.Unsigned();
    info.dataAlign = reader.Signed();
    // Version 1 stores the return-address register in one byte, later versions as ULEB128.
    info.returnRegister = version == 1 ? reader.Fixed<uint8_t>() : reader.Unsigned();
    if (augmentation[0] == 'z') {
        info.hasAugmentationData = true;
        uint64_t dataLength = reader.Unsigned();
        uint64_t dataEnd = reader.Position() + dataLength;
        // Letters after 'z' are read in order, each consuming its own data: 'R' the FDE pointer
        // encoding, 'P' an encoding byte and the personality pointer, 'L' the LSDA encoding byte;
        // 'S' and 'B' carry no data.
        for (size_t i = 1; i < length && reader.Ok(); ++i) {
            char c = augmentation[i];
            if (c == 'R') {
                info.pointerEncoding = reader.Fixed<uint8_t>();
            } else if (c == 'P') {
                // Clearing 0x80 drops the indirect bit, so the memory the personality pointer
                // names is not read.
                reader.Pointer(reader.Fixed<uint8_t>() & 0x7F);  // personality, not needed
            } else if (c == 'L') {
                reader.Fixed<uint8_t>();
            } else if (c != 'S' && c != 'B') {
                break;  // unknown letters end what can be read; the length skips the rest
            }
        }
        // Seeking to the end of the augmentation data skips whatever the letters did not consume.
        reader.Seek(dataEnd);
    } else if (length > 0) {
        return false;  // an augmentation without data length cannot be skipped
    }
    info.instructions = reader.Position();
    // The register bound matters because UnwindCallFrame indexes the caller's registers with it.
    return reader.Ok() && info.returnRegister < UnwindRegisters::kCount;
}

// Runs call-frame instructions from `reader` until the location passes `target`.
bool Execute(Reader& reader, const CommonInfo& info, uint64_t location, uint64_t target,
             const FrameState& initial, FrameState& state) {
    // remember_state may nest up to eight levels; a deeper push, or a pop with nothing pushed,
    // fails the whole unwind.
    constexpr int kMaxRemembered = 8;
    FrameState remembered[kMaxRemembered];
    int depth = 0;
    // Rules for registers outside the tracked set are read and dropped.
    auto setRule = [&state](uint64_t reg, Rule rule, int64_t value) {
        if (reg < UnwindRegisters::kCount)
            state.rules[reg] = {rule, value};
    };
    while (!reader.AtEnd()) {
        uint8_t op = reader.Fixed<uint8_t>();
        uint8_t low = op & 0x3F;
        // The top two bits select the primary opcodes, whose operand sits in the low six bits: 1
        // is advance_loc, 2 is offset (register in the low bits, factored ULEB offset next), and 3
        // restores the initial rule. Zero leaves the whole byte to the extended opcodes below.
        switch (op >> 6) {
            case 1:
                // With codeAlign 1, location 0x1000 and op 0x44, the location becomes 0x1004. The
                // row in effect at target is complete only once the location moves past it, so a
                // location equal to target keeps going.
                location += low * info.codeAlign;
                if (location > target)
                    return true;
                continue;
            case 2:
                setRule(low, Rule::Offset,
                        static_cast<int64_t>(reader.Unsigned()) * info.dataAlign);
                continue;
            case 3:
                if (low < UnwindRegisters::kCount)
                    state.rules[low] = initial.rules[low];
                continue;
            default:
                break;
        }
        uint64_t delta = 0;
        switch (op) {
            case 0x00:
                break;  // nop
            case 0x01:
                // set_loc gives an absolute location in the FDE's pointer encoding.
                location = reader.Pointer(info.pointerEncoding);
                break;
            case 0x02:
                // For advance_loc1, advance_loc2 and advance_loc4, the delta is applied after the
                // switch, factored by codeAlign.
                delta = reader.Fixed<uint8_t>();
                break;
            case 0x03:
                delta = reader.Fixed<uint16_t>();
                break;
            case 0x04:
                delta = reader.Fixed<uint32_t>();
                break;
            case 0x05: {
                uint64_t reg = reader.Unsigned();
                setRule(reg, Rule::Offset,
                        static_cast<int64_t>(reader.Unsigned()) * info.dataAlign);
                break;
            }
            case 0x06: {
                uint64_t reg = reader.Unsigned();
                if (reg < UnwindRegisters::kCount)
                    state.rules[reg] = initial.rules[reg];
                break;
            }
            case 0x07:
                setRule(reader.Unsigned(), Rule::Undefined, 0);
                break;
            case 0x08:
                setRule(reader.Unsigned(), Rule::Same, 0);
                break;
            case 0x09: {
                uint64_t reg = reader.Unsigned();
                setRule(reg, Rule::Register, static_cast<int64_t>(reader.Unsigned()));
                break;
            }
            case 0x0A:
                if (depth == kMaxRemembered)
                    return false;
                remembered[depth++] = state;
                break;
            case 0x0B:
                // The CFA rule is remembered and restored with the register rules, as
                // GCC's and LLVM's unwinders do.
                if (depth == 0)
                    return false;
                state = remembered[--depth];
                break;
            case 0x0C:
                // def_cfa takes a register and an unfactored offset, and makes the CFA computable
                // again after an expression rule.
                state.cfaRegister = static_cast<int>(reader.Unsigned());
                state.cfaOffset = static_cast<int64_t>(reader.Unsigned());
                state.cfaSupported = true;
                break;
            case 0x0D:
                state.cfaRegister = static_cast<int>(reader.Unsigned());
                break;
            case 0x0E:
                state.cfaOffset = static_cast<int64_t>(reader.Unsigned());
                break;
            case 0x0F: {  // CFA from a DWARF expression: not followed
                uint64_t length = reader.Unsigned();
                reader.Seek(reader.Position() + length);
                // The expression's bytes are skipped by their length. Until a later def_cfa or
                // def_cfa_sf, the CFA stays uncomputable, and the unwind fails at this pc.
                state.cfaSupported = false;
                break;
            }
            case 0x10:
            case 0x16: {  // register from an expression: not followed
                uint64_t reg = reader.Unsigned();
                uint64_t length = reader.Unsigned();
                reader.Seek(reader.Position() + length);
                setRule(reg, Rule::Unsupported, 0);
                break;
            }
            case 0x11: {
                uint64_t reg = reader.Unsigned();
                // The _sf forms take a signed, factored offset: with dataAlign -8, an operand of 2
                // gives -16.
                setRule(reg, Rule::Offset, reader.Signed() * info.dataAlign);
                break;
            }
            case 0x12:
                state.cfaRegister = static_cast<int>(reader.Unsigned());
                state.cfaOffset = reader.Signed() * info.dataAlign;
                state.cfaSupported = true;
                break;
            case 0x13:
                state.cfaOffset = reader.Signed() * info.dataAlign;
                break;
            case 0x14: {
                uint64_t reg = reader.Unsigned();
                setRule(reg, Rule::ValueOffset,
                        static_cast<int64_t>(reader.Unsigned()) * info.dataAlign);
                break;
            }
            case 0x15: {
                uint64_t reg = reader.Unsigned();
                setRule(reg, Rule::ValueOffset, reader.Signed() * info.dataAlign);
                break;
            }
            case 0x2E:
                // The args_size operand is consumed and has no effect on the rules.
                reader.Unsigned();
                break;    // GNU_args_size
            case 0x2F: {  // GNU_negative_offset_extended
                uint64_t reg = reader.Unsigned();
                setRule(reg, Rule::Offset,
                        -static_cast<int64_t>(reader.Unsigned()) * info.dataAlign);
                break;
            }
            // An unknown opcode's operand length cannot be known, so decoding cannot go on.
            default:
                return false;
        }
        if (delta != 0) {
            location += delta * info.codeAlign;
            if (location > target)
                return true;
        }
    }
    // Running out of instructions before passing target leaves the last row in effect, which is
    // then the row for target.
    return reader.Ok();
}

// Finds the FDE for `pc` through the binary-search table of .eh_frame_hdr at `header`.
bool FindEntry(const ModuleMap& map, uint64_t header, uint64_t pc, uint64_t& entry) {
    // The header starts with a version byte and three encoding bytes: for the .eh_frame pointer,
    // the entry count and the table. Data-relative fields are relative to the header's own
    // address.
    Reader reader(map, header, UINT64_MAX);
    uint8_t version = reader.Fixed<uint8_t>();
    uint8_t framePointerEncoding = reader.Fixed<uint8_t>();
    uint8_t countEncoding = reader.Fixed<uint8_t>();
    uint8_t tableEncoding = reader.Fixed<uint8_t>();
    if (!reader.Ok() || version != 1)
        return false;
    // The .eh_frame pointer is read only to step past it.
    reader.Pointer(framePointerEncoding, header);
    uint64_t count = reader.Pointer(countEncoding, header);
    // Linkers write the table as pairs of 4-byte signed offsets from the header.
    if (!reader.Ok() || tableEncoding != (kDataRelative | 0x0B) || count == 0)
        return false;
    // Each table row is 8 bytes: the offset of a function's first address, then the offset of its
    // FDE.
    uint64_t table = reader.Position();
    uint64_t low = 0;
    uint64_t high = count;
    // Finds the last row whose start is at or below pc, keeping row low as the best so far. With
    // rows starting at header + 0x100, 0x200, 0x300 and 0x400 and pc at header + 0x250: middle 2
    // starts above pc, so high becomes 2; middle 1 does not, so low becomes 1, and row 1 is
    // chosen.
    while (high - low > 1) {
        uint64_t middle = low + (high - low) / 2;
        int32_t start = 0;
        if (!ReadMemory(map, table + middle * 8, &start, sizeof start))
            return false;
        if (header + static_cast<int64_t>(start) <= pc) {
            low = middle;
        } else {
            high = middle;
        }
    }
    int32_t pair[2];
    if (!ReadMemory(map, table + low * 8, pair, sizeof pair))
        return false;
    // Row 0 is never tested inside the loop, so a pc before every function is rejected here.
    // Whether the found FDE reaches pc is checked by the caller.
    if (header + static_cast<int64_t>(pair[0]) > pc)
        return false;
    entry = header + static_cast<int64_t>(pair[1]);
    return true;
}

// The runtime address of the module's .eh_frame_hdr, read from its program headers.
bool FindHeader(const ModuleMap& map, uint64_t pc, uint64_t& header) {
    const Mapping* mapping = FindMapping(map, pc);
    // The mapping must be executable and backed by a file with an absolute path, because that file
    // is opened and read.
    if (!mapping || !mapping->executable)
        return false;
    const char* path = MappingPath(map, *mapping);
    if (path[0] != '/')
        return false;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ElfModule elf;
    SectionPlace place;
    uint64_t relative = 0;
    bool ok = elf.Open(fd) && elf.FindSection(pc - mapping->start + mapping->offset, place) &&
              elf.FindUnwindTable(relative);
    close(fd);
    if (!ok)
        return false;
    // pc minus place.address is taken as the load bias, and it is added to the relative table
    // address from FindUnwindTable.
    uint64_t loadBias = pc - place.address;
    header = loadBias + relative;
    return true;
}

}  // namespace

bool UnwindCallFrame(const ModuleMap& map, UnwindRegisters& registers, bool returnAddress) {
    // On success, registers is replaced by the caller's values; on every failure it is left
    // unchanged.
    if (!registers.known[UnwindRegisters::kRip])
        return false;
    uint64_t pc = registers.value[UnwindRegisters::kRip];
    // A return address may point just past the call, which can be the first byte of the next
    // function or outside the FDE, so looking up pc - 1 stays inside the calling instruction. The
    // innermost frame's pc is exact and used as it is.
    uint64_t target = returnAddress ? pc - 1 : pc;
    uint64_t header = 0;
    uint64_t entry = 0;
    if (!FindHeader(map, target, header) || !FindEntry(map, header, target, entry))
        return false;

    Reader reader(map, entry, UINT64_MAX);
    uint64_t end = EntryEnd(reader);
    if (end == 0)
        return false;
    // The CIE pointer counts back from its own field, so the CIE starts at this field's address
    // minus the offset.
    uint64_t pointerField = reader.Position();
    uint32_t commonOffset = reader.Fixed<uint32_t>();
    CommonInfo info;
    if (!reader.Ok() || !ReadCommonInfo(map, pointerField - commonOffset, info))
        return false;
    reader = Reader(map, reader.Position(), end);
    uint64_t start = reader.Pointer(info.pointerEncoding);
    // The range is a length, not an address, so only the format nibble of the encoding applies.
    uint64_t range = reader.Pointer(info.pointerEncoding & 0x0F);
    // The table gives the nearest function start at or below target; this check rejects a target
    // past the end of that function.
    if (!reader.Ok() || target < start || target - start >= range)
        return false;
    // With a 'z' CIE, the FDE has its own augmentation data, skipped by its ULEB length.
    if (info.hasAugmentationData)
        reader.Seek(reader.Position() + reader.Unsigned());

    FrameState initial;
    // rsp starts Undefined so that it is never copied as Same; the caller's rsp is set from the
    // CFA below.
    initial.rules[UnwindRegisters::kRsp] = {Rule::Undefined, 0};
    Reader common(map, info.instructions, info.end);
    // The CIE's instructions run to the end with no target, building the initial row that restore
    // opcodes later return to; state and initial are the same object here.
    if (!Execute(common, info, start, UINT64_MAX, initial, initial))
        return false;
    FrameState state = initial;
    if (!Execute(reader, info, start, target, initial, state))
        return false;

    if (!state.cfaSupported || state.cfaRegister < 0 ||
        state.cfaRegister >= UnwindRegisters::kCount || !registers.known[state.cfaRegister]) {
        return false;
    }
    // With rsp 0x7ffe1000 and def_cfa rsp+16, the CFA is 0x7ffe1010, and an Offset rule of -8
    // reads the return address from 0x7ffe1008.
    uint64_t cfa = registers.value[state.cfaRegister] + static_cast<uint64_t>(state.cfaOffset);
    UnwindRegisters caller;
    for (int reg = 0; reg < UnwindRegisters::kCount; ++reg) {
        const RegisterRule& rule = state.rules[reg];
        switch (rule.rule) {
            case Rule::Same:
                caller.value[reg] = registers.value[reg];
                caller.known[reg] = registers.known[reg];
                break;
            case Rule::Offset:
                caller.known[reg] = ReadMemory(map, cfa + static_cast<uint64_t>(rule.value),
                                               &caller.value[reg], sizeof(uint64_t));
                break;
            case Rule::ValueOffset:
                caller.value[reg] = cfa + static_cast<uint64_t>(rule.value);
                caller.known[reg] = true;
                break;
            case Rule::Register:
                // A source register outside the tracked set leaves the caller's register as a
                // fresh UnwindRegisters has it.
                if (rule.value >= 0 && rule.value < UnwindRegisters::kCount) {
                    caller.value[reg] = registers.value[rule.value];
                    caller.known[reg] = registers.known[rule.value];
                }
                break;
            case Rule::Undefined:
            case Rule::Unsupported:
                break;
        }
    }
    // The caller's stack pointer is the CFA; its instruction is the return address.
    caller.value[UnwindRegisters::kRsp] = cfa;
    caller.known[UnwindRegisters::kRsp] = true;
    uint64_t returnRegister = info.returnRegister;
    caller.value[UnwindRegisters::kRip] = caller.value[returnRegister];
    caller.known[UnwindRegisters::kRip] = caller.known[returnRegister];
    uint64_t oldSp = registers.value[UnwindRegisters::kRsp];
    // An unknown or zero return address ends the chain.
    if (!caller.known[UnwindRegisters::kRip] || caller.value[UnwindRegisters::kRip] == 0) {
        return false;
    }
    // Callers' frames lie at higher addresses, so a CFA at or below the current rsp would not move
    // the walk outward, and the step fails.
    if (registers.known[UnwindRegisters::kRsp] && cfa <= oldSp)
        return false;
    registers = caller;
    return true;
}

}  // namespace lv::diagnostics
