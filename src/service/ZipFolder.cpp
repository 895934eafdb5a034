/*
 * Packs a folder's regular files into a ZIP archive, storing each entry uncompressed. ZipFolder
 * lists and sorts the relative paths, creates the archive and hands each file to ZipWriter::Add.
 * Add writes a placeholder local header and the data, then rewrites the header with the CRC-32 and
 * size. Finish appends the central directory and end record built from the kept entries. written_
 * counts every byte that extends the archive and supplies each entry's offset and the directory's.
 */
#include "service/ZipFolder.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

namespace lv {
namespace fs = std::filesystem;
namespace {

// The fields used are 32 bits wide, so sizes and offsets must stay below 0xFFFFFFFF; reaching that
// value is refused too.
constexpr uint64_t kZipLimit = std::numeric_limits<uint32_t>::max();

// Little-endian: 0x1234 goes out as 0x34 then 0x12.
void Put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

struct Entry {
    std::string name;
    uint32_t crc = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
    uint16_t time = 0, date = 0;
};

// The MS-DOS time and date of a modification time (UTC), 1980 at the earliest.
void DosTime(std::time_t when, Entry& entry) {
    std::tm parts{};
    gmtime_r(&when, &parts);
    // Years before 1980 cannot be expressed, so they get the earliest date the format holds: year
    // offset 0, month 1, day 1.
    if (parts.tm_year < 80) {
        entry.time = 0;
        entry.date = (1 << 5) | 1;
        return;
    }
    // Seconds are halved; e.g. 10:30:47 gives (10 << 11) | (30 << 5) | 23 = 21463, so an odd
    // second rounds down.
    entry.time =
        static_cast<uint16_t>((parts.tm_hour << 11) | (parts.tm_min << 5) | (parts.tm_sec / 2));
    // The year counted from 1980 fills bits 9-15, the month 1..12 bits 5-8, and the day bits 0-4.
    entry.date = static_cast<uint16_t>(((parts.tm_year - 80) << 9) | ((parts.tm_mon + 1) << 5) |
                                       parts.tm_mday);
}

std::string LocalHeader(const Entry& e) {
    std::string h;
    Put32(h, 0x04034b50);
    Put16(h, 10);       // version needed: 1.0, stored
    Put16(h, 1 << 11);  // names are UTF-8
    Put16(h, 0);        // stored
    Put16(h, e.time);
    Put16(h, e.date);
    Put32(h, e.crc);
    Put32(h, e.size);
    Put32(h, e.size);
    Put16(h, static_cast<uint32_t>(e.name.size()));
    Put16(h, 0);
    return h + e.name;
}

std::string CentralHeader(const Entry& e) {
    std::string h;
    Put32(h, 0x02014b50);
    Put16(h, (3 << 8) | 10);  // made by: Unix, 1.0
    Put16(h, 10);
    Put16(h, 1 << 11);
    Put16(h, 0);
    Put16(h, e.time);
    Put16(h, e.date);
    Put32(h, e.crc);
    Put32(h, e.size);
    Put32(h, e.size);
    Put16(h, static_cast<uint32_t>(e.name.size()));
    Put16(h, 0);                                     // extra
    Put16(h, 0);                                     // comment
    Put16(h, 0);                                     // disk
    Put16(h, 0);                                     // internal attributes
    Put32(h, static_cast<uint32_t>(0100644) << 16);  // a regular file, rw-r--r--
    Put32(h, e.offset);
    return h + e.name;
}

class ZipWriter {
public:
    explicit ZipWriter(std::FILE* file) : file_(file) {}

