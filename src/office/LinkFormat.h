#pragma once

#include <string>

namespace lv::office {

// The source of a linked picture, object or sound: a local file's full path. Links to
// addresses that are not local files answer the address as it is; nothing is fetched.
class LinkFormat {
public:
    explicit LinkFormat(std::string source) : source_(std::move(source)) {}
    std::string SourceFullName() const { return source_; }

private:
    std::string source_;
};

}  // namespace lv::office
