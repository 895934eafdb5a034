#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "compose/FontCapture.h"

namespace lv {

bool FontCapture::WriteFontDefinition(const std::string& path, std::string* error) const {
    // An older file of this name must not survive a failed write: it would be loaded in
    // place of this font, and text would silently lose characters.
    auto fail = [&](const std::string& why) {
        ::unlink(path.c_str());
        if (error)
            *error = why;
        return false;
    };
    FontDefinition font;
    std::string why;
    if (!BuildFontDefinition(font, &why))
        return fail(why);
    std::vector<uint8_t> bytes = EncodeFontDefinition(font);

    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return fail("can't create " + temp + ": " + std::strerror(errno));
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        int e = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail("can't write " + temp + ": " + std::strerror(e));
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int e = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        e = errno;
    }
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        if (written)
            e = errno;
        ::unlink(temp.c_str());
        return fail("can't write " + path + ": " + std::strerror(e));
    }
    return true;
}

}  // namespace lv
