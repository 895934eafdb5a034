/*
 * Reads a 64-bit little-endian ELF file through an already-open descriptor, using only pread and
 * fixed static buffers. Open must succeed first: it records where the program-header and
 * section-header tables lie, and every public lookup returns false while fd_ is -1. FindSection
 * and FindTable walk the section headers, FindUnwindTable walks the program headers, and
 * FindSymbol reads .symtab, then .dynsym, in batches. Names come from the string section that a
 * symbol table's sh_link points to.
 */
#include "diagnostics/ElfModule.h"

#include <cerrno>
#include <cstring>

#include <elf.h>
#include <unistd.h>

namespace lv::diagnostics {
namespace {

// Section headers are read this many at a time.
constexpr size_t kHeaderBatch = 64;
// Symbols are read this many at a time.
constexpr size_t kSymbolBatch = 1024;

// These are shared by every ElfModule: FindSection fills g_headers and SearchTable fills
// g_symbols, so two lookups running at once would overwrite each other's batch.
Elf64_Shdr g_headers[kHeaderBatch];
Elf64_Sym g_symbols[kSymbolBatch];

}  // namespace

bool ReadAt(int fd, void* buffer, size_t size, uint64_t offset) {
    char* out = static_cast<char*>(buffer);
    while (size > 0) {
        // pread may return fewer bytes than asked, so the loop moves on by what arrived; a return
        // of 0 (end of file) fails the whole read.
        ssize_t got = pread(fd, out, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        size -= static_cast<size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

bool ElfModule::Open(int fd) {
    // This is reset first, so a failed Open leaves the object unusable rather than pointing at an
    // earlier descriptor.
    fd_ = -1;
    Elf64_Ehdr header;
    if (!ReadAt(fd, &header, sizeof header, 0))
        return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB) {
        return false;
    }
    fd_ = fd;
    programOffset_ = header.e_phoff;
    programSize_ = header.e_phentsize;
    // With entries smaller than Elf64_Phdr, reading at that stride would overlap the next entry,
    // so no program headers are used.
    programCount_ = programSize_ >= sizeof(Elf64_Phdr) ? header.e_phnum : 0;
    sectionsOffset_ = header.e_shoff;
    sectionSize_ = header.e_shentsize;
    sectionCount_ = header.e_shnum;
    // Open still succeeds here: section lookups simply find nothing, while FindUnwindTable can
    // still use the program headers.
    if (sectionsOffset_ == 0 || sectionSize_ < sizeof(Elf64_Shdr)) {
        sectionCount_ = 0;
        return true;
    }
    // With 0xff00 sections or more, the count lives in the null section's size.
    if (sectionCount_ == 0) {
        Elf64_Shdr first;
        // If this read fails, the count stays 0 and the module has no sections.
        if (ReadSection(0, &first))
            sectionCount_ = first.sh_size;
    }
    return true;
}

bool ElfModule::ReadSection(uint64_t index, void* header) const {
    return ReadAt(fd_, header, sizeof(Elf64_Shdr), sectionsOffset_ + index * sectionSize_);
}

bool ElfModule::FindSection(uint64_t fileOffset, SectionPlace& place) const {
    if (fd_ < 0)
        return false;
    for (uint64_t base = 0; base < sectionCount_; base += kHeaderBatch) {
        // For example, 150 sections are read as batches of 64, 64 and 22.
        uint64_t batch = sectionCount_ - base < kHeaderBatch ? sectionCount_ - base : kHeaderBatch;
        for (uint64_t i = 0; i < batch; ++i) {
            if (!ReadSection(base + i, &g_headers[i]))
                return false;
        }
        for (uint64_t i = 0; i < batch; ++i) {
            const Elf64_Shdr& s = g_headers[i];
            if (!(s.sh_flags & SHF_ALLOC) || s.sh_type == SHT_NOBITS || s.sh_size == 0)
                continue;
            // The subtraction form avoids overflowing sh_offset + sh_size. With sh_offset 0x1000
            // and sh_size 0x200, offset 0x11ff matches at 0x1ff, and 0x1200 does not match.
            if (fileOffset < s.sh_offset || fileOffset - s.sh_offset >= s.sh_size)
                continue;
            place.section = static_cast<unsigned>(base + i);
            place.offset = fileOffset - s.sh_offset;
            place.address = s.sh_addr + place.offset;
            return true;
        }
    }
    return false;
}

bool ElfModule::FindUnwindTable(uint64_t& address) const {
    if (fd_ < 0)
        return false;
    for (uint64_t i = 0; i < programCount_; ++i) {
        Elf64_Phdr segment;
        if (!ReadAt(fd_, &segment, sizeof segment, programOffset_ + i * programSize_))
            return false;
        if (segment.p_type == PT_GNU_EH_FRAME) {
            address = segment.p_vaddr;
            return true;
        }
    }
    return false;
}

bool ElfModule::FindTable(uint32_t type, SymbolTable& table) const {
    Elf64_Shdr s;
    // This starts at 1 to skip the null section and stops at the first section of the wanted type.
    for (uint64_t i = 1; i < sectionCount_; ++i) {
        if (!ReadSection(i, &s))
            return false;
        if (s.sh_type != type || s.sh_entsize < sizeof(Elf64_Sym))
            continue;
        Elf64_Shdr names;
        // sh_link is the index of the string section that holds this table's names.
        if (s.sh_link >= sectionCount_ || !ReadSection(s.sh_link, &names))
            return false;
        table.offset = s.sh_offset;
        table.size = s.sh_size;
        table.entrySize = s.sh_entsize;
        table.namesOffset = names.sh_offset;
        table.namesSize = names.sh_size;
        return true;
    }
    return false;
}

bool ElfModule::HasSymbols() const {
    SymbolTable table;
    return fd_ >= 0 && (FindTable(SHT_SYMTAB, table) || FindTable(SHT_DYNSYM, table));
}

bool ElfModule::SearchTable(const SymbolTable& table, uint64_t address, char* name, size_t capacity,
                            uint64_t& displacement) const {
    // Only entries of exactly Elf64_Sym size can be read as an array into g_symbols.
    if (table.entrySize != sizeof(Elf64_Sym))
        return false;
    uint64_t count = table.size / sizeof(Elf64_Sym);
    for (uint64_t base = 0; base < count; base += kSymbolBatch) {
        uint64_t batch = count - base < kSymbolBatch ? count - base : kSymbolBatch;
        if (!ReadAt(fd_, g_symbols, batch * sizeof(Elf64_Sym),
                    table.offset + base * sizeof(Elf64_Sym))) {
            return false;
        }
        for (uint64_t i = 0; i < batch; ++i) {
            const Elf64_Sym& sym = g_symbols[i];
            int type = ELF64_ST_TYPE(sym.st_info);
            if (type != STT_FUNC && type != STT_GNU_IFUNC)
                continue;
            if (sym.st_shndx == SHN_UNDEF || sym.st_size == 0)
                continue;
            if (address < sym.st_value || address - sym.st_value >= sym.st_size)
                continue;
            // A capacity of 0 leaves no room for the terminator.
            if (sym.st_name >= table.namesSize || capacity == 0)
                return false;
            uint64_t room = table.namesSize - sym.st_name;
            // With capacity 64 and 200 bytes left in the string section, 63 bytes are read. The
            // name ends at its own NUL or at the forced terminator.
            size_t want = room < capacity - 1 ? static_cast<size_t>(room) : capacity - 1;
            if (!ReadAt(fd_, name, want, table.namesOffset + sym.st_name))
                return false;
            name[want] = '\0';
            displacement = address - sym.st_value;
            // The search stops at the first covering function symbol, even when its name is empty.
            return name[0] != '\0';
        }
    }
    return false;
}

bool ElfModule::FindSymbol(uint64_t address, char* name, size_t capacity,
                           uint64_t& displacement) const {
    if (fd_ < 0)
        return false;
    SymbolTable table;
    // .dynsym is tried when .symtab is missing or has no function covering the address.
    if (FindTable(SHT_SYMTAB, table) && SearchTable(table, address, name, capacity, displacement)) {
        return true;
    }
    return FindTable(SHT_DYNSYM, table) &&
           SearchTable(table, address, name, capacity, displacement);
}

}  // namespace lv::diagnostics
