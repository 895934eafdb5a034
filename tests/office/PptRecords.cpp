/*
 * Reads a compound-file presentation far enough to list, per slide, its transition and, per shape,
 * its build order and entry effect. CompoundFile loads the whole file, builds the sector and
 * mini-sector allocation tables and maps stream names to start and size; Stream then follows a
 * chain to return a stream's bytes. ReadPptRecords follows the chain of edit records, starting
 * from an offset in the user stream, to map persist ids to record offsets, then walks nested
 * record containers from the document record to the slides and their shapes. Every read goes
 * through U8, U16 or U32, which throw on bytes beyond the end.
 */
#include "PptRecords.h"

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

namespace lv::test {

namespace {

// Little-endian: the byte at `at` is the lowest, so bytes 01 02 00 00 give 0x201, 513.
uint32_t U32(const std::string& b, size_t at) {
    if (at + 4 > b.size())
        throw std::runtime_error("record beyond the end");
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    if (at + 2 > b.size())
        throw std::runtime_error("record beyond the end");
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}
uint8_t U8(const std::string& b, size_t at) {
    if (at >= b.size())
        throw std::runtime_error("record beyond the end");
    return static_cast<uint8_t>(b[at]);
}

// A compound file's streams by name (root level only).
class CompoundFile {
public:
    // The whole file is read at once; anything under 512 bytes or without the expected signature
    // is refused.
    explicit CompoundFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        data_.assign(std::istreambuf_iterator<char>(in), {});
        if (data_.size() < 512 || data_.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") != 0)
            throw std::runtime_error("not a compound file");
        // Both sizes are stored as powers of two: 9 gives 512-byte sectors, 6 gives 64-byte mini
        // sectors.
        sectorSize_ = size_t{1} << U16(data_, 30);
        miniSectorSize_ = size_t{1} << U16(data_, 32);
        const uint32_t directoryStart = U32(data_, 48);
        miniCutoff_ = U32(data_, 56);
        const uint32_t miniFatStart = U32(data_, 60);
        uint32_t difatSector = U32(data_, 68);
        std::vector<uint32_t> fatSectors;
        // The header lists up to 109 FAT sector numbers from offset 76; values from 0xFFFFFFFA up
        // are treated as markers, not sectors, and skipped.
        for (int i = 0; i < 109; ++i) {
            const uint32_t sector = U32(data_, 76 + 4 * i);
            if (sector < 0xFFFFFFFA)
                fatSectors.push_back(sector);
        }
        std::set<uint32_t> seen;
        // Further FAT sector numbers come from a chain of DIFAT sectors, each holding sectorSize_
        // / 4 - 1 numbers (127 for 512 bytes) and, in its last word, the next one; `seen` ends a
        // chain that loops.
        while (difatSector < 0xFFFFFFFA && seen.insert(difatSector).second) {
            const size_t base = Offset(difatSector);
            for (size_t i = 0; i + 1 < sectorSize_ / 4; ++i) {
                const uint32_t sector = U32(data_, base + 4 * i);
                if (sector < 0xFFFFFFFA)
                    fatSectors.push_back(sector);
            }
            difatSector = U32(data_, base + sectorSize_ - 4);
        }
        // The FAT sectors are joined into one table of next-sector numbers, 128 per 512-byte
        // sector, indexed by sector number.
        for (uint32_t sector : fatSectors) {
            const size_t base = Offset(sector);
            for (size_t i = 0; i < sectorSize_ / 4; ++i)
                fat_.push_back(U32(data_, base + 4 * i));
        }
        const std::string directory = Chain(directoryStart, fat_, sectorSize_, data_, true);
        std::string miniFatBytes = Chain(miniFatStart, fat_, sectorSize_, data_, true);
        for (size_t i = 0; i + 4 <= miniFatBytes.size(); i += 4)
            miniFat_.push_back(U32(miniFatBytes, i));
        // Directory entries are 128 bytes: UTF-16 name in the first 64 bytes with its byte length
        // at 64, type at 66, start at 116 and size at 120.
        for (size_t at = 0; at + 128 <= directory.size(); at += 128) {
            const uint16_t nameBytes = U16(directory, at + 64);
            std::string name;
            // At most 32 characters, stopping at a 0; characters above 127 become '?', so only
            // ASCII names match exactly.
            for (size_t i = 0; i + 2 <= nameBytes && i < 64; i += 2) {
                const uint16_t c = U16(directory, at + i);
                if (c == 0)
                    break;
                name += static_cast<char>(c < 128 ? c : '?');
            }
            const uint8_t type = U8(directory, at + 66);
            // Type 5 supplies the mini stream's chain; type 2 entries are stored by name, a later
            // duplicate replacing an earlier one.
            Entry entry{U32(directory, at + 116), U32(directory, at + 120)};
            if (type == 5)
                miniStream_ = Chain(entry.start, fat_, sectorSize_, data_, true);
            else if (type == 2)
                entries_[name] = entry;
        }
    }

