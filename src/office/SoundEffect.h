#pragma once

#include <string>

#include "office/ModelSource.h"

namespace lv::office {

// A sound played with an effect: Type is PpSoundEffectType (0 none, 1 stop previous
// sound, 2 a file), Name the sound's file name.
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
