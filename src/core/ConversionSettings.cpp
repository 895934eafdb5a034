/*
 * Compares two setting sets field by field through std::tie, which builds tuples of references; a
 * field left out of Fields is ignored by == and !=.
 */
#include "core/ConversionSettings.h"

#include <tuple>

namespace lv {

namespace {

auto Fields(const ConversionSettings& s) {
    return std::tie(s.SplitPPT, s.GenHTML, s.NoBrand, s.NoPrint, s.OpenDest, s.OutputDir,
                    s.ControlType, s.AutoplayMode, s.KeepAnimations, s.BlankEnd, s.Width, s.Height,
                    s.JpgQlt, s.BgColor, s.PlayerPage, s.RestartAfter, s.Transcript);
}

}  // namespace

bool operator==(const ConversionSettings& a, const ConversionSettings& b) {
    return Fields(a) == Fields(b);
}

}  // namespace lv
