#include "platform/audio/Mp3Encoder.h"

#include <lame/lame.h>

namespace lv {

Mp3Encoder::~Mp3Encoder() {
    if (lame_)
        lame_close(lame_);
}

int Mp3Encoder::open() {
    lame_ = lame_init();
    if (!lame_)
        return -1;
    lame_set_in_samplerate(lame_, 44100);
    lame_set_out_samplerate(lame_, 44100);
    lame_set_num_channels(lame_, 2);
    lame_set_mode(lame_, STEREO);
    lame_set_brate(lame_, 128);
    lame_set_VBR(lame_, vbr_off);
    // No private, protection, copyright or original bits; no Info/Xing frame, which a
    // streaming player would count (and play) as one more frame.
    lame_set_extension(lame_, 0);
    lame_set_error_protection(lame_, 0);
    lame_set_copyright(lame_, 0);
    lame_set_original(lame_, 0);
    lame_set_bWriteVbrTag(lame_, 0);
    // Every frame holds all of its own data (no bit reservoir): a player that starts or
    // resumes a streaming sound at any block, as one that catches up with a slow
    // timeline does, never meets a frame pointing back into data it skipped.
    lame_set_disable_reservoir(lame_, 1);
    return lame_init_params(lame_) < 0 ? -2 : 0;
}

int Mp3Encoder::encode(const int16_t* interleaved, int frames, std::vector<uint8_t>& out) {
    size_t start = out.size();
    out.resize(start + static_cast<size_t>(frames) * 5 / 4 + 7200);
    int n =
        lame_encode_buffer_interleaved(lame_, const_cast<short*>(interleaved), frames,
                                       out.data() + start, static_cast<int>(out.size() - start));
    out.resize(start + (n > 0 ? static_cast<size_t>(n) : 0));
    return n < 0 ? n : 0;
}

int Mp3Encoder::flush(std::vector<uint8_t>& out) {
    size_t start = out.size();
    out.resize(start + 7200);
    int n = lame_encode_flush(lame_, out.data() + start, 7200);
    out.resize(start + (n > 0 ? static_cast<size_t>(n) : 0));
    return n < 0 ? n : 0;
}

}  // namespace lv
