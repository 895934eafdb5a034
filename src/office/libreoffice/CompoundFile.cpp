/*
 * Reads an OLE compound file through one open stream. Open parses the header, gathers the
 * allocation sectors from the header list and any chained list sectors, loads the allocation
 * table, directory entries and small-stream table, then collects the root's members. Chain, used
 * throughout, follows a table for a fixed number of links. Stream reads append whole sectors and
 * then trim to size. The other members rely on the tables Open fills.
 */
#include "office/libreoffice/CompoundFile.h"

#include <algorithm>
#include <cctype>

namespace lv::office {
namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr size_t kHeaderSize = 512;
constexpr size_t kEntrySize = 128;
constexpr size_t kHeaderDifatEntries = 109;
const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// Little-endian: the byte at `at` is the lowest, so bytes 01 02 00 00 read as 0x201.
uint32_t U32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

uint16_t U16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                 static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// Names of different lengths never match; otherwise letters compare regardless of case, so
// "Pictures" matches "PICTURES".
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The sectors a table lists as a chain of `sectorSize` entries of four bytes each.
void AppendEntries(const std::string& sector, std::vector<uint32_t>& table) {
    // A trailing piece shorter than four bytes is dropped; a 512-byte sector gives 128 entries.
    for (size_t at = 0; at + 4 <= sector.size(); at += 4)
        table.push_back(U32(sector, at));
}

}  // namespace

// Sector n follows the header's sector-sized span, at byte (n + 1) × sectorSize_, so sector 2 of a
// 512-byte-sector file starts at byte 1536. clear() resets a failed earlier read so that the seek
// takes effect.
bool CompoundFile::ReadSector(uint32_t sector, std::string& bytes) {
    if (sector >= sectorCount_)
        return false;
    bytes.assign(sectorSize_, '\0');
    file_.clear();
    file_.seekg(static_cast<std::streamoff>((uint64_t(sector) + 1) * sectorSize_));
    file_.read(bytes.data(), sectorSize_);
    return static_cast<size_t>(file_.gcount()) == sectorSize_;
}

// Stops after exactly `count` links without looking for an end marker, so the caller's size
// decides the length; any link that is no index into the table fails.
bool CompoundFile::Chain(const std::vector<uint32_t>& table, uint32_t start, size_t count,
                         std::vector<uint32_t>& sectors, std::string& why) const {
    sectors.clear();
    uint32_t sector = start;
    // A chain never has more links than the table has entries: more is a loop.
    while (sectors.size() < count) {
        if (sector >= table.size()) {
            why = "a sector chain leaves the file (sector " + std::to_string(sector) + ")";
            return false;
        }
        if (sectors.size() >= table.size()) {
            why = "a sector chain loops";
            return false;
        }
        sectors.push_back(sector);
        sector = table[sector];
    }
    return true;
}

