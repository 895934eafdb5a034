#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "swf/Character.h"

namespace lv::swf {

// What a character sees of the movie while it writes its definition (library side).
class DefinitionContext {
public:
    virtual ~DefinitionContext() = default;

    virtual int version() const = 0;
    // The id of a character this one depends on (already defined); 0 if it is not.
    virtual uint16_t idOf(const Character& character) const = 0;
    // Appends a tag; the long header form is used for bodies of 63 bytes or more, or
    // always when `forceLong`.
    virtual void addTag(uint16_t code, const std::vector<uint8_t>& body,
                        bool forceLong = false) = 0;
    // Appends a tag (long header) whose body is `head` followed by `size` bytes at
    // `data`, which are not copied: they must stay valid until the movie is destroyed.
    virtual void addTagWithData(uint16_t code, const std::vector<uint8_t>& head,
                                const uint8_t* data, size_t size) = 0;
    virtual void warning(const std::string& text) = 0;
    virtual void error(const std::string& text) = 0;
};

}  // namespace lv::swf