    bool Add(const std::string& path, const std::string& name, std::string& error) {
        std::FILE* in = std::fopen(path.c_str(), "rb");
        if (!in) {
            error = "cannot read " + name + ": " + std::strerror(errno);
            return false;
        }
        struct stat st;
        ::fstat(fileno(in), &st);
        Entry entry;
        entry.name = name;
        entry.offset = static_cast<uint32_t>(written_);
        DosTime(st.st_mtime, entry);
        // This is checked before anything is written; the loop below checks again in case the file
        // grows while it is read.
        if (static_cast<uint64_t>(st.st_size) >= kZipLimit) {
            std::fclose(in);
            error = name + " is too large for the archive";
            return false;
        }
        // The header is written with the sizes once the file has been read through.
        const long headerAt = std::ftell(file_);
        std::string header = LocalHeader(entry);
        bool ok = Write(header);
        uLong crc = crc32(0, nullptr, 0);
        uint64_t size = 0;
        char buffer[65536];
        size_t got;
        while (ok && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
            crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(got));
            size += got;
            // Write also refuses once the whole archive would reach the limit, so a file can fail
            // even below its own size limit.
            ok = size < kZipLimit && Write(std::string(buffer, got));
        }
        ok = ok && !std::ferror(in);
        std::fclose(in);
        if (!ok) {
            error = "cannot add " + name + " to the archive";
            return false;
        }
        entry.crc = static_cast<uint32_t>(crc);
        entry.size = static_cast<uint32_t>(size);
        const long end = std::ftell(file_);
        // The new header is as long as the placeholder, so rewriting it shifts no data; it
        // bypasses Write so written_ counts it only once.
        header = LocalHeader(entry);
        if (std::fseek(file_, headerAt, SEEK_SET) != 0 ||
            std::fwrite(header.data(), 1, header.size(), file_) != header.size() ||
            std::fseek(file_, end, SEEK_SET) != 0) {
            error = "cannot write the archive";
            return false;
        }
        entries_.push_back(entry);
        return true;
    }

    bool Finish(std::string& error) {
        const uint64_t directoryAt = written_;
        std::string directory;
        for (const Entry& entry : entries_)
            directory += CentralHeader(entry);
        std::string end;
        // Disk numbers 0 and 0, the entry count for this disk and in all, the directory's size and
        // offset, then an empty comment.
        Put32(end, 0x06054b50);
        Put16(end, 0);
        Put16(end, 0);
        Put16(end, static_cast<uint32_t>(entries_.size()));
        Put16(end, static_cast<uint32_t>(entries_.size()));
        Put32(end, static_cast<uint32_t>(directory.size()));
        Put32(end, static_cast<uint32_t>(directoryAt));
        Put16(end, 0);
        // The entry counts are 16 bits, so more than 65535 entries are refused.
        if (entries_.size() > 0xFFFF || !Write(directory + end)) {
            error = "cannot write the archive";
            return false;
        }
        return true;
    }

private:
    bool Write(const std::string& bytes) {
        if (written_ + bytes.size() >= kZipLimit)
            return false;
        written_ += bytes.size();
        return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
    }

    std::FILE* file_;
    uint64_t written_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace

bool ZipFolder(const std::string& folder, const std::string& zipPath,
               std::vector<std::string>& names, std::string& error) {
    names.clear();
    std::error_code ec;
    // The loop stops at the first error from listing or from relative, and that error is reported
    // instead of a partial list.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // symlink_status: a link is neither followed nor stored.
        if (fs::is_regular_file(it->symlink_status(ec)))
            names.push_back(fs::relative(it->path(), folder, ec).generic_string());
    }
    if (ec) {
        error = "cannot list the outputs: " + ec.message();
        return false;
    }
    std::sort(names.begin(), names.end());
    // The "x" flag makes the open fail when zipPath exists, so an existing file is never replaced.
    std::FILE* file = std::fopen(zipPath.c_str(), "wbx");
    if (!file) {
        error = "cannot write the archive: " + std::string(std::strerror(errno));
        return false;
    }
    ZipWriter zip(file);
    bool ok = true;
    for (const std::string& name : names) {
        if (!(ok = zip.Add(folder + "/" + name, name, error)))
            break;
    }
    ok = ok && zip.Finish(error);
    // A failed close counts as a failure but keeps any earlier message.
    if (std::fclose(file) != 0 && ok) {
        error = "cannot write the archive";
        ok = false;
    }
    // A partial archive is removed on any failure.
    if (!ok)
        std::remove(zipPath.c_str());
    return ok;
}

}  // namespace lv
