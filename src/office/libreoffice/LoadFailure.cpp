#include "office/libreoffice/LoadFailure.h"

#include <fstream>

#include "office/libreoffice/CompoundFile.h"

namespace lv::office {

namespace {

const std::string kCompoundFileMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
const std::string kZipMagic("PK\x03\x04", 4);

// The "Current User" stream of a PowerPoint 97-2003 file starts with a CurrentUserAtom:
// record header (type 0x0FF6), size, then the header token, which says whether the
// document is encrypted.
constexpr uint16_t kCurrentUserAtom = 0x0FF6;
constexpr uint32_t kEncryptedToken = 0xF3D1C4DF;

uint32_t U32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::string FirstBytes(const std::string& path, size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

bool EncryptedCompoundFile(CompoundFile& file) {
    if (file.HasRootStream("EncryptedPackage") || file.HasRootStream("EncryptedSummary"))
        return true;
    std::string atom, why;
    if (!file.ReadRootStream("Current User", 16, atom, why) || atom.size() < 16)
        return false;
    const uint16_t type = static_cast<uint16_t>(static_cast<unsigned char>(atom[2]) |
                                                static_cast<unsigned char>(atom[3]) << 8);
    return type == kCurrentUserAtom && U32(atom, 12) == kEncryptedToken;
}

// Whether a zip archive's central directory can be found and lies inside the file:
// a truncated or cut archive loses it.
bool ZipDirectoryReads(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // The end record (22 bytes) is followed by a comment of at most 65535 bytes.
    const std::streamoff tail = std::min<std::streamoff>(size, 22 + 65535);
    std::string bytes(static_cast<size_t>(tail), '\0');
    in.seekg(size - tail);
    in.read(bytes.data(), tail);
    if (in.gcount() != tail)
        return false;
    for (size_t at = bytes.size() >= 22 ? bytes.size() - 22 : std::string::npos;
         at != std::string::npos; at = at == 0 ? std::string::npos : at - 1) {
        if (bytes.compare(at, 4, "PK\x05\x06", 4) != 0)
            continue;
        const uint64_t recordAt = static_cast<uint64_t>(size - tail) + at;
        const uint32_t directorySize = U32(bytes, at + 12);
        const uint32_t directoryAt = U32(bytes, at + 16);
        if (directoryAt == 0xFFFFFFFF)
            return true;  // a zip64 archive keeps the real numbers elsewhere
        return uint64_t(directoryAt) + directorySize <= recordAt;
    }
    return false;
}

}  // namespace

bool LooksEncrypted(const std::string& path) {
    CompoundFile file;
    std::string why;
    return file.Open(path, why) && EncryptedCompoundFile(file);
}

AutomationError LoadFailure(const std::string& path, const InteractionLog& log,
                            const std::string& officeText) {
    const std::string head = "cannot open " + path + ": ";
    const std::string detail = officeText.empty() ? "" : " (LibreOffice: " + officeText + ")";
    const std::string magic = FirstBytes(path, 8);
    const bool compound = magic == kCompoundFileMagic;
    const bool zip = magic.compare(0, 4, kZipMagic) == 0;

    // The office gives no reason for some files (encrypted PowerPoint 97-2003 files
    // among them), so the file's own structure is read: a container whose structure
    // is broken is damaged; one that reads fine is a file the office could not open.
    bool whole = false;
    if (compound) {
        CompoundFile file;
        std::string why;
        if (file.Open(path, why)) {
            if (EncryptedCompoundFile(file))
                return AutomationError(ErrorCode::PasswordProtected,
                                       head + "the presentation is protected by a password");
            whole = file.CheckStreams(why);
        }
    } else if (zip) {
        whole = ZipDirectoryReads(path);
    }
    if (log.passwordRequested) {
        return AutomationError(ErrorCode::PasswordProtected,
                               head + "the presentation is protected by a password");
    }
    if (log.repairOffered || ((compound || zip) && !whole)) {
        return AutomationError(ErrorCode::Damaged,
                               head + "the presentation is damaged and cannot be read" + detail);
    }
    if (compound || zip) {
        return AutomationError(ErrorCode::CannotOpen,
                               head +
                                   "LibreOffice could not open the presentation (it is damaged, "
                                   "or in a format LibreOffice does not read)" +
                                   detail);
    }
    return AutomationError(ErrorCode::NotAPresentation,
                           head + "the file is not a presentation" + detail);
}

}  // namespace lv::office
