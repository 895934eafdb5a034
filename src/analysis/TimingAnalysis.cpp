/*
 * Copies a shape's build settings and a slide's transition settings from the office object model
 * into plain info structs, one property at a time. Nothing is cached: each call reads the live
 * objects it is given.
 */
#include "analysis/TimingAnalysis.h"

#include "analysis/ShapeAnalysis.h"

namespace lv {

AnimationInfo ReadAnimation(AnalysisContext& context, const office::AnimationSettings& settings) {
    AnimationInfo info;
    info.DimColor = ReadColor(context, settings.DimColor());
    info.SoundEffect = settings.SoundEffect().Type();
    info.Animate = settings.Animate();
    // AnimationOrder is read only when Animate is -1; otherwise it keeps the struct's default of
    // 0.
    if (info.Animate == -1)
        info.AnimationOrder = settings.AnimationOrder();
    info.AdvanceMode = settings.AdvanceMode();
    info.AfterEffect = settings.AfterEffect();
    info.AnimateBackground = settings.AnimateBackground();
    info.AnimateTextInReverse = settings.AnimateTextInReverse();
    info.ChartUnitEffect = settings.ChartUnitEffect();
    info.EntryEffect = settings.EntryEffect();
    info.TextLevelEffect = settings.TextLevelEffect();
    info.TextUnitEffect = settings.TextUnitEffect();
    info.AdvanceTime = settings.AdvanceTime();
    return info;
}

TransitionInfo ReadTransition(office::SlideShowTransition& transition) {
    TransitionInfo info;
    // Only the sound's type is kept here; ConvertTransitionSound later compares it with
    // kSoundEffectFile to decide whether there is a file to convert.
    info.SoundEffect = transition.SoundEffect().Type();
    info.AdvanceOnClick = transition.AdvanceOnClick();
    info.AdvanceOnTime = transition.AdvanceOnTime();
    info.EntryEffect = transition.EntryEffect();
    info.LoopSoundUntilNext = transition.LoopSoundUntilNext();
    info.Speed = transition.Speed();
    info.AdvanceTime = transition.AdvanceTime();
    return info;
}

}  // namespace lv
