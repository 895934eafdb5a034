// libFuzzer target: the text records of an enhanced metafile. Besides the sanitizers'
// checks it aborts when a record's advances do not match its text, when a record claims a
// position past the records read, or when a read that ends early names no reason.

#include <cstdint>

#include "FuzzCheck.h"
#include "office/libreoffice/reader/EmfText.h"

namespace {

using lv::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const lv::office::emf::TextDrawing drawing = lv::office::emf::ReadEmfText(data, size);
    // A record takes at least its 8-byte header.
    Check(drawing.records.size() <= size / 8);
    size_t previous = 0;
    for (const lv::office::emf::TextRecord& record : drawing.records) {
        Check(record.advances.empty() || record.advances.size() == record.text.size());
        Check(record.recordIndex >= previous && record.recordIndex < size / 8);
        previous = record.recordIndex + 1;
    }
    if (size == 0)
        Check(!drawing.error.empty());
    return 0;
}
