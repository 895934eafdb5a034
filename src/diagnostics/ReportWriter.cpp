/*
 * Writes a crash report for a signal on x86-64 Linux to an open file descriptor. The short
 * WriteCrashReport reads the clock and picks the stack form from the setup, then calls the full
 * one. The full WriteCrashReport rereads the memory map into g_map and writes the header, date,
 * exception name, fault location, registers and call stack. Each line goes through a LineBuffer
 * that is flushed as soon as it is built. Locate maps an address to its module, ELF section,
 * offset and optionally a symbol, while the stack walkers fill g_frames. These static buffers
 * allow only one report at a time.
 */
#include "diagnostics/ReportWriter.h"

#include <ctime>

#include <fcntl.h>
#include <unistd.h>

#include "diagnostics/CallFrameUnwind.h"
#include "diagnostics/ElfModule.h"
#include "diagnostics/ExceptionNames.h"
#include "diagnostics/LineBuffer.h"
#include "diagnostics/ModuleMap.h"
#include "diagnostics/ReportTime.h"
#include "diagnostics/StackWalk.h"

namespace lv::diagnostics {
namespace {

constexpr size_t kMaxFrames = 256;
// A fault this close to the stack pointer hit the end of the stack.
constexpr uint64_t kStackEdge = 64 * 1024;

// g_map is about 1 MiB. It is static so the handler's stack, which may be almost used up after a
// stack overflow, never has to hold it.
ModuleMap g_map;
StackFrame g_frames[kMaxFrames];

// Where an address lies: module, section and offset, and the function symbol if wanted.
struct Location {
    const char* module = "";
    unsigned section = 0;
    uint64_t offset = 0;
    bool hasSymbol = false;
    char symbol[512];
    uint64_t displacement = 0;
};

// Fields keep their defaults when a step fails. With no mapping the module stays "". With non-file
// memory the offset stays relative to the mapping start, and the section stays 0.
void Locate(uint64_t address, bool wantSymbol, Location& where) {
    const Mapping* mapping = FindMapping(g_map, address);
    if (!mapping)
        return;
    where.module = MappingPath(g_map, *mapping);
    where.offset = address - mapping->start;
    if (where.module[0] != '/')
        return;  // anonymous memory, [vdso], [stack]
    // Example: address 0x401234 in a mapping that starts at 0x401000 with file offset 0x1000 gives
    // offset 0x234 and file offset 0x1234. FindSection then turns the file offset into a section
    // and offset.
    uint64_t fileOffset = where.offset + mapping->offset;
    where.offset = fileOffset;
    int fd = open(where.module, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ElfModule elf;
    SectionPlace place;
    if (elf.Open(fd) && elf.FindSection(fileOffset, place)) {
        where.section = place.section;
        where.offset = place.offset;
        if (wantSymbol) {
            where.hasSymbol = elf.FindSymbol(place.address, where.symbol, sizeof where.symbol,
                                             where.displacement);
        }
    }
    close(fd);
}

// Locates a frame's address. A return address (every frame but the first) is looked up
// one byte earlier, inside the call instruction: a call to a function that does not return
// may be the last instruction of its function, so that the return address belongs to the
// next one.
void LocateFrame(size_t index, uint64_t address, bool wantSymbol, Location& where) {
    // Frame 0 is the interrupted instruction itself, not a return address. Address 0 would also
    // wrap if decremented.
    if (index == 0 || address == 0) {
        Locate(address, wantSymbol, where);
        return;
    }
    Locate(address - 1, wantSymbol, where);
    // The byte is added back so the printed offset and displacement name the return address
    // itself, while the section and symbol come from the call instruction. Nothing is added when
    // no module was found.
    if (where.module[0] != '\0')
        ++where.offset;
    if (where.hasSymbol)
        ++where.displacement;
}

void WriteDate(int fd, int64_t localSeconds) {
    CivilTime t = ToCivilTime(localSeconds);
    // Only two year digits are printed, so 2024 gives 24. A negative remainder for years before 0
    // is shifted into 0..99.
    int64_t year = t.year % 100;
    if (year < 0)
        year += 100;
    LineBuffer line;
    line.Dec(static_cast<uint64_t>(t.month), 2).Text("/").Dec(static_cast<uint64_t>(t.day), 2);
    line.Text("/").Dec(static_cast<uint64_t>(year), 2).Text(" ");
    line.Dec(static_cast<uint64_t>(t.hour), 2).Text(":").Dec(static_cast<uint64_t>(t.minute), 2);
    line.Text(":").Dec(static_cast<uint64_t>(t.second), 2).Text("\r\n");
    line.WriteTo(fd);
}

uint16_t DataSegment() {
    uint16_t value;
    asm volatile("movw %%ds, %0" : "=r"(value));
    return value;
}

uint16_t ExtraSegment() {
    uint16_t value;
    asm volatile("movw %%es, %0" : "=r"(value));
    return value;
}

uint16_t StackSegment() {
    uint16_t value;
    asm volatile("movw %%ss, %0" : "=r"(value));
    return value;
}

void WriteRegisters(int fd, const ucontext_t& context) {
    const greg_t* r = context.uc_mcontext.gregs;
    struct Named {
        const char* name;
        int index;
    };
    static const Named kGeneral[] = {
        {"RAX:", REG_RAX}, {"RBX:", REG_RBX}, {"RCX:", REG_RCX}, {"RDX:", REG_RDX},
        {"RSI:", REG_RSI}, {"RDI:", REG_RDI}, {"R8:", REG_R8},   {"R9:", REG_R9},
        {"R10:", REG_R10}, {"R11:", REG_R11}, {"R12:", REG_R12}, {"R13:", REG_R13},
        {"R14:", REG_R14}, {"R15:", REG_R15},
    };
    LineBuffer line;
    line.Text("\r\nRegisters:\r\n").WriteTo(fd);
    for (const Named& reg : kGeneral) {
        line.Text(reg.name).Hex(static_cast<uint64_t>(r[reg.index]), 16).Text("\r\n").WriteTo(fd);
    }
    // CSGSFS packs the selectors cs, gs, fs and ss (ss only since Linux 4.6; before, zero).
    uint64_t selectors = static_cast<uint64_t>(r[REG_CSGSFS]);
    // Example: selectors 0x002B000000000033 give cs 0x33, gs 0, fs 0 and ss 0x2B.
    uint16_t cs = selectors & 0xFFFF;
    uint16_t gs = (selectors >> 16) & 0xFFFF;
    uint16_t fs = (selectors >> 32) & 0xFFFF;
    uint16_t ss = (selectors >> 48) & 0xFFFF;
    // A zero ss means the context did not store it, so the handler's current ss selector is
    // printed instead.
    if (ss == 0)
        ss = StackSegment();
    line.Text("CS:RIP:").Hex(cs, 4).Text(":").Hex(static_cast<uint64_t>(r[REG_RIP]), 16);
    line.Text("\r\n").WriteTo(fd);
    line.Text("SS:RSP:").Hex(ss, 4).Text(":").Hex(static_cast<uint64_t>(r[REG_RSP]), 16);
    line.Text("  RBP:").Hex(static_cast<uint64_t>(r[REG_RBP]), 16).Text("\r\n").WriteTo(fd);
    // 64-bit signal frames do not save ds and es; a signal does not change them either.
    line.Text("DS:").Hex(DataSegment(), 4).Text("  ES:").Hex(ExtraSegment(), 4);
    line.Text("  FS:").Hex(fs, 4).Text("  GS:").Hex(gs, 4).Text("\r\n").WriteTo(fd);
    line.Text("Flags:").Hex(static_cast<uint64_t>(r[REG_EFL]), 16).Text("\r\n").WriteTo(fd);
}

// sectionDigits is 2 on the fault line and 4 on call-stack lines.
void WriteLogicalAddress(LineBuffer& line, const Location& where, int sectionDigits) {
    line.Hex(where.section, sectionDigits).Text(":").Hex(where.offset, 16).Text(" ");
    line.Text(where.module);
}

UnwindRegisters RegistersOf(const ucontext_t& context) {
    // Signal-context registers in DWARF order.
    static const int kDwarfOrder[UnwindRegisters::kCount] = {
        REG_RAX, REG_RDX, REG_RCX, REG_RBX, REG_RSI, REG_RDI, REG_RBP, REG_RSP, REG_R8,
        REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13, REG_R14, REG_R15, REG_RIP};
    UnwindRegisters registers;
    for (int i = 0; i < UnwindRegisters::kCount; ++i) {
        registers.value[i] = static_cast<uint64_t>(context.uc_mcontext.gregs[kDwarfOrder[i]]);
        // All seventeen values start as known because the signal context holds every one of them.
        registers.known[i] = true;
    }
    return registers;
}

void WriteStack(int fd, const ucontext_t& context, StackForm form) {
    const greg_t* r = context.uc_mcontext.gregs;
    bool symbols = form == StackForm::Symbols;
    // The Symbols form unwinds with call-frame information; the FrameChain form follows only the
    // RBP chain from the interrupted RIP and RBP.
    size_t count = symbols
                       ? WalkCallFrames(g_map, RegistersOf(context), g_frames, kMaxFrames)
                       : WalkFramePointers(g_map, static_cast<uint64_t>(r[REG_RIP]),
                                           static_cast<uint64_t>(r[REG_RBP]), g_frames, kMaxFrames);
    LineBuffer line;
    line.Text("\r\nCall stack:\r\n").WriteTo(fd);
    if (symbols) {
        line.Text("Address           Frame\r\n").WriteTo(fd);
    } else {
        line.Text("Address           Frame             Logical addr  Module\r\n").WriteTo(fd);
    }
    for (size_t i = 0; i < count; ++i) {
        Location where;
        LocateFrame(i, g_frames[i].address, symbols, where);
        line.Hex(g_frames[i].address, 16).Text("  ").Hex(g_frames[i].frame, 16).Text("  ");
        // Frames with a symbol print name+displacement. In FrameChain form no symbol is ever
        // looked up, so every frame prints its logical address.
        if (where.hasSymbol) {
            line.Text(where.symbol).Text("+").Hex(where.displacement);
        } else {
            WriteLogicalAddress(line, where, 4);
        }
        line.Text("\r\n").WriteTo(fd);
    }
    if (symbols)
        line.Text("\r\n").WriteTo(fd);
}

}  // namespace

void WriteCrashReport(int fd, const ReportSetup& setup, const siginfo_t& info,
                      const ucontext_t& context) {
    // now is zeroed so that a failing clock_gettime yields the epoch rather than garbage.
    struct timespec now = {0, 0};
    clock_gettime(CLOCK_REALTIME, &now);
    WriteCrashReport(fd, setup, info, context,
                     setup.symbols ? StackForm::Symbols : StackForm::FrameChain,
                     static_cast<int64_t>(now.tv_sec));
}

void WriteCrashReport(int fd, const ReportSetup& setup, const siginfo_t& info,
                      const ucontext_t& context, StackForm form, int64_t utcSeconds) {
    // A failed read may leave a partly filled map, so it is dropped entirely. Every lookup then
    // finds nothing, and modules print as "".
    if (!ReadModuleMap(g_map, "/proc/self/maps"))
        g_map.count = 0;
    const greg_t* r = context.uc_mcontext.gregs;
    uint64_t pc = static_cast<uint64_t>(r[REG_RIP]);
    uint64_t sp = static_cast<uint64_t>(r[REG_RSP]);
    uint64_t faultData = reinterpret_cast<uint64_t>(info.si_addr);
    // onStackEdge is true when the fault address lies within 64 KiB on either side of RSP. For
    // example, with sp 0x7ffd0000, any address from 0x7ffc0000 to 0x7ffe0000 counts. It is
    // computed for every signal; NameException decides whether it matters.
    bool onStackEdge = faultData + kStackEdge >= sp && faultData <= sp + kStackEdge;

    LineBuffer line;
    line.Text("\r\n//=====================================================\r\n").WriteTo(fd);
    // The offset is the one captured when the setup was made, not one looked up now.
    WriteDate(fd, utcSeconds + setup.utcOffset);
    line.Text("Lumivane\r\n").WriteTo(fd);
    line.Text(setup.system).Text("\r\n\r\n").WriteTo(fd);

    ExceptionName name = NameException(info.si_signo, info.si_code, onStackEdge);
    line.Text("Exception code: ").Hex(name.code, 8).Text(" ").Text(name.name).Text("\r\n");
    line.WriteTo(fd);

    Location fault;
    // The fault line never looks up a symbol, only the section, offset and module.
    Locate(pc, false, fault);
    line.Text("Fault address:  ").Hex(pc, 16).Text(" ");
    WriteLogicalAddress(line, fault, 2);
    line.Text("\r\n").WriteTo(fd);

    WriteRegisters(fd, context);
    WriteStack(fd, context, form);
}

}  // namespace lv::diagnostics
