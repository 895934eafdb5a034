/*
 * Parses a maps file into ModuleMap's fixed arrays and answers address queries against it.
 * ReadModuleMap reads the file in 4 KiB chunks, splits it at newlines and hands each line to
 * ParseLine. ParseLine decodes the range, permissions and offset and stores the path in the shared
 * paths pool. FindMapping binary-searches the stored mappings. The range checks and ReadMemory
 * build on FindMapping, so memory is dereferenced only when every byte lies in a mapping with the
 * needed permissions.
 */
#include "diagnostics/ModuleMap.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace lv::diagnostics {
namespace {

// Longest line kept; longer paths are cut.
constexpr size_t kMaxLine = 4096 + 256;

// Returns false, with p unmoved, when no hex digit is present. Digits beyond sixteen overflow the
// 64-bit value modulo 2^64.
bool ParseHex(const char*& p, const char* end, uint64_t& value) {
    const char* begin = p;
    value = 0;
    while (p < end) {
        char c = *p;
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            break;
        }
        value = value * 16 + digit;
        ++p;
    }
    return p != begin;
}

bool Expect(const char*& p, const char* end, char c) {
    if (p >= end || *p != c)
        return false;
    ++p;
    return true;
}

void SkipField(const char*& p, const char* end) {
    while (p < end && *p != ' ')
        ++p;
    while (p < end && *p == ' ')
        ++p;
}

// Stores a path, sharing it with the previous mapping when equal (a module's segments
// follow one another).
uint32_t StorePath(ModuleMap& map, const char* path, size_t length) {
    // Only the immediately previous mapping is compared, so a path that comes back after a
    // different one is stored a second time.
    if (map.count > 0) {
        const char* last = map.paths + map.mappings[map.count - 1].pathIndex;
        if (std::strlen(last) == length && std::memcmp(last, path, length) == 0) {
            return map.mappings[map.count - 1].pathIndex;
        }
    }
    if (length == 0)
        return 0;  // paths[0] is the empty string
    // A path that no longer fits in the pool gets index 0, so its mapping is kept but shows as
    // anonymous.
    if (map.pathBytes + length + 1 > ModuleMap::kPathBytes)
        return 0;
    uint32_t index = static_cast<uint32_t>(map.pathBytes);
    std::memcpy(map.paths + map.pathBytes, path, length);
    map.paths[map.pathBytes + length] = '\0';
    map.pathBytes += length + 1;
    return index;
}

// "start-end perms offset dev inode   path"
void ParseLine(ModuleMap& map, const char* p, const char* end) {
    // Once kMaxMappings is reached, every later line is ignored.
    if (map.count >= ModuleMap::kMaxMappings)
        return;
    Mapping m;
    if (!ParseHex(p, end, m.start) || !Expect(p, end, '-') || !ParseHex(p, end, m.end) ||
        !Expect(p, end, ' ') || end - p < 4) {
        return;
    }
    m.readable = p[0] == 'r';
    m.writable = p[1] == 'w';
    m.executable = p[2] == 'x';
    p += 4;
    if (!Expect(p, end, ' ') || !ParseHex(p, end, m.offset) || !Expect(p, end, ' '))
        return;
    SkipField(p, end);  // device
    // SkipField also eats the run of spaces, so p ends on the path's first character, or at end
    // when the mapping has no path.
    SkipField(p, end);  // inode, and the spaces before the path
    m.pathIndex = StorePath(map, p, static_cast<size_t>(end - p));
    // Empty or inverted ranges are not stored, which keeps FindMapping searching over nonempty
    // intervals.
    if (m.end > m.start)
        map.mappings[map.count++] = m;
}

}  // namespace

bool ReadModuleMap(ModuleMap& map, const char* mapsPath) {
    map.count = 0;
    // Pool offset 0 is reserved for the empty string, so pathIndex 0 always reads as "".
    map.paths[0] = '\0';
    map.pathBytes = 1;
    int fd = open(mapsPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The static buffers keep these 8 KiB off the caller's stack, which may be nearly exhausted.
    // It also means only one call may run at a time.
    static char chunk[4096];
    static char line[kMaxLine];
    size_t lineLength = 0;
    bool ok = true;
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            char c = chunk[i];
            if (c == '\n') {
                ParseLine(map, line, line + lineLength);
                lineLength = 0;
            } else if (lineLength < kMaxLine) {
                line[lineLength++] = c;
            }
        }
    }
    // A final line without a newline is still parsed.
    if (lineLength > 0)
        ParseLine(map, line, line + lineLength);
    close(fd);
    // A map with no mappings is reported as a failure, even when the read itself succeeded.
    return ok && map.count > 0;
}

const Mapping* FindMapping(const ModuleMap& map, uint64_t address) {
    // The kernel lists mappings in address order.
    size_t low = 0;
    size_t high = map.count;
    while (low < high) {
        // Example: with count 3 and the address inside mapping 2, middle is 1. The address is at
        // or past that mapping's end, so low becomes 2, and the next middle, 2, matches.
        size_t middle = low + (high - low) / 2;
        const Mapping& m = map.mappings[middle];
        if (address < m.start) {
            high = middle;
        } else if (address >= m.end) {
            low = middle + 1;
        } else {
            return &m;
        }
    }
    return nullptr;
}

const char* MappingPath(const ModuleMap& map, const Mapping& mapping) {
    return map.paths + mapping.pathIndex;
}

namespace {

bool IsRange(const ModuleMap& map, uint64_t address, uint64_t size, bool writable) {
    uint64_t end = address + size;
    // A range whose end wraps past 2^64 is rejected rather than checked as a tiny range.
    if (end < address)
        return false;
    // The loop jumps from each mapping's end to the next lookup, so a range spanning adjacent
    // mappings passes only when there is no gap. A size of 0 passes without any lookup.
    while (address < end) {
        const Mapping* m = FindMapping(map, address);
        if (!m || !m->readable || (writable && !m->writable))
            return false;
        address = m->end;
    }
    return true;
}

}  // namespace

bool IsWritableRange(const ModuleMap& map, uint64_t address, uint64_t size) {
    return IsRange(map, address, size, true);
}

bool IsReadableRange(const ModuleMap& map, uint64_t address, uint64_t size) {
    return IsRange(map, address, size, false);
}

bool ReadMemory(const ModuleMap& map, uint64_t address, void* out, size_t size) {
    if (!IsReadableRange(map, address, size))
        return false;
    std::memcpy(out, reinterpret_cast<const void*>(address), size);
    return true;
}

}  // namespace lv::diagnostics
