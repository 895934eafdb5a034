#pragma once

#include <optional>
#include <string>

namespace lv {

// Where every item of the animation-preserving movie goes in the SWF's 16-bit depths.
//
// Depths are counted per slide: the transition into a slide removes every item of the
// previous slide, so each slide places its items again from the start of their ranges.
// Removals of a frame come before its placements, so a new slide's item may take the
// depth its predecessor's item leaves in the same frame. Every range therefore holds what
// one slide needs, whatever the deck's length, and a mask's clip depth always covers the
// range it is meant for and nothing else of the slide:
//
//   0                      the stage-wide play button
//   1 .. 8000              master items, one depth per entry, in placement order
//   8001, clip to 16001    stage mask of the wipe and box builds (masks the slide items)
//   8002 .. 16001          slide items (static and built), one depth per entry
//   16002                  container clip of the stretch and zoom builds
//   16003, clip to 24003   copy mask of the copy-based builds (masks the entry copies)
//   16004 .. 24003         entry copies of one build step
//   24004, clip to 40005   mask over the incoming slide copy
//   24005                  the black rectangle of the transitions (under that mask)
//   24006 .. 32005         incoming copy of the master entries
//   32006 .. 40005         incoming copy of the slide entries
//   40006, clip to 56006   mask over the outgoing slide copy
//   40007 .. 48006         outgoing copy of the master entries
//   48007 .. 56006         outgoing copy of the slide entries
//
// So master items stay below slide items, the copies of a build above every slide item,
// and the slide copies of a transition above everything of the slide they replace. A
// slide with more than kRangeSize master or slide entries cannot be stacked: the
// composition stops with TooManyItemsMessage instead of writing a wrong movie. A build
// step and a slide copy never hold more entries than their slide, so they always fit.
namespace depth {

constexpr int kRangeSize = 8000;

constexpr int kStageButton = 0;
constexpr int kMasterFirst = 1;
constexpr int kStageMask = kMasterFirst + kRangeSize;  // 8001
constexpr int kSlideFirst = kStageMask + 1;            // 8002
constexpr int kSlideLast = kSlideFirst + kRangeSize - 1;
constexpr int kStageMaskClip = kSlideLast;
constexpr int kContainer = kSlideLast + 1;  // 16002
constexpr int kCopyMask = kContainer + 1;   // 16003
constexpr int kCopyFirst = kCopyMask + 1;   // 16004
constexpr int kCopyLast = kCopyFirst + kRangeSize - 1;
constexpr int kCopyMaskClip = kCopyLast;
constexpr int kIncomingMask = kCopyLast + 1;         // 24004
constexpr int kBlackRectangle = kIncomingMask + 1;   // 24005
constexpr int kIncomingFirst = kBlackRectangle + 1;  // 24006
constexpr int kIncomingLast = kIncomingFirst + 2 * kRangeSize - 1;
constexpr int kIncomingMaskClip = kIncomingLast;
constexpr int kOutgoingMask = kIncomingLast + 1;   // 40006
constexpr int kOutgoingFirst = kOutgoingMask + 1;  // 40007
constexpr int kOutgoingLast = kOutgoingFirst + 2 * kRangeSize - 1;
constexpr int kOutgoingMaskClip = kOutgoingLast;

static_assert(kOutgoingLast <= 65535, "the depth plan must fit the SWF's 16-bit depths");

// The depth of the index-th item of a range starting at `first` holding `size` items,
// or nothing when the index lies outside the range.
inline std::optional<int> InRange(int first, int size, int index) {
    if (index < 0 || index >= size)
        return std::nullopt;
    return first + index;
}

inline std::optional<int> MasterItem(int index) {
    return InRange(kMasterFirst, kRangeSize, index);
}
inline std::optional<int> SlideItem(int index) {
    return InRange(kSlideFirst, kRangeSize, index);
}
inline std::optional<int> EntryCopy(int index) {
    return InRange(kCopyFirst, kRangeSize, index);
}
// A slide copy of a transition: its master entries, then its slide entries.
inline std::optional<int> IncomingMasterCopy(int index) {
    return InRange(kIncomingFirst, kRangeSize, index);
}
inline std::optional<int> IncomingSlideCopy(int index) {
    return InRange(kIncomingFirst + kRangeSize, kRangeSize, index);
}
inline std::optional<int> OutgoingMasterCopy(int index) {
    return InRange(kOutgoingFirst, kRangeSize, index);
}
inline std::optional<int> OutgoingSlideCopy(int index) {
    return InRange(kOutgoingFirst + kRangeSize, kRangeSize, index);
}

// The error for a slide whose master or own layer has more entries than a range holds.
inline std::string TooManyItemsMessage(int slideNumber, int entries) {
    return "Slide " + std::to_string(slideNumber) + " has " + std::to_string(entries) +
           " items on one layer; a movie can stack at most " + std::to_string(kRangeSize) +
           " items of a slide's master and " + std::to_string(kRangeSize) +
           " of the slide itself, so no movie was written.";
}

}  // namespace depth

// The depths handed out on the slide on the stage; the slide placement starts a new one
// for every slide.
struct SlideDepthCounter {
    int masterItems = 0;
    int slideItems = 0;

    std::optional<int> nextMasterItem() { return depth::MasterItem(masterItems++); }
    std::optional<int> nextSlideItem() { return depth::SlideItem(slideItems++); }
};

}  // namespace lv
