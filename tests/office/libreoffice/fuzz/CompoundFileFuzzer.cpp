// libFuzzer target: the compound-file reader and the encrypted-deck check behind a deck
// the office could not open. Besides the sanitizers' checks it aborts when a read stream
// is longer than asked, when the reader's answers disagree with each other (a stream it
// lists but cannot find, an encrypted file the load failure does not call protected), or
// when a failure names no reason.

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzInputFile.h"
#include "office/libreoffice/CompoundFile.h"
#include "office/libreoffice/LoadFailure.h"

namespace {

using lv::fuzz::Check;

void ReadStreams(const std::string& path) {
    lv::office::CompoundFile file;
    std::string why;
    if (!file.Open(path, why)) {
        Check(!why.empty());
        return;
    }
    for (const char* name : {"Current User", "PowerPoint Document", "EncryptedPackage"}) {
        for (size_t limit : {size_t{16}, size_t{100000}}) {
            std::string bytes;
            why.clear();
            if (file.ReadRootStream(name, limit, bytes, why))
                Check(file.HasRootStream(name) && bytes.size() <= limit);
            else
                Check(!why.empty());
        }
    }
    why.clear();
    if (!file.CheckStreams(why))
        Check(!why.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = lv::fuzz::WriteInput("deck.ppt", data, size);
    ReadStreams(path);
    const bool encrypted = lv::office::LooksEncrypted(path);
    const lv::office::AutomationError error =
        lv::office::LoadFailure(path, lv::office::InteractionLog{}, "");
    Check(std::string(error.what()).find(path) != std::string::npos);
    Check(!encrypted || error.code() == lv::office::ErrorCode::PasswordProtected);
    return 0;
}
