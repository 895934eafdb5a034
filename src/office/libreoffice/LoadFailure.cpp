#include "office/libreoffice/LoadFailure.h"

#include <fstream>

namespace lv::office {

namespace {

const std::string kCompoundFileMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
const std::string kZipMagic("PK\x03\x04", 4);

std::string Utf16(const std::string& ascii) {
    std::string wide;
    for (char c : ascii) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

std::string FirstBytes(const std::string& path, size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

}  // namespace

bool LooksEncrypted(const std::string& path) {
    if (FirstBytes(path, 8) != kCompoundFileMagic)
        return false;
    const std::string needles[] = {Utf16("EncryptedPackage"), Utf16("EncryptedSummary")};
    const size_t overlap = needles[0].size();
    std::ifstream in(path, std::ios::binary);
    std::string window;
    std::string chunk(1 << 20, '\0');
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        window.append(chunk.data(), static_cast<size_t>(in.gcount()));
        for (const auto& needle : needles) {
            if (window.find(needle) != std::string::npos)
                return true;
        }
        if (window.size() > overlap)
            window.erase(0, window.size() - overlap);
    }
    return false;
}

AutomationError LoadFailure(const std::string& path, const InteractionLog& log,
                            const std::string& officeText) {
    const std::string head = "cannot open " + path + ": ";
    if (log.passwordRequested || LooksEncrypted(path)) {
        return AutomationError(ErrorCode::PasswordProtected,
                               head + "the presentation is protected by a password");
    }
    std::string magic = FirstBytes(path, 8);
    bool container = magic == kCompoundFileMagic || magic.compare(0, 4, kZipMagic) == 0;
    std::string detail = officeText.empty() ? "" : " (LibreOffice: " + officeText + ")";
    if (log.repairOffered || container) {
        return AutomationError(ErrorCode::Damaged,
                               head + "the presentation is damaged and cannot be read" + detail);
    }
    return AutomationError(ErrorCode::NotAPresentation,
                           head + "the file is not a presentation" + detail);
}

}  // namespace lv::office
