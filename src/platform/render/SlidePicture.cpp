/*
 * Turns a PNG slide picture, drawn one pixel larger than the frame on every side, into the frame's
 * 4-byte pixels for the JPEG encoder. The constructor sizes the frame once and fills it white.
 * Each Read loads the file into a reused buffer, decodes it with libpng's simplified API into
 * straight RGBA and checks its size. It then copies the inner width x height pixels into the
 * frame, blending any translucent pixel onto white. pixels() exposes the frame until the next Read
 * overwrites it.
 */
#include "platform/render/SlidePicture.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lv {
namespace {

// The frame's byte order for blue, green, red and the unused byte (cairo's native xRGB
// word, which the JPEG encoder reads).
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr int kBlue = 0, kGreen = 1, kRed = 2, kUnused = 3;
#else
// On a big-endian machine the same 32-bit word is stored with its bytes reversed, so the unused
// byte comes first.
constexpr int kBlue = 3, kGreen = 2, kRed = 1, kUnused = 0;
#endif

// Loads the file into `bytes`, resized to the size fstat reports; false with the errno text or a
// short cause.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        ::close(fd);
        return false;
    }
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // read may return fewer bytes than asked, so the loop runs until the reported size is reached.
    // An interrupted read is retried, and a 0 before the end means the file got shorter after
    // fstat.
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "the file shrank while it was read";
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return true;
}

// `c` laid with opacity `a` onto white, rounded.
inline unsigned char OnWhite(unsigned c, unsigned a) {
    // The +127 rounds to nearest. Black (c = 0) at a = 128 gives (0 + 255 * 127 + 127) / 255 =
    // 127, while white stays 255 at any opacity.
    return static_cast<unsigned char>((c * a + 255 * (255 - a) + 127) / 255);
}

}  // namespace

SlidePicture::SlidePicture(int width, int height) : width_(width), height_(height) {
    // An out-of-range size leaves frame_ empty, which Read and pixels() take as the sign that no
    // frame exists.
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide)
        frame_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0xFF);
}

bool SlidePicture::Read(const std::string& path, std::string& error) {
    if (frame_.empty()) {
        error = "a frame of " + std::to_string(width_) + " x " + std::to_string(height_) +
                " pixels is not possible (each side must be 1 to " + std::to_string(kMaxSide) +
                " pixels)";
        return false;
    }
    if (!ReadWholeFile(path, file_, error))
        return false;

    png_image image;
    // The simplified API needs a zeroed png_image with its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file_.data(), file_.size())) {
        error = std::string("not a readable PNG picture (") + image.message + ")";
        png_image_free(&image);
        return false;
    }
    // Cannot overflow: the frame exists, so width_ and height_ are at most kMaxSide here.
    const png_uint_32 wantWidth = static_cast<png_uint_32>(width_) + 2;
    const png_uint_32 wantHeight = static_cast<png_uint_32>(height_) + 2;
    if (image.width != wantWidth || image.height != wantHeight) {
        error = "the picture is " + std::to_string(image.width) + " x " +
                std::to_string(image.height) + " pixels, not " + std::to_string(wantWidth) + " x " +
                std::to_string(wantHeight);
        png_image_free(&image);
        return false;
    }
    // Straight (not premultiplied) 8-bit RGBA, laid onto white below.
    image.format = PNG_FORMAT_RGBA;
    // With the format set to RGBA, this is wantWidth * wantHeight * 4 bytes.
    picture_.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows, which pictureStride below assumes. No
    // background colour is passed, so alpha is kept for the blending below.
    if (!png_image_finish_read(&image, nullptr, picture_.data(), 0, nullptr)) {
        error = std::string("the PNG picture is damaged (") + image.message + ")";
        png_image_free(&image);
        return false;
    }

    const size_t pictureStride = static_cast<size_t>(wantWidth) * 4;
    for (int y = 0; y < height_; ++y) {
        // Skips the picture's top border row (y + 1) and left border pixel (+ 4); the right border
        // pixel is never reached. With width_ = 2, picture rows are 4 pixels (16 bytes), and frame
        // row 0 reads picture row 1, pixels 1 and 2.
        const unsigned char* in =
            picture_.data() + (static_cast<size_t>(y) + 1) * pictureStride + 4;
        unsigned char* out =
            frame_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4;
        for (int x = 0; x < width_; ++x, in += 4, out += 4) {
            const unsigned alpha = in[3];
            // Opaque pixels are copied as they are, without the blend.
            if (alpha == 255) {
                out[kRed] = in[0];
                out[kGreen] = in[1];
                out[kBlue] = in[2];
            } else {
                out[kRed] = OnWhite(in[0], alpha);
                out[kGreen] = OnWhite(in[1], alpha);
                out[kBlue] = OnWhite(in[2], alpha);
            }
            out[kUnused] = 0xFF;
        }
    }
    return true;
}

// Returns an empty FramePixels (null data) when no frame exists, which EncodeJpeg refuses;
// otherwise rows are packed, width_ * 4 bytes apart.
FramePixels SlidePicture::pixels() const {
    FramePixels pixels;
    if (frame_.empty())
        return pixels;
    pixels.data = frame_.data();
    pixels.width = width_;
    pixels.height = height_;
    pixels.stride = width_ * 4;
    return pixels;
}

}  // namespace lv
