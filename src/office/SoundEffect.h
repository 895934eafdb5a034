#pragma once

#include <cstdint>
#include <string>

#include "office/ModelSource.h"

namespace lv::office {

// PpSoundEffectType.
constexpr int32_t kSoundEffectNone = 0;
constexpr int32_t kSoundEffectStopPrevious = 1;
constexpr int32_t kSoundEffectFile = 2;

// A sound played with an effect: Type is PpSoundEffectType, Name the sound's address
// (an embedded sound's "vnd.sun.star.Package:" address, a file's "file:" address).
class SoundEffect {
public:
    SoundEffect(int32_t type, std::string name) : type_(type), name_(std::move(name)) {}
    int32_t Type() const { return type_; }
    std::string Name() const { return name_; }

private:
    int32_t type_;
    std::string name_;
};

}  // namespace lv::office
