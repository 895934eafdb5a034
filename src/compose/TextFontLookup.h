#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "analysis/PresentationModel.h"
#include "swf/Font.h"

namespace lv {

// Whether a bold or italic value counts as set: 0 and mixed (-2) do not, as when the
// analysis registered the text (so that the lookup finds the font the text went into).
bool StyleFlagSet(int flag);

// The captured font for text in (face, bold, italic): the `fonts` entry of that face and
// style, or, for a face the registry could not spell (it contains "?") or does not hold,
// the fallback slot of that style (regular, bold, italic, bold italic). When that slot
// was not captured (no text went into it), the captured font of the deck that holds the
// most characters of `text`, preferring the same face, then the same style, then the
// earlier font: text is never drawn without a font. nullptr only when the deck has no
// captured font at all.
std::shared_ptr<const swf::Font> LookUpTextFont(const PresentationModel& model,
                                                const std::string& face, bool bold, bool italic,
                                                std::string_view text);

}  // namespace lv