    std::string Stream(const std::string& name) const {
        auto found = entries_.find(name);
        if (found == entries_.end())
            throw std::runtime_error("no stream " + name);
        const Entry& entry = found->second;
        // Streams below miniCutoff_ live in mini sectors counted from 0 within the mini stream,
        // larger ones in regular sectors: a 100-byte stream reads two 64-byte mini sectors, 128
        // bytes, then is cut back to 100.
        std::string bytes = entry.size < miniCutoff_
                                ? Chain(entry.start, miniFat_, miniSectorSize_, miniStream_, false)
                                : Chain(entry.start, fat_, sectorSize_, data_, true);
        // A chain shorter than the stated size is an error; a longer one is trimmed to the size.
        if (bytes.size() < entry.size)
            throw std::runtime_error("stream " + name + " is cut short");
        bytes.resize(entry.size);
        return bytes;
    }

private:
    struct Entry {
        uint32_t start, size;
    };
    // The header takes the room of sector 0's slot, so sector n starts one sector later: with
    // 512-byte sectors, sector 0 is at offset 512.
    size_t Offset(uint32_t sector) const { return (static_cast<size_t>(sector) + 1) * sectorSize_; }
    // Follows `table` from `sector`, appending `size` bytes each step; it stops at a marker, a
    // number past the table, a repeated sector or a sector running past `from`, returning what it
    // read so far. headerFirst chooses file offsets over plain offsets into the mini stream.
    std::string Chain(uint32_t sector, const std::vector<uint32_t>& table, size_t size,
                      const std::string& from, bool headerFirst) const {
        std::string out;
        std::set<uint32_t> seen;
        while (sector < 0xFFFFFFFA && sector < table.size() && seen.insert(sector).second) {
            const size_t at = headerFirst ? Offset(sector) : sector * size;
            if (at + size > from.size())
                break;
            out.append(from, at, size);
            sector = table[sector];
        }
        return out;
    }

