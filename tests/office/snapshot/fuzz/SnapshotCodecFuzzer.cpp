// libFuzzer target: the snapshot codec's reading of the bytes the office component sends.
// Besides the sanitizers' checks it aborts when bytes that decode do not encode back to
// themselves (every field is read exactly as written), or when bytes that do not decode
// give an error with no text.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "FuzzCheck.h"
#include "office/snapshot/SnapshotCodec.h"

namespace {

using lv::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lv::office::snapshot;
    DeckSnapshot deck;
    try {
        deck = DecodeSnapshot(data, size);
    } catch (const std::runtime_error& error) {
        Check(std::strlen(error.what()) > 0);
        return 0;
    }
    const std::vector<uint8_t> again = EncodeSnapshot(deck);
    Check(again.size() == size && std::memcmp(again.data(), data, size) == 0);
    (void)SnapshotJson(deck);
    return 0;
}
