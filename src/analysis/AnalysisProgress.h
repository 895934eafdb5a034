#pragma once

#include <functional>
#include <string>

namespace lv {

// How the analysis reports its steps: (kind, text, number) -> 0 when the user cancelled.
// Kinds: 3 the deck is open (show the progress), 0 a new range of `number` steps, 1 one
// step with its message. The conversion core passes its progress window's Report here.
using AnalysisProgress = std::function<int(int kind, const std::string& text, int number)>;

enum AnalysisProgressKind : int {
    kAnalysisRange = 0,
    kAnalysisStep = 1,
    kAnalysisShow = 3,
};

}  // namespace lv