    std::string data_;
    size_t sectorSize_ = 512, miniSectorSize_ = 64;
    uint32_t miniCutoff_ = 4096;
    std::vector<uint32_t> fat_, miniFat_;
    std::string miniStream_;
    std::map<std::string, Entry> entries_;
};

struct Header {
    uint16_t version, instance, type;
    uint32_t length;
};
// A record header is 8 bytes: the first word's low 4 bits are the version and its upper 12 the
// instance (0x001F gives version 0xF, instance 1), then a 16-bit type and 32-bit body length.
Header At(const std::string& b, size_t at) {
    const uint16_t first = U16(b, at);
    return {static_cast<uint16_t>(first & 0xF), static_cast<uint16_t>(first >> 4), U16(b, at + 2),
            U32(b, at + 4)};
}

// The children of the container whose body spans [start, end).
template <class Visit>
void Children(const std::string& b, size_t start, size_t end, Visit&& visit) {
    // Each record takes 8 + length bytes, so the next header follows its body; the walk stops once
    // a header no longer fits in the range or the data.
    size_t at = start;
    while (at + 8 <= end && at + 8 <= b.size()) {
        const Header h = At(b, at);
        visit(at, h);
        at += 8 + h.length;
    }
}

// Collects, in file order, every record of `type` at any depth in the range, descending into
// records of version 0xF with the inner range clamped to `end`.
void FindAll(const std::string& b, size_t start, size_t end, uint16_t type,
             std::vector<size_t>& out) {
    Children(b, start, end, [&](size_t at, const Header& h) {
        if (h.type == type)
            out.push_back(at);
        if (h.version == 0xF)
            FindAll(b, at + 8, std::min(at + 8 + h.length, end), type, out);
    });
}

}  // namespace

std::vector<PptSlide> ReadPptRecords(const std::string& path) {
    CompoundFile file(path);
    const std::string doc = file.Stream("PowerPoint Document");
    const std::string user = file.Stream("Current User");
    // The persist directory, newest edit first.
    std::map<uint32_t, uint32_t> persist;
    // Offset of the newest edit record, at byte 16 of the user stream; 0 means no edits and ends
    // the walk at once.
    uint32_t edit = U32(user, 16);
    uint32_t documentRef = 0;
    bool haveDocument = false;
    std::set<uint32_t> seen;
    // Follows lastEdit links back from the newest edit; `seen` stops loops, and a record not of
    // type 0x0FF5 ends the walk.
    while (edit && seen.insert(edit).second && edit + 8 <= doc.size()) {
        if (At(doc, edit).type != 0x0FF5)
            break;
        const uint32_t lastEdit = U32(doc, edit + 8 + 8);
        const uint32_t directory = U32(doc, edit + 8 + 12);
        // The document reference is taken from the newest edit only.
        if (!haveDocument) {
            documentRef = U32(doc, edit + 8 + 16);
            haveDocument = true;
        }
        const Header h = At(doc, directory);
        size_t at = directory + 8;
        const size_t end = at + h.length;
        // Each directory entry is a word whose low 20 bits are the first id and high 12 bits a
        // count, then that many offsets: 0x00200005 means ids 5 and 6 with two offsets after it.
        while (at + 4 <= end) {
            const uint32_t word = U32(doc, at);
            const uint32_t id = word & 0xFFFFF, count = word >> 20;
            at += 4;
            for (uint32_t k = 0; k < count; ++k, at += 4)
                persist.emplace(id + k, U32(doc, at));
        }
        edit = lastEdit;
    }
    if (!persist.count(documentRef))
        throw std::runtime_error("no document record");
    // The slides, in order.
    std::vector<uint32_t> slideIds;
    const size_t document = persist[documentRef];
    const Header dh = At(doc, document);
    Children(doc, document + 8, document + 8 + dh.length, [&](size_t at, const Header& h) {
        // Slide ids are read from the first 4 body bytes of type 0x03F3 records inside type 0x0FF0
        // containers of instance 0; their order is the slides' order.
        if (h.type == 0x0FF0 && h.instance == 0) {
            Children(doc, at + 8, at + 8 + h.length, [&](size_t inner, const Header& ih) {
                if (ih.type == 0x03F3)
                    slideIds.push_back(U32(doc, inner + 8));
            });
        }
    });
    std::vector<PptSlide> slides;
    // An id without a persist entry still yields a PptSlide with no transition and no shapes, so
    // there is one entry per listed slide.
    for (uint32_t id : slideIds) {
        PptSlide slide;
        auto found = persist.find(id);
        if (found != persist.end()) {
            const size_t at = found->second;
            const Header sh = At(doc, at);
            Children(doc, at + 8, at + 8 + sh.length, [&](size_t child, const Header& h) {
                if (h.type == 0x03F9) {
                    slide.hasTransition = true;
                    const uint8_t direction = U8(doc, child + 8 + 8);
                    const uint8_t effect = U8(doc, child + 8 + 9);
                    // Bytes 8 and 9 of the body are packed each plus one, effect high: effect 3
                    // and direction 1 give (4 << 8) | 2, 0x402.
                    slide.transition = ((effect + 1) << 8) | (direction + 1);
                }
                if (h.type != 0x040C)
                    return;
                Children(doc, child + 8, child + 8 + h.length, [&](size_t dg, const Header& dgh) {
                    if (dgh.type != 0xF002)
                        return;
                    Children(doc, dg + 8, dg + 8 + dgh.length, [&](size_t gr, const Header& grh) {
                        if (grh.type != 0xF003)
                            return;
                        // The first child of a group is the group's own shape and is skipped; the
                        // rest are shapes or nested groups.
                        bool first = true;
                        Children(
                            doc, gr + 8, gr + 8 + grh.length, [&](size_t sp, const Header& sph) {
                                if (sph.type != 0xF004 && sph.type != 0xF003)
                                    return;
                                if (first) {  // the group's own shape
                                    first = false;
                                    return;
                                }
                                size_t container = sp;
                                // A nested group is stood for by its first type 0xF004 child only
                                // (container == sp keeps the first), so shapes deeper inside it
                                // get no entries of their own.
                                if (sph.type == 0xF003) {
                                    Children(doc, sp + 8, sp + 8 + sph.length,
                                             [&](size_t inner, const Header& ih) {
                                                 if (ih.type == 0xF004 && container == sp)
                                                     container = inner;
                                             });
                                }
                                const Header ch = At(doc, container);
                                std::vector<size_t> atoms;
                                Children(doc, container + 8, container + 8 + ch.length,
                                         [&](size_t cd, const Header& cdh) {
                                             // Build records of type 0x0FF1 are searched at any
                                             // depth under the shape's type 0xF011 children; only
                                             // the first one found is used.
                                             if (cdh.type == 0xF011)
                                                 FindAll(doc, cd + 8, cd + 8 + cdh.length, 0x0FF1,
                                                         atoms);
                                         });
                                PptBuild build;
                                if (!atoms.empty()) {
                                    const size_t a = atoms.front() + 8;
                                    // A zero byte at body offset 20 leaves the build at its
                                    // defaults; otherwise the order id comes from offset 16 and
                                    // the effect from bytes 21 and 22, packed as transitions are.
                                    const uint8_t kind = U8(doc, a + 20);
                                    if (kind != 0) {
                                        build.orderId = U16(doc, a + 16);
                                        build.entryEffect =
                                            ((U8(doc, a + 21) + 1) << 8) | (U8(doc, a + 22) + 1);
                                    }
                                }
                                // Every shape gets an entry, built or not, so entries follow the
                                // shapes' order in the drawing.
                                slide.shapes.push_back(build);
                            });
                    });
                });
            });
        }
        slides.push_back(slide);
    }
    return slides;
}

}  // namespace lv::test