bool CompoundFile::Open(const std::string& path, std::string& why) {
    file_.open(path, std::ios::binary);
    if (!file_) {
        why = "the file cannot be read";
        return false;
    }
    file_.seekg(0, std::ios::end);
    fileSize_ = static_cast<uint64_t>(file_.tellg());
    file_.seekg(0);
    std::string header(kHeaderSize, '\0');
    file_.read(header.data(), kHeaderSize);
    if (static_cast<size_t>(file_.gcount()) < kHeaderSize ||
        header.compare(0, 8, kSignature) != 0) {
        why = "it is not a compound file";
        return false;
    }
    const uint16_t major = U16(header, 26);
    const uint16_t sectorShift = U16(header, 30);
    const uint16_t miniShift = U16(header, 32);
    // Only two layouts are accepted, version 3 with 512-byte sectors or version 4 with 4096-byte
    // ones, both with 64-byte small sectors; the value at offset 28 must be 0xFFFE.
    if (U16(header, 28) != 0xFFFE ||
        !((major == 3 && sectorShift == 9) || (major == 4 && sectorShift == 12)) ||
        miniShift != 6) {
        why = "its header is damaged";
        return false;
    }
    sectorSize_ = 1u << sectorShift;
    miniSectorSize_ = 1u << miniShift;
    // Streams smaller than this cutoff live in small sectors; ReadStream and CheckStreams choose
    // their table by it.
    miniCutoff_ = U32(header, 56);
    // The first sector-sized span is the header, so a file no larger than one sector has nothing
    // to read.
    if (fileSize_ <= sectorSize_) {
        why = "it holds no sector";
        return false;
    }
    // A last sector cut short by a truncated file is not counted: it cannot be read.
    sectorCount_ = static_cast<uint32_t>(
        std::min<uint64_t>((fileSize_ - sectorSize_) / sectorSize_, 0xFFFFFFF0u));

    // The allocation table's sectors: 109 listed in the header, the rest in a chain of
    // further list sectors, each ending with the next one's number.
    const uint32_t fatSectors = U32(header, 44);
    if (fatSectors == 0 || fatSectors > sectorCount_) {
        why = "its allocation table has an impossible size";
        return false;
    }
    std::vector<uint32_t> fatList;
    // The header lists up to 109 allocation sectors from byte 76 on; slots beyond the count are
    // not read.
    for (size_t i = 0; i < kHeaderDifatEntries && fatList.size() < fatSectors; ++i)
        fatList.push_back(U32(header, 76 + 4 * i));
    uint32_t difat = U32(header, 68);
    std::string sector;
    // Each list sector holds entries in all but its last four bytes, which name the next list
    // sector; the hop count bounds the walk if those links loop.
    for (uint32_t hops = 0; fatList.size() < fatSectors; ++hops) {
        if (hops > sectorCount_ || !ReadSector(difat, sector)) {
            why = "its list of allocation sectors is damaged";
            return false;
        }
        for (size_t at = 0; at + 4 < sector.size() && fatList.size() < fatSectors; at += 4)
            fatList.push_back(U32(sector, at));
        difat = U32(sector, sector.size() - 4);
    }
    for (uint32_t s : fatList) {
        if (!ReadSector(s, sector)) {
            why = "an allocation sector lies outside the file";
            return false;
        }
        AppendEntries(sector, fat_);
    }
    if (fat_.size() > sectorCount_)
        fat_.resize(sectorCount_);  // entries for sectors past the end lead nowhere

    // The directory: a chain of sectors of 128-byte entries.
    std::vector<uint32_t> chain;
    std::vector<uint32_t> directory;
    // Each link is checked before it is stored or used as an index; growing past the table's size
    // means a loop.
    for (uint32_t s = U32(header, 48); s != kEndOfChain; s = fat_[s]) {
        if (s >= fat_.size() || directory.size() >= fat_.size()) {
            why = "its directory chain is damaged";
            return false;
        }
        directory.push_back(s);
    }
    for (uint32_t s : directory) {
        if (!ReadSector(s, sector)) {
            why = "a directory sector lies outside the file";
            return false;
        }
        for (size_t at = 0; at + kEntrySize <= sector.size(); at += kEntrySize) {
            Entry entry;
            // The name is UTF-16 code units at the entry's start, with its byte count at offset
            // 64, capped at the 64-byte field; reading stops at a zero unit.
            const uint16_t nameBytes = std::min<uint16_t>(U16(sector, at + 64), 64);
            for (size_t i = 0; i + 1 < nameBytes; i += 2) {
                uint16_t c = U16(sector, at + i);
                if (c == 0)
                    break;
                entry.name += c < 0x80 ? static_cast<char>(c) : '?';
            }
            entry.type = static_cast<uint8_t>(sector[at + 66]);
            entry.left = U32(sector, at + 68);
            entry.right = U32(sector, at + 72);
            entry.child = U32(sector, at + 76);
            entry.start = U32(sector, at + 116);
            entry.size = U32(sector, at + 120);
            // Version 4 keeps the high half of the size in the next four bytes; version 3 uses
            // only the low 32 bits.
            if (major == 4)
                entry.size |= uint64_t(U32(sector, at + 124)) << 32;
            entries_.push_back(entry);
        }
    }
    // Entry 0 must be of type 5: the tree walk starts from its child, and ReadStream finds the
    // small sectors inside its stream.
    if (entries_.empty() || entries_[0].type != 5) {
        why = "its root entry is missing";
        return false;
    }

    // The small-stream table, read only when the file has one.
    const uint32_t miniFatSectors = U32(header, 64);
    if (miniFatSectors > 0) {
        if (!Chain(fat_, U32(header, 60), miniFatSectors, chain, why)) {
            why = "its small-stream table is damaged: " + why;
            return false;
        }
        for (uint32_t s : chain) {
            if (!ReadSector(s, sector)) {
                why = "a small-stream table sector lies outside the file";
                return false;
            }
            AppendEntries(sector, miniFat_);
        }
    }

    // The root storage's members: a tree through the left and right links.
    std::vector<uint32_t> pending = {entries_[0].child};
    std::vector<bool> seen(entries_.size(), false);
    while (!pending.empty()) {
        uint32_t index = pending.back();
        pending.pop_back();
        if (index == kNoStream)
            continue;
        if (index >= entries_.size() || seen[index]) {
            why = "its directory tree is damaged";
            return false;
        }
        seen[index] = true;
        rootChildren_.push_back(index);
        pending.push_back(entries_[index].left);
        pending.push_back(entries_[index].right);
    }
    return true;
}

