/*
 * Receives a multipart form one part at a time: Part opens a field, Data appends its bytes, and
 * Finish closes the deck's file and says whether the deck arrived. Text fields collect in order in
 * fields_, while the part named "file" is streamed into a new file in the deck folder. Every
 * failure goes through Stop, which keeps only the first status and message; after that, Part and
 * Data accept and drop everything.
 */
#include "service/UploadForm.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "service/UploadName.h"

namespace lv {
namespace {

constexpr int kMaxParts = 32;
constexpr size_t kMaxNameBytes = 64;
constexpr size_t kMaxValueBytes = 1024;

}  // namespace

UploadForm::UploadForm(std::string deckFolder, uint64_t maxDeckBytes)
    : deckFolder_(std::move(deckFolder)), maxDeckBytes_(maxDeckBytes) {}

UploadForm::~UploadForm() {
    if (fd_ >= 0)
        ::close(fd_);
}

// A later Stop leaves the first status and message as they are and only makes sure the file is
// closed.
bool UploadForm::Stop(int status, std::string message) {
    if (status_ == 0) {
        status_ = status;
        message_ = std::move(message);
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    return true;  // the rest is read and dropped, so that the answer reaches the client
}

bool UploadForm::Part(const std::string& name, const std::string& fileName) {
    if (status_ != 0)
        return true;
    if (++parts_ > kMaxParts)
        return Stop(400, "the form has more than " + std::to_string(kMaxParts) + " fields");
    if (name.empty() || name.size() > kMaxNameBytes)
        return Stop(400, "a field of the form has no name or one longer than " +
                             std::to_string(kMaxNameBytes) + " bytes");
    inDeck_ = name == "file";
    if (!inDeck_) {
        if (!fileName.empty())
            return Stop(400, "the field '" + name + "' must be text, not a file");
        fields_.emplace_back(name, "");
        return true;
    }
    // deckPath_ catches a deck already closed, and fd_ one still being written.
    if (!deckPath_.empty() || fd_ >= 0)
        return Stop(400, "the field 'file' is given twice");
    if (fileName.empty())
        return Stop(400, "the field 'file' must be a file sent with its name");
    std::string error;
    const std::string clean = keptName_.empty() ? CleanUploadName(fileName, error) : keptName_;
    if (clean.empty())
        return Stop(400, error);
    const std::string path = deckFolder_ + "/" + clean;
    // O_EXCL makes the open fail, and the form end as 500, when a file of that name is already in
    // the folder.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return Stop(500, "cannot store the deck: " + std::string(std::strerror(errno)));
    deckPath_ = path;
    return true;
}

bool UploadForm::Data(const char* data, size_t size) {
    if (status_ != 0)
        return true;
    if (!inDeck_) {
        if (fields_.empty())
            return Stop(400, "the form holds data outside a field");
        auto& [name, value] = fields_.back();
        if (value.size() + size > kMaxValueBytes)
            return Stop(400, "the field '" + name + "' is longer than " +
                                 std::to_string(kMaxValueBytes) + " bytes");
        value.append(data, size);
        return true;
    }
    // The count grows before the check, so the chunk that crosses the limit is never written.
    deckBytes_ += size;
    if (deckBytes_ > maxDeckBytes_)
        return Stop(413, "the deck is larger than " + std::to_string(maxDeckBytes_ >> 20) +
                             " MiB, the most this service takes");
    // A short write continues from where it stopped; EINTR is retried, and a zero or failing write
    // stops the deck.
    while (size > 0) {
        const ssize_t wrote = ::write(fd_, data, size);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return Stop(500, "cannot store the deck: " + std::string(std::strerror(errno)));
        data += wrote;
        size -= static_cast<size_t>(wrote);
    }
    return true;
}

bool UploadForm::Finish() {
    if (fd_ >= 0) {
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        if (!closed)
            return Stop(500, "cannot store the deck: " + std::string(std::strerror(errno)));
    }
    // This is also false when the form had no "file" part.
    return status_ == 0 && !deckPath_.empty();
}

}  // namespace lv
