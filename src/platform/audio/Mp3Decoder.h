#pragma once

#include <string>

namespace lv {

// Whether the file starts like an MP3: an ID3v2 tag, or an MPEG audio frame header.
bool LooksLikeMp3(const std::string& path);

// Decodes an MPEG audio file (Layer I, II or III, any of its sample rates, mono or
// stereo) into a WAVE file of 16-bit stereo samples at 44100 Hz, resampling and
// duplicating a mono channel as needed. On failure returns false with the reason and
// leaves no file at `wavPath`.
bool DecodeMp3ToWave(const std::string& mp3Path, const std::string& wavPath, std::string& why);

}  // namespace lv
