#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace lv {

// The office draws some pairs and triples of letters as one ligature glyph (Carlito's
// "ti", "tt", "ff", "ffi", ...); its layout then gives the ligature's whole advance to
// the first letter and none to the others, so that drawn letter by letter the later
// letters would pile up on the next one and leave a gap. The movie draws each letter with
// its own glyph, so this spreads the ligature's advance over its letters in proportion to
// their own advances (`advanceOf(code)`, in any unit; zero or less when unknown, which
// spreads it evenly). `advances` hold one advance per UTF-16 unit of the UTF-8 `text`; a
// list of another length is left as it is. Only letters of the Latin script take part: a
// zero advance elsewhere is a mark drawn over its letter, or a right-to-left script's own
// joining.
void SpreadLigatures(std::string_view text, std::vector<double>& advances,
                     const std::function<double(uint32_t)>& advanceOf);

}  // namespace lv
