#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace lv::office {

// A read-only view of an OLE compound file (the container of PowerPoint 97-2003 files
// and of encrypted OOXML files): its header, allocation tables and directory, checked
// as they are read, and the streams of its root storage. Every offset and chain is
// checked against the file, so a damaged file gives an answer, never a crash or a loop.
class CompoundFile {
public:
    // Reads the structure of the file at `path`. False, with the reason in `why`, when
    // the file is not a compound file or its structure is broken.
    bool Open(const std::string& path, std::string& why);

    // Whether the root storage holds a stream of this name (case-insensitive).
    bool HasRootStream(const std::string& name) const;

    // Reads the first `limit` bytes (at most) of a root stream. False when there is no
    // such stream or its sectors cannot be read.
    bool ReadRootStream(const std::string& name, size_t limit, std::string& bytes,
                        std::string& why);

    // Whether every stream's sectors can be followed for its whole size.
    bool CheckStreams(std::string& why);

private:
    struct Entry {
        std::string name;  // ASCII letters as they are; other characters as '?'
        uint8_t type = 0;  // 1 storage, 2 stream, 5 root
        uint32_t left = 0, right = 0, child = 0;
        uint32_t start = 0;
        uint64_t size = 0;
    };

    bool ReadSector(uint32_t sector, std::string& bytes);
    bool Chain(const std::vector<uint32_t>& table, uint32_t start, size_t count,
               std::vector<uint32_t>& sectors, std::string& why) const;
    bool ReadStream(const Entry& entry, size_t limit, std::string& bytes, std::string& why);
    const Entry* RootStream(const std::string& name) const;

    std::ifstream file_;
    uint64_t fileSize_ = 0;
    uint32_t sectorSize_ = 512;
    uint32_t miniSectorSize_ = 64;
    uint32_t miniCutoff_ = 4096;
    uint32_t sectorCount_ = 0;  // sectors the file holds after the header
    std::vector<uint32_t> fat_;
    std::vector<uint32_t> miniFat_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> rootChildren_;
};

}  // namespace lv::office
