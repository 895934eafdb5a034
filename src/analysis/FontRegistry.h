#pragma once

#include <cstdint>
#include <string>

#include "analysis/PresentationModel.h"

namespace lv {

// The one rule for a bold or italic flag, for registration and for every later lookup:
// 0 and mixed (-2) are not set (0), anything else is set (-1).
int NormalizeStyleFlag(int flag);

// The registry entry for (face, bold, italic) with the flags normalised: one of the four
// fallback slots when the face contains "?" (a name the text could not spell), else the
// entry of `fonts` with that face and style; nullptr when there is none yet.
FontUsage* FindFontUsage(PresentationModel& model, const std::string& face, int bold, int italic);

// Adds a run's text to its face and style, making the entry when it is new.
void RegisterText(PresentationModel& model, const std::string& face, int bold, int italic,
                  const std::string& text);

// Adds a bullet's character code to its face and style, making the entry when it is new.
void RegisterBullet(PresentationModel& model, const std::string& face, int bold, int italic,
                    uint32_t code);

}  // namespace lv
