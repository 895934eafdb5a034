/*
 * Checks 1-based collection indexes and throws BadIndex naming the collection, the index and the
 * count.
 */
#include "office/ModelSource.h"

namespace lv::office {

void CheckIndex(int32_t index, size_t count, const char* collection) {
    // Example with count 3: index 0 fails the first test and index 4 fails the second. With count
    // 0, every index throws.
    if (index < 1 || static_cast<size_t>(index) > count) {
        throw AutomationError(ErrorCode::BadIndex, std::string("there is no item ") +
                                                       std::to_string(index) + " in " + collection +
                                                       " (it has " + std::to_string(count) +
                                                       "; the index counts from 1)");
    }
}

}  // namespace lv::office