const CompoundFile::Entry* CompoundFile::RootStream(const std::string& name) const {
    // The first type-2 match in collection order wins; storages of the same name are passed over.
    for (uint32_t index : rootChildren_) {
        const Entry& entry = entries_[index];
        if (entry.type == 2 && SameName(entry.name, name))
            return &entry;
    }
    return nullptr;
}

bool CompoundFile::HasRootStream(const std::string& name) const {
    return RootStream(name) != nullptr;
}

bool CompoundFile::ReadStream(const Entry& entry, size_t limit, std::string& bytes,
                              std::string& why) {
    bytes.clear();
    // The table is chosen by the full size, not the limit: with a 4096 cutoff, a 5000-byte stream
    // uses 512-byte sectors even when only 100 bytes are wanted, and then just one sector is read.
    const bool mini = entry.size < miniCutoff_;
    const uint32_t unit = mini ? miniSectorSize_ : sectorSize_;
    const uint64_t wanted = std::min<uint64_t>(entry.size, limit);
    const size_t count = static_cast<size_t>((wanted + unit - 1) / unit);
    std::vector<uint32_t> chain;
    if (!Chain(mini ? miniFat_ : fat_, entry.start, count, chain, why))
        return false;
    std::string sector;
    if (!mini) {
        for (uint32_t s : chain) {
            if (!ReadSector(s, sector)) {
                why = "a stream sector lies outside the file";
                return false;
            }
            bytes += sector;
        }
    } else {
        // Small streams live in 64-byte pieces inside the root entry's own stream.
        std::vector<uint32_t> rootChain;
        const Entry& root = entries_[0];
        const size_t rootSectors = static_cast<size_t>((root.size + sectorSize_ - 1) / sectorSize_);
        if (!Chain(fat_, root.start, rootSectors, rootChain, why))
            return false;
        const uint32_t perSector = sectorSize_ / miniSectorSize_;
        for (uint32_t m : chain) {
            if (m / perSector >= rootChain.size() ||
                !ReadSector(rootChain[m / perSector], sector)) {
                why = "a small stream lies outside the file";
                return false;
            }
            bytes.append(sector, (m % perSector) * miniSectorSize_, miniSectorSize_);
        }
    }
    bytes.resize(static_cast<size_t>(wanted));
    return true;
}

bool CompoundFile::ReadRootStream(const std::string& name, size_t limit, std::string& bytes,
                                  std::string& why) {
    const Entry* entry = RootStream(name);
    if (!entry) {
        why = "there is no stream \"" + name + "\"";
        return false;
    }
    return ReadStream(*entry, limit, bytes, why);
}

// Every stream entry in the directory is checked, not only the root's members, each for its whole
// size.
bool CompoundFile::CheckStreams(std::string& why) {
    for (const Entry& entry : entries_) {
        if (entry.type != 2)
            continue;
        const bool mini = entry.size < miniCutoff_;
        const uint32_t unit = mini ? miniSectorSize_ : sectorSize_;
        const uint64_t count = (entry.size + unit - 1) / unit;
        const std::vector<uint32_t>& table = mini ? miniFat_ : fat_;
        std::vector<uint32_t> chain;
        // A chain needing more links than its table has entries is refused without walking it.
        if (count > table.size() ||
            !Chain(table, entry.start, static_cast<size_t>(count), chain, why)) {
            why = "the stream \"" + entry.name + "\" is damaged" + (why.empty() ? "" : ": " + why);
            return false;
        }
    }
    return true;
}

}  // namespace lv::office
