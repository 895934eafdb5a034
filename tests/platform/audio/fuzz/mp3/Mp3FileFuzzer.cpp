// libFuzzer target: a deck's sound taken as MP3, as the analysis takes it: the file is
// sniffed, and one that looks like MP3 is decoded into a WAVE file. Besides the sanitizers'
// checks it aborts when a decode that succeeds leaves a WAVE file the WAVE reader refuses
// or that is not 16-bit stereo at 44100 Hz, or when one that fails gives no reason or
// leaves its output file behind.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzCheck.h"
#include "FuzzInputFile.h"
#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/WaveFile.h"

namespace {

using lv::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = lv::fuzz::WriteInput("sound.snd", data, size);
    const bool looks = lv::LooksLikeMp3(path);
    Check(!looks || size >= 4);
    if (!looks)
        return 0;
    const std::string wav = lv::fuzz::InputFolder() + "/sound.wav";
    std::string why;
    if (!lv::DecodeMp3ToWave(path, wav, why)) {
        Check(!why.empty() && ::access(wav.c_str(), F_OK) != 0);
        return 0;
    }
    std::FILE* file = std::fopen(wav.c_str(), "rb");
    Check(file != nullptr);
    lv::WaveLayout layout;
    const bool read = lv::ReadWaveLayout(file, layout, why);
    std::fclose(file);
    Check(read && layout.channels == 2 && layout.sampleRate == 44100 &&
          layout.bitsPerSample == 16 && !layout.isFloat && layout.frameCount > 0);
    std::remove(wav.c_str());
    return 0;
}
