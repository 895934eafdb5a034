#include "compose/ParagraphSubsteps.h"

#include <algorithm>

namespace lv {

namespace {

constexpr int kEveryLevel = 16;  // ppAnimateByAllLevels
constexpr int kDeepestLevel = 5;

// The paragraph's outline level, 1 for the first; 0 when it has no text to tell.
int LevelOf(const ParagraphInfo& paragraph) {
    return paragraph.runs.empty() ? 0 : paragraph.runs.front().IndentLevel;
}

}  // namespace

std::vector<int> ParagraphSubsteps(const ShapeInfo& shape) {
    const std::vector<ParagraphInfo>& paragraphs = shape.TextFrame.paragraphs;
    std::vector<int> substeps(paragraphs.size(), 0);
    const int byLevel = shape.AnimationSettings.TextLevelEffect;
    if (byLevel != kEveryLevel && (byLevel < 1 || byLevel > kDeepestLevel))
        return substeps;
    // The first paragraph with text opens the first click whatever its level; empty
    // paragraphs before it come with it.
    int group = -1;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        const int level = LevelOf(paragraphs[i]);
        if (level > 0 && (group < 0 || byLevel == kEveryLevel || level <= byLevel))
            ++group;
        substeps[i] = std::max(group, 0);
    }
    if (shape.AnimationSettings.AnimateTextInReverse != 0) {
        for (int& substep : substeps)
            substep = std::max(group, 0) - substep;
    }
    return substeps;
}

}  // namespace lv
