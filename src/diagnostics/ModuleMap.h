#pragma once

#include <cstddef>
#include <cstdint>

namespace lv::diagnostics {

// One line of /proc/self/maps.
struct Mapping {
    uint64_t start = 0;
    uint64_t end = 0;        // one past the last byte
    uint64_t offset = 0;     // file offset of `start`
    uint32_t pathIndex = 0;  // into ModuleMap::paths; "" for anonymous memory
    bool readable = false;
    bool writable = false;
    bool executable = false;
};

// The process's memory map read into fixed storage, so that the crash handler can find
// the module of an address and check a frame pointer without touching unmapped memory.
// Large (about 1 MiB): keep it in static storage, never on a stack.
struct ModuleMap {
    static constexpr size_t kMaxMappings = 16384;
    static constexpr size_t kPathBytes = 512 * 1024;

    Mapping mappings[kMaxMappings];
    size_t count = 0;
    char paths[kPathBytes];
    size_t pathBytes = 0;
};

// Reads a maps file ("/proc/self/maps") with open/read only. Lines beyond the capacity
// are dropped. False when the file cannot be read.
bool ReadModuleMap(ModuleMap& map, const char* mapsPath);

// The mapping holding `address`, or null.
const Mapping* FindMapping(const ModuleMap& map, uint64_t address);

// The mapping's path ("/usr/lib/x86_64-linux-gnu/libc.so.6", "[stack]", or "").
const char* MappingPath(const ModuleMap& map, const Mapping& mapping);

// True when [address, address + size) lies in writable mappings (which may be adjacent).
bool IsWritableRange(const ModuleMap& map, uint64_t address, uint64_t size);

// True when [address, address + size) lies in readable mappings.
bool IsReadableRange(const ModuleMap& map, uint64_t address, uint64_t size);

// Copies `size` bytes from this process's memory when they are all mapped readable.
bool ReadMemory(const ModuleMap& map, uint64_t address, void* out, size_t size);

}  // namespace lv::diagnostics
