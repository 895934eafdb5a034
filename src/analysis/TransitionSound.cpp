/*
 * Turns a slide's transition sound into a sound movie. The sound is exported to a temporary file
 * and checked as WAVE or MP3. It is brought to a 44100 Hz WAVE where needed, then handed to the
 * context's converter. A sound that cannot be exported or used is reported as a notice and gives
 * true, so the slide carries on silent. Only the converter's own result can make the function
 * return false.
 */
#include "analysis/TransitionSound.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "office/AutomationError.h"
#include "office/SoundEffect.h"
#include "platform/Report.h"
#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/WaveFile.h"

namespace lv {

namespace {

// A transition's sound left out: the notice says which slide's it was.
bool Skip(const office::Slide& slide, const std::string& text) {
    ReportError(
        text + " (the transition sound of slide " + std::to_string(slide.SlideIndex()) + ")",
        ReportKind::Notice);
    return true;
}

// Whether the file starts as a RIFF WAVE, and its sample rate when it does.
bool IsWave(const std::string& path, uint32_t& rate) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // The 28 bytes cover the RIFF tag at offset 0, the WAVE tag at offset 8 and the little-endian
    // sample rate at offset 24; a file shorter than that is not taken as a wave.
    unsigned char head[28] = {};
    const bool whole = std::fread(head, 1, sizeof head, file) == sizeof head;
    std::fclose(file);
    if (!whole || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return false;
    rate = head[24] | (head[25] << 8) | (head[26] << 16) | (static_cast<uint32_t>(head[27]) << 24);
    return true;
}

}  // namespace

bool ConvertTransitionSound(AnalysisContext& context, const office::Slide& slide,
                            TransitionInfo& transition) {
    // The looping converter is used only when the transition loops and that converter is set; with
    // LoopSoundUntilNext set but no looping converter, convertSound is used instead.
    const bool loop = transition.LoopSoundUntilNext != 0 && context.convertLoopingSound;
    const SoundConverter& convert = loop ? context.convertLoopingSound : context.convertSound;
    if (transition.SoundEffect != office::kSoundEffectFile || !convert)
        return true;
    const std::string file = context.temp.NewFileName("lv", ".snd");
    try {
        slide.ExportTransitionSound(file);
    } catch (const office::AutomationError& e) {
        ReportError("Failed to open sound file, skipped! (" + std::string(e.what()) + ")",
                    ReportKind::Notice);
        return true;
    }
    std::string wav = file;
    std::string why;
    uint32_t rate = 0;
    // A wave already at 44100 Hz is passed on as exported, with no second file.
    if (IsWave(file, rate)) {
        if (rate != 44100) {
            wav = context.temp.NewFileName("lv", ".wav");
            if (!ResampleWaveTo44100(file, wav, why))
                return Skip(slide, "Invalid wave file, skipped! " + why);
        }
    } else if (LooksLikeMp3(file)) {
        wav = context.temp.NewFileName("lv", ".wav");
        if (!DecodeMp3ToWave(file, wav, why))
            return Skip(slide, "Unsupported sound format, will be ignored! " + why);
    } else {
        return Skip(slide, "Unsupported sound format, will be ignored!");
    }
    return convert(wav, transition.soundMovie);
}

}  // namespace lv
