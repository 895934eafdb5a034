#pragma once

#include <cstddef>
#include <cstdint>

namespace lv::diagnostics {

// Where a file offset of a loaded module lies: the number of its ELF section (section
// headers count from 1 after the null entry), the offset within that section, and the
// module-relative virtual address.
struct SectionPlace {
    unsigned section = 0;
    uint64_t offset = 0;
    uint64_t address = 0;
};

// Reads a module's ELF headers by hand with pread on an open descriptor, so that the crash
// handler can use it. Uses static buffers: not reentrant, one caller at a time.
class ElfModule {
public:
    // Reads the ELF header of `fd` (not owned). False when it is not a 64-bit ELF file.
    bool Open(int fd);

    // The first allocated section holding `fileOffset`; false when none does.
    bool FindSection(uint64_t fileOffset, SectionPlace& place) const;

    // The function symbol (from .symtab, else .dynsym) whose range holds the module-relative
    // `address`: its name, cut to `capacity`, and the distance from its start.
    bool FindSymbol(uint64_t address, char* name, size_t capacity, uint64_t& displacement) const;

    // True when the module has a symbol table.
    bool HasSymbols() const;

    // The module-relative address of its .eh_frame_hdr (the PT_GNU_EH_FRAME segment).
    bool FindUnwindTable(uint64_t& address) const;

private:
    struct SymbolTable {
        uint64_t offset = 0;
        uint64_t size = 0;
        uint64_t entrySize = 0;
        uint64_t namesOffset = 0;
        uint64_t namesSize = 0;
    };

    bool ReadSection(uint64_t index, void* header) const;
    bool FindTable(uint32_t type, SymbolTable& table) const;
    bool SearchTable(const SymbolTable& table, uint64_t address, char* name, size_t capacity,
                     uint64_t& displacement) const;

    int fd_ = -1;
    uint64_t sectionsOffset_ = 0;
    uint64_t sectionCount_ = 0;
    uint64_t sectionSize_ = 0;
    uint64_t programOffset_ = 0;
    uint64_t programCount_ = 0;
    uint64_t programSize_ = 0;
};

// pread() until `size` bytes are read, retrying after EINTR.
bool ReadAt(int fd, void* buffer, size_t size, uint64_t offset);

}  // namespace lv::diagnostics
