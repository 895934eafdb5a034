#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lv {

// Takes the parts of a conversion form as the HTTP library reads them, one part's
// header and then its data: the deck (field "file") is written into `deckFolder` under
// its cleaned name as it arrives, the other fields are kept as text. Limits: at most
// 32 parts, a field's name 64 bytes and its value 1024, the deck `maxDeckBytes`. Any
// breach sets a status and a message; the rest of the form is then read and dropped
// (the library's own limit on the whole body still holds), so that the client, which
// sends its whole form before it reads, gets the answer.
class UploadForm {
public:
    UploadForm(std::string deckFolder, uint64_t maxDeckBytes);
    ~UploadForm();  // closes the deck's file
    UploadForm(const UploadForm&) = delete;
    UploadForm& operator=(const UploadForm&) = delete;

    // The deck is stored as `name` (checked already, see ClientChosenName) instead of
    // the cleaned name it was sent with.
    void KeepName(std::string name) { keptName_ = std::move(name); }

    // A part begins: its field name and the file name it was sent with ("" for none).
    // Both return true: the library is to go on reading.
    bool Part(const std::string& name, const std::string& fileName);
    // Bytes of the current part.
    bool Data(const char* data, size_t size);
    // Whether the deck arrived whole: closes its file.
    bool Finish();

    // Why the reading stopped: 400 (form), 413 (deck too large), 500 (cannot store).
    int status() const { return status_; }
    const std::string& message() const { return message_; }

    // The deck's path once it arrived ("" before).
    const std::string& deckPath() const { return deckPath_; }
    uint64_t deckBytes() const { return deckBytes_; }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

private:
    bool Stop(int status, std::string message);

    std::string deckFolder_;
    std::string keptName_;
    uint64_t maxDeckBytes_;
    int parts_ = 0;
    bool inDeck_ = false;
    int fd_ = -1;
    std::string deckPath_;
    uint64_t deckBytes_ = 0;
    std::vector<std::pair<std::string, std::string>> fields_;
    int status_ = 0;
    std::string message_;
};

}  // namespace lv
