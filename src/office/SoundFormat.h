#pragma once

#include <string>

#include "office/ModelSource.h"

namespace lv::office {

// The sound of a media shape. Type is snapshot::kSoundFormatWav (1) when the bytes are
// RIFF/WAVE, kSoundFormatMidi (2) for a MIDI file, kSoundFormatOther (4) for other sounds
// (MP3, ...), kSoundFormatNone (0) without one.
class SoundFormat {
public:
    SoundFormat(ModelPtr model, const snapshot::ShapeRecord* shape)
        : model_(std::move(model)), shape_(shape) {}
    int32_t Type() const { return shape_->sound.type; }
    std::string SourceFullName() const { return shape_->sound.sourceFullName; }
    // Writes the embedded sound's bytes to `fileName` (a live call).
    void Export(const std::string& fileName) const;

private:
    ModelPtr model_;
    const snapshot::ShapeRecord* shape_;
};

}  // namespace lv::office
