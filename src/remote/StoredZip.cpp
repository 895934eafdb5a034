/*
 * Reads the files of a ZIP archive held whole in memory. It works from the end record back through
 * the central directory to each file's local header. Only stored, uncompressed files are accepted,
 * and each must have a name that stays inside its folder and a matching CRC-32. ReadStoredZip runs
 * ReadEntries and empties the list again if any check fails, so a caller gets every file or none.
 */
#include "remote/StoredZip.h"

#include <zlib.h>

#include <cstdint>

namespace lv {
namespace {

uint32_t Read16(const std::string& data, size_t at) {
    return static_cast<uint8_t>(data[at]) |
           static_cast<uint32_t>(static_cast<uint8_t>(data[at + 1])) << 8;
}

uint32_t Read32(const std::string& data, size_t at) {
    return Read16(data, at) | Read16(data, at + 2) << 16;
}

// Walks the '/'-separated components and refuses an empty one unless it follows a final '/'. So
// "a/b/" passes as a folder, while "a//b", "./a" and "a/../b" fail.
bool SafeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    for (size_t begin = 0; begin < name.size();) {
        size_t end = name.find('/', begin);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(begin, end - begin);
        if ((part.empty() && end != name.size()) || part == "." || part == "..")
            return false;
        begin = end + 1;
    }
    return true;
}

bool ReadEntries(const std::string& archive, std::vector<ZipEntry>& entries, std::string& error) {
    error = "the answer is not a ZIP archive this program reads";
    // The end record: 22 bytes and a comment of at most 65535.
    if (archive.size() < 22)
        return false;
    size_t end = std::string::npos;
    // The end record starts at most 22 + 65535 bytes before the end. The loop scans backwards from
    // the last place a record fits down to that bound, and keeps the one found nearest the end.
    const size_t lowest = archive.size() > 22 + 65535 ? archive.size() - 22 - 65535 : 0;
    for (size_t at = archive.size() - 22 + 1; at-- > lowest;) {
        if (Read32(archive, at) == 0x06054b50) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos)
        return false;
    const uint32_t count = Read16(archive, end + 10);
    const uint64_t directorySize = Read32(archive, end + 12);
    uint64_t at = Read32(archive, end + 16);
    if (at + directorySize > end)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        // Each directory entry is 46 fixed bytes followed by its name, extra field and comment.
        // The lengths at offsets 30 and 32 are summed so that the next entry is reached.
        if (at + 46 > end || Read32(archive, at) != 0x02014b50)
            return false;
        const uint32_t method = Read16(archive, at + 10);
        const uint32_t crc = Read32(archive, at + 16);
        const uint64_t packed = Read32(archive, at + 20);
        const uint64_t size = Read32(archive, at + 24);
        const uint64_t nameLength = Read16(archive, at + 28);
        const uint64_t extra = Read16(archive, at + 30) + Read16(archive, at + 32);
        const uint64_t local = Read32(archive, at + 42);
        if (at + 46 + nameLength + extra > end)
            return false;
        std::string name = archive.substr(at + 46, nameLength);
        at += 46 + nameLength + extra;
        if (!SafeName(name)) {
            error = "the answer holds a file name that leads out of its folder";
            return false;
        }
        // Names are checked before folder entries are skipped, so an unsafe folder name still
        // refuses the archive.
        if (name.back() == '/')
            continue;
        if (method != 0 || packed != size) {
            error = "the answer holds a compressed file, which this program does not read";
            return false;
        }
        if (local + 30 > archive.size() || Read32(archive, local) != 0x04034b50)
            return false;
        // The data follows the local header's own name and extra field, whose lengths can differ
        // from the directory's, so they are read from the local header here.
        const uint64_t data =
            local + 30 + Read16(archive, local + 26) + Read16(archive, local + 28);
        if (data + size > archive.size())
            return false;
        ZipEntry entry{std::move(name), archive.substr(data, size)};
        const uLong sum =
            crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(entry.bytes.data()),
                  static_cast<uInt>(entry.bytes.size()));
        if (sum != crc) {
            error = "the answer's file " + entry.name + " is damaged (checksum)";
            return false;
        }
        entries.push_back(std::move(entry));
    }
    error.clear();
    return true;
}

}  // namespace

bool ReadStoredZip(const std::string& archive, std::vector<ZipEntry>& entries, std::string& error) {
    // Cleared before and after, so that on failure no entries from this call or an earlier one
    // remain.
    entries.clear();
    if (ReadEntries(archive, entries, error))
        return true;
    entries.clear();
    return false;
}

}  // namespace lv
