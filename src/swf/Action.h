#pragma once

#include <cstdint>
#include <vector>

namespace lv::swf {

// Compiled action records, without the trailing ActionEnd (the tag that stores them
// adds it).
struct Action {
    std::vector<uint8_t> records;
};

}  // namespace lv::swf
