/*
 * Formats crash-report text into a LineBuffer's fixed array and writes it out with raw write()
 * calls. Text and Digits append only up to kCapacity, so a full buffer drops the rest without an
 * error. WriteTo drains the buffer through WriteAll and then empties it whether or not the write
 * worked, so the same LineBuffer can be chained for the next line.
 */
#include "diagnostics/LineBuffer.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace lv::diagnostics {

LineBuffer& LineBuffer::Text(const char* text) {
    return Text(text, text ? std::strlen(text) : 0);
}

LineBuffer& LineBuffer::Text(const char* text, size_t length) {
    // size_ only grows through this clamp, so it never exceeds kCapacity and room never goes below
    // zero.
    size_t room = kCapacity - size_;
    if (length > room)
        length = room;
    if (length > 0)
        std::memcpy(data_ + size_, text, length);
    size_ += length;
    return *this;
}

LineBuffer& LineBuffer::Hex(uint64_t value, int digits) {
    return Digits(value, 16, digits);
}

LineBuffer& LineBuffer::Dec(uint64_t value, int digits) {
    return Digits(value, 10, digits);
}

// Digits are produced least significant first, padded, then reversed. For example, Dec(7, 2)
// builds "7", pads it to "70" and reverses it to "07". Hex(0) still gives "0" because of the
// do-while, and widths above 64 are clipped to 64 characters.
LineBuffer& LineBuffer::Digits(uint64_t value, unsigned base, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    char reversed[64];
    int count = 0;
    do {
        reversed[count++] = kDigits[value % base];
        value /= base;
    } while (value != 0 && count < 64);
    while (count < digits && count < 64)
        reversed[count++] = '0';
    char ordered[64];
    for (int i = 0; i < count; ++i)
        ordered[i] = reversed[count - 1 - i];
    return Text(ordered, static_cast<size_t>(count));
}

bool LineBuffer::WriteTo(int fd) {
    bool ok = WriteAll(fd, data_, size_);
    // The buffer is emptied even after a failed write, so a lost piece is not sent again in front
    // of the next one.
    size_ = 0;
    return ok;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A zero-byte write counts as failure; otherwise the loop could spin forever.
        if (written == 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

void CopyText(char* destination, size_t capacity, const char* source) {
    if (capacity == 0)
        return;
    size_t length = source ? std::strlen(source) : 0;
    if (length >= capacity)
        length = capacity - 1;
    if (length > 0)
        std::memcpy(destination, source, length);
    destination[length] = '\0';
}

}  // namespace lv::diagnostics
