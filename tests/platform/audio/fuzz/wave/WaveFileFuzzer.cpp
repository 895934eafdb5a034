// libFuzzer target: the WAVE reader, as the sound pipeline uses it on a deck's sound: the
// layout read from the file, then every frame it finds converted to 16-bit stereo.
// Besides the sanitizers' checks (a sample read past the input is an over-read) it aborts
// when an accepted layout is one the reader promises never to give (channels, widths,
// frames past the file's end) or when a refused file names no reason.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInputFile.h"
#include "platform/audio/WaveFile.h"

namespace {

using lv::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = lv::fuzz::WriteInput("sound.wav", data, size);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    Check(file != nullptr);
    lv::WaveLayout layout;
    std::string why;
    const bool read = lv::ReadWaveLayout(file, layout, why);
    std::fclose(file);
    if (!read) {
        Check(!why.empty());
        return 0;
    }
    Check(layout.channels == 1 || layout.channels == 2);
    const int bits = layout.bitsPerSample;
    Check(layout.isFloat ? (bits == 32 || bits == 64)
                         : (bits == 8 || bits == 16 || bits == 24 || bits == 32));
    Check(layout.blockAlign == layout.channels * bits / 8);
    Check(layout.dataOffset <= size);
    Check(layout.frameCount <= (size - layout.dataOffset) / layout.blockAlign);
    std::vector<int16_t> stereo(2 * layout.frameCount);
    lv::ConvertToStereo16(data + layout.dataOffset, layout.frameCount, layout, stereo.data());
    return 0;
}
