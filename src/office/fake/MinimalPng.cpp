/*
 * Builds a one-colour PNG in a string: the raw rows are deflated with zlib and wrapped in the
 * signature and three chunks, IHDR (size and format), IDAT (pixels) and IEND. Each chunk is
 * written as length, type, data and a CRC of type plus data.
 */
#include "office/fake/MinimalPng.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace lv::office {
namespace {

// Writes the most significant byte first, so 258 becomes 00 00 01 02.
void PutBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    PutBigEndian(out, static_cast<uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

}  // namespace

std::string MinimalPng(int32_t width, int32_t height, uint32_t rgb) {
    if (width < 1 || height < 1)
        throw std::invalid_argument("a PNG needs at least one pixel");
    // Each row: filter type 0, then the pixels.
    std::vector<unsigned char> rows;
    // Each row takes one filter byte plus three bytes per pixel, so 2 × 1 pixels need 7 bytes.
    rows.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
    for (int32_t y = 0; y < height; ++y) {
        rows.push_back(0);
        for (int32_t x = 0; x < width; ++x) {
            rows.push_back(static_cast<unsigned char>(rgb >> 16));
            rows.push_back(static_cast<unsigned char>(rgb >> 8));
            rows.push_back(static_cast<unsigned char>(rgb));
        }
    }
    // compressBound gives the worst-case size; compress then lowers packedSize to what it actually
    // wrote, and the resize keeps only that.
    uLongf packedSize = compressBound(rows.size());
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, rows.data(), rows.size()) !=
        Z_OK) {
        throw std::runtime_error("cannot compress the PNG's pixels");
    }
    packed.resize(packedSize);

    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header +=
        std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    return png;
}

}  // namespace lv::office
