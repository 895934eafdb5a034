/*
 * Builds the ActionScript text a slide's last frame runs. The file name is percent-encoded, quoted
 * and passed to loadMovieNum at level 10, and "stop();" may follow it.
 */
#include "compose/SlideEndScript.h"

#include "swf/actionscript/ActionScript.h"

namespace lv {

std::string PercentEncodeFileName(const std::string& name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // Each other byte becomes two hex digits, high nibble first. A space (0x20) gives
            // "%20", and each byte of a multi-byte UTF-8 character is encoded on its own.
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string SlideEndScript(const std::string& soundMovie, bool stop) {
    std::string script = "loadMovieNum(" +
                         swf::QuoteActionScriptString(PercentEncodeFileName(soundMovie)) + ", 10);";
    if (stop)
        script += "stop();";
    return script;
}

}  // namespace lv
