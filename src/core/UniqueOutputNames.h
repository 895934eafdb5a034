#pragma once

#include <string>
#include <vector>

#include "core/ConversionJob.h"

namespace lv {

// Whether the two jobs would write a file of the same name: the same movie or page,
// or, in split mode, a page of one that is the first page of the other ("deck" writes
// deck_0002.htm, which is the first page of a deck named "deck_0002").
bool OutputsCollide(const ConversionJob& a, const ConversionJob& b);

// Gives every job of a run outputs that no earlier job of the run writes: a later deck
// whose name is taken becomes "NAME-2" (then "-3" and so on), movies, split movies,
// pages and temporary folder alike. Returns, per job, the warning to show when it was
// renamed (naming both decks), else "".
std::vector<std::string> GiveUniqueOutputNames(std::vector<ConversionJob>& jobs);

}  // namespace lv
