#pragma once

#include <cstdint>
#include <string>

#include "analysis/PresentationModel.h"

namespace lv {

// How the text of a deck's slides appears on its player page, below the movie: not at
// all, in full, or per slide a heading with its text folded in a <details> element. The
// stored values of the Transcript setting.
enum class TranscriptStyle { None = 0, Visible = 1, Collapsed = 2 };

// The language of most of the deck's text (counted in characters over the slides' and the
// notes' runs), as a Windows language id; 1033 (English) for a deck without text in a
// known language, as the page's own words are English.
int32_t DeckLanguage(const PresentationModel& model);

// The transcript of one slide (`number` from 1) as an HTML fragment: a heading "Slide N:
// title" (the title placeholder's text; "Slide N" without one), then the slide's text in
// reading order (its shapes in stacking order, group members in order, a table's cells
// row by row; paragraphs as paragraphs, bulleted and numbered ones as lists; URL fields
// as links when the movie would open them), each picture's description (else its title)
// and, under "Notes", the notes page's text. Shapes the slide hides and footer, date,
// number and header placeholders are left out. Text in another language than
// `pageLanguage` carries its own lang, right-to-left text dir="rtl". Every deck text is
// HTML-escaped. Empty for TranscriptStyle::None.
std::string SlideTranscriptHtml(const SlideInfo& slide, int number, TranscriptStyle style,
                                int32_t pageLanguage);

}  // namespace lv
