#pragma once

#include <cstddef>
#include <cstdint>

namespace lv::diagnostics {

// One piece of a crash report, formatted into a fixed 1024-byte buffer without
// allocation, locale or stdio, so that it can be used inside a signal handler. Text that
// does not fit is cut off.
class LineBuffer {
public:
    static constexpr size_t kCapacity = 1024;

    LineBuffer& Text(const char* text);
    LineBuffer& Text(const char* text, size_t length);
    // Upper-case hexadecimal, zero-padded to `digits` (0: as many digits as needed).
    LineBuffer& Hex(uint64_t value, int digits = 0);
    // Decimal, zero-padded to `digits` (0: as many digits as needed).
    LineBuffer& Dec(uint64_t value, int digits = 0);

    const char* Data() const { return data_; }
    size_t Size() const { return size_; }
    void Clear() { size_ = 0; }

    // Writes the piece unchanged and clears the buffer; false when the write failed.
    bool WriteTo(int fd);

private:
    LineBuffer& Digits(uint64_t value, unsigned base, int digits);

    char data_[kCapacity];
    size_t size_ = 0;
};

// write() until everything is written, retrying after EINTR; false on any other error.
bool WriteAll(int fd, const char* data, size_t size);

// Copies a NUL-terminated string into a buffer of `capacity` bytes, always terminated.
void CopyText(char* destination, size_t capacity, const char* source);

}  // namespace lv::diagnostics
