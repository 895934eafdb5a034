/*
 * Maps LibreOffice entrance effects and slide transitions to PpEntryEffect codes by table lookup.
 * EntranceCode looks up the preset table by preset id, then by sub-type, and uses the "" sub-type
 * as that preset's fallback. An effect with no preset id is matched against FilterRows by its
 * filter type, subtype and direction instead, and anything unmatched becomes Appear.
 * TransitionCode scans TransitionRows with the same Matches test after swapping left and right for
 * OOXML slide and push wipes, and returns 513 when nothing matches. Every table is a
 * function-local static, built on first use and only read afterwards.
 */
#include "office/snapshot/EffectCodes.h"

#include <map>
#include <utility>
#include <vector>

namespace lv::office::snapshot {

namespace {

// LibreOffice's TransitionType and TransitionSubtype values.
enum : int32_t {
    BARWIPE = 1,
    FOURBOXWIPE = 3,
    BARNDOORWIPE = 4,
    IRISWIPE = 12,
    ELLIPSEWIPE = 17,
    PINWHEELWIPE = 23,
    FANWIPE = 25,
    WATERFALLWIPE = 34,
    PUSHWIPE = 35,
    SLIDEWIPE = 36,
    FADE = 37,
    RANDOMBARWIPE = 38,
    CHECKERBOARDWIPE = 39,
    DISSOLVE = 40,
    BLINDSWIPE = 41,
    RANDOM = 42,
    ZOOM = 43,
};
// Subtype values; both enums are unscoped and share this namespace, so each enumerator name here
// must differ from every type name above.
enum : int32_t {
    DEFAULT = 0,
    LEFTTORIGHT = 1,
    TOPTOBOTTOM = 2,
    CORNERSOUT = 12,
    VERTICAL = 13,
    HORIZONTAL = 14,
    DOWN = 19,
    RECTANGLE = 25,
    DIAMOND = 26,
    CIRCLE = 27,
    TWOBLADEVERTICAL = 37,
    FOURBLADE = 39,
    CENTERTOP = 48,
    HORIZONTALLEFT = 95,
    HORIZONTALRIGHT = 96,
    FROMLEFT = 97,
    FROMTOP = 98,
    FROMRIGHT = 99,
    FROMBOTTOM = 100,
    CROSSFADE = 101,
    FADEOVERCOLOR = 104,
    THREEBLADE = 105,
    EIGHTBLADE = 106,
    ONEBLADE = 107,
    ACROSS = 108,
    COMBHORIZONTAL = 110,
    COMBVERTICAL = 111,
    ROTATEIN = 114,
    FROMTOPLEFT = 116,
    FROMTOPRIGHT = 117,
    FROMBOTTOMLEFT = 118,
    FROMBOTTOMRIGHT = 119,
};

// A Row subtype of kAny makes Matches ignore the caller's subtype; none of the listed subtypes is
// negative, so it never equals one of them.
constexpr int32_t kAny = -1;  // any subtype
// kEither accepts both directions; kForward matches only forward == true, and kReverse only
// forward == false.
enum Direction { kEither, kForward, kReverse };

// One table entry: the code it yields when the type, the subtype (or kAny) and the direction all
// pass Matches.
struct Row {
    int32_t type, subtype;
    Direction direction;
    int32_t code;
};

// Example: row {BARWIPE, LEFTTORIGHT, kReverse, 2817} against type 1, subtype 1, forward false:
// the types and subtypes are equal, and (kReverse == kForward) is false, which equals forward, so
// the row matches.
bool Matches(const Row& row, int32_t type, int32_t subtype, bool forward) {
    return row.type == type && (row.subtype == kAny || row.subtype == subtype) &&
           (row.direction == kEither || (row.direction == kForward) == forward);
}

// Rows are scanned in order and the first match wins; no two rows here can match the same input,
// so order matters only if an overlapping or kAny row is added ahead of a specific one. Codes may
// repeat across types: IRISWIPE RECTANGLE forward and ZOOM DEFAULT both give 3073.
const std::vector<Row>& TransitionRows() {
    static const std::vector<Row> rows = {
        {BARWIPE, FADEOVERCOLOR, kEither, 258},
        {BARWIPE, LEFTTORIGHT, kForward, 2819},
        {BARWIPE, LEFTTORIGHT, kReverse, 2817},
        {BARWIPE, TOPTOBOTTOM, kForward, 2820},
        {BARWIPE, TOPTOBOTTOM, kReverse, 2818},
        {SLIDEWIPE, FROMRIGHT, kForward, 1281},
        {SLIDEWIPE, FROMBOTTOM, kForward, 1282},
        {SLIDEWIPE, FROMLEFT, kForward, 1283},
        {SLIDEWIPE, FROMTOP, kForward, 1284},
        {SLIDEWIPE, FROMBOTTOMRIGHT, kForward, 1285},
        {SLIDEWIPE, FROMBOTTOMLEFT, kForward, 1286},
        {SLIDEWIPE, FROMTOPRIGHT, kForward, 1287},
        {SLIDEWIPE, FROMTOPLEFT, kForward, 1288},
        {SLIDEWIPE, FROMRIGHT, kReverse, 2049},
        {SLIDEWIPE, FROMBOTTOM, kReverse, 2050},
        {SLIDEWIPE, FROMLEFT, kReverse, 2051},
        {SLIDEWIPE, FROMTOP, kReverse, 2052},
        {SLIDEWIPE, FROMBOTTOMRIGHT, kReverse, 2053},
        {SLIDEWIPE, FROMBOTTOMLEFT, kReverse, 2054},
        {SLIDEWIPE, FROMTOPRIGHT, kReverse, 2055},
        {SLIDEWIPE, FROMTOPLEFT, kReverse, 2056},
        {BLINDSWIPE, VERTICAL, kEither, 769},
        {BLINDSWIPE, HORIZONTAL, kEither, 770},
        {IRISWIPE, RECTANGLE, kForward, 3073},
        {IRISWIPE, RECTANGLE, kReverse, 3074},
        {CHECKERBOARDWIPE, ACROSS, kEither, 1025},
        {CHECKERBOARDWIPE, DOWN, kEither, 1026},
        {BARNDOORWIPE, HORIZONTAL, kForward, 3585},
        {BARNDOORWIPE, HORIZONTAL, kReverse, 3586},
        {BARNDOORWIPE, VERTICAL, kForward, 3587},
        {BARNDOORWIPE, VERTICAL, kReverse, 3588},
        {WATERFALLWIPE, HORIZONTALLEFT, kReverse, 2565},
        {WATERFALLWIPE, HORIZONTALRIGHT, kReverse, 2566},
        {WATERFALLWIPE, HORIZONTALRIGHT, kForward, 2567},
        {WATERFALLWIPE, HORIZONTALLEFT, kForward, 2568},
        {DISSOLVE, kAny, kEither, 1537},
        {RANDOMBARWIPE, HORIZONTAL, kEither, 2305},
        {RANDOMBARWIPE, VERTICAL, kEither, 2306},
        {RANDOM, kAny, kEither, 513},
        {FADE, FADEOVERCOLOR, kEither, 1793},
        {FADE, CROSSFADE, kEither, 3849},
        {ZOOM, ROTATEIN, kEither, 3850},
        {ZOOM, DEFAULT, kEither, 3073},
        {PUSHWIPE, FROMTOP, kEither, 3852},
        {PUSHWIPE, FROMRIGHT, kEither, 3853},
        {PUSHWIPE, FROMLEFT, kEither, 3854},
        {PUSHWIPE, FROMBOTTOM, kEither, 3855},
        {PUSHWIPE, COMBHORIZONTAL, kEither, 3847},
        {PUSHWIPE, COMBVERTICAL, kEither, 3848},
        {FOURBOXWIPE, CORNERSOUT, kEither, 3851},
        {IRISWIPE, DIAMOND, kEither, 3846},
        {ELLIPSEWIPE, CIRCLE, kEither, 3845},
        {FANWIPE, CENTERTOP, kEither, 3856},
        {PINWHEELWIPE, ONEBLADE, kEither, 3857},
        {PINWHEELWIPE, TWOBLADEVERTICAL, kEither, 3858},
        {PINWHEELWIPE, THREEBLADE, kEither, 3859},
        {PINWHEELWIPE, FOURBLADE, kEither, 3860},
        {PINWHEELWIPE, EIGHTBLADE, kEither, 3861},
    };
    return rows;
}

// The transition filter of an entrance effect that has no preset.
const std::vector<Row>& FilterRows() {
    // Used by EntranceCode only for effects with no preset id. Unlike TransitionRows, slide wipes
    // match either direction and give the peek-in codes 3337 to 3340, and a fade of any subtype
    // gives 1793.
    static const std::vector<Row> rows = {
        {BARWIPE, LEFTTORIGHT, kForward, 2819},
        {BARWIPE, LEFTTORIGHT, kReverse, 2817},
        {BARWIPE, TOPTOBOTTOM, kForward, 2820},
        {BARWIPE, TOPTOBOTTOM, kReverse, 2818},
        {IRISWIPE, RECTANGLE, kForward, 3073},
        {IRISWIPE, RECTANGLE, kReverse, 3074},
        {BLINDSWIPE, VERTICAL, kEither, 769},
        {BLINDSWIPE, HORIZONTAL, kEither, 770},
        {CHECKERBOARDWIPE, ACROSS, kEither, 1025},
        {CHECKERBOARDWIPE, DOWN, kEither, 1026},
        {RANDOMBARWIPE, HORIZONTAL, kEither, 2305},
        {RANDOMBARWIPE, VERTICAL, kEither, 2306},
        {BARNDOORWIPE, HORIZONTAL, kForward, 3585},
        {BARNDOORWIPE, HORIZONTAL, kReverse, 3586},
        {BARNDOORWIPE, VERTICAL, kForward, 3587},
        {BARNDOORWIPE, VERTICAL, kReverse, 3588},
        {SLIDEWIPE, FROMLEFT, kEither, 3337},
        {SLIDEWIPE, FROMBOTTOM, kEither, 3338},
        {SLIDEWIPE, FROMRIGHT, kEither, 3339},
        {SLIDEWIPE, FROMTOP, kEither, 3340},
        {WATERFALLWIPE, HORIZONTALLEFT, kReverse, 2565},
        {WATERFALLWIPE, HORIZONTALRIGHT, kReverse, 2566},
        {WATERFALLWIPE, HORIZONTALRIGHT, kForward, 2567},
        {WATERFALLWIPE, HORIZONTALLEFT, kForward, 2568},
        {DISSOLVE, kAny, kEither, 1537},
        {FADE, kAny, kEither, 1793},
    };
    return rows;
}

using SubTypes = std::map<std::string, int32_t>;

// Maps preset id to sub-type to code. A "" key is the preset's fallback for an unlisted sub-type;
// presets without one fall through to Appear. Several sub-types may share a code: stretchy's
// "from-top-left" and "from-bottom-left" both give 3352.
const std::map<std::string, SubTypes>& EntranceTable() {
    static const std::map<std::string, SubTypes> table = {
        {"ooo-entrance-appear", {{"", 3844}}},
        {"ooo-entrance-flash-once", {{"", 3842}}},
        {"ooo-entrance-fly-in",
         {{"from-left", 3329},
          {"from-top", 3330},
          {"from-right", 3331},
          {"from-bottom", 3332},
          {"from-top-left", 3333},
          {"from-top-right", 3334},
          {"from-bottom-left", 3335},
          {"from-bottom-right", 3336}}},
        {"ooo-entrance-fly-in-slow",
         {{"from-left", 3341}, {"from-top", 3342}, {"from-right", 3343}, {"from-bottom", 3344}}},
        {"ooo-entrance-peek-in",
         {{"from-left", 3337}, {"from-bottom", 3338}, {"from-right", 3339}, {"from-top", 3340}}},
        {"ooo-entrance-wipe",
         {{"from-right", 2817}, {"from-bottom", 2818}, {"from-left", 2819}, {"from-top", 2820}}},
        {"ooo-entrance-box", {{"out", 3073}, {"in", 3074}}},
        // LibreOffice's labels are swapped: "vertical" runs the horizontal bars.
        {"ooo-entrance-random-bars", {{"vertical", 2305}, {"horizontal", 2306}}},
        {"ooo-entrance-split",
         {{"horizontal-out", 3585},
          {"horizontal-in", 3586},
          {"vertical-out", 3587},
          {"vertical-in", 3588}}},
        {"ooo-entrance-venetian-blinds", {{"horizontal", 769}, {"vertical", 770}}},
        {"ooo-entrance-checkerboard", {{"across", 1025}, {"downward", 1026}}},
        {"ooo-entrance-dissolve-in", {{"", 1537}}},
        {"ooo-entrance-diagonal-squares",
         {{"left-to-top", 2565},
          {"right-to-top", 2566},
          {"left-to-bottom", 2567},
          {"right-to-bottom", 2568}}},
        {"ooo-entrance-stretchy",
         {{"across", 3351},
          {"from-left", 3352},
          {"from-top", 3353},
          {"from-right", 3354},
          {"from-bottom", 3355},
          {"", 3351},
          {"downward", 3355},
          {"from-top-left", 3352},
          {"from-bottom-left", 3352},
          {"from-top-right", 3354},
          {"from-bottom-right", 3354}}},
        {"ooo-entrance-zoom",
         {{"in", 3345},
          {"in-slightly", 3346},
          {"out", 3347},
          {"out-slightly", 3348},
          {"in-from-screen-center", 3349},
          {"out-from-screen-center", 3350}}},
        {"ooo-entrance-swivel", {{"vertical", 3356}, {"horizontal", 3356}}},
        {"ooo-entrance-spiral-in", {{"", 3357}}},
        {"ooo-entrance-random", {{"", 513}}},
    };
    return table;
}

// Entrances without a PowerPoint 2000 code (fade, wheel, circle, ...) are what
// PowerPoint itself stores as Appear.
constexpr int32_t kAppear = 3844;

}  // namespace

// Examples: stretchy with sub-type "diagonal" is unlisted, so its "" entry gives 3351. Wipe with
// sub-type "" has no "" entry and becomes 3844 (Appear). An effect with no preset id and filter
// type FADE (37), with any subtype, gives 1793 from FilterRows.
int32_t EntranceCode(const EntranceEffect& effect) {
    const auto& table = EntranceTable();
    auto preset = table.find(effect.presetId);
    if (preset != table.end()) {
        auto code = preset->second.find(effect.presetSubType);
        if (code == preset->second.end())
            code = preset->second.find("");
        if (code != preset->second.end()) {
            // Flash-once picks its code by speed rather than by sub-type: 0.2 or less gives 3841,
            // up to 0.75 gives 3842, and longer gives 3843. A negative duration, such as the
            // struct's -1 default, skips this and uses the table's 3842.
            if (effect.presetId == "ooo-entrance-flash-once" && effect.duration >= 0) {
                return effect.duration <= 0.2 ? 3841 : effect.duration <= 0.75 ? 3842 : 3843;
            }
            return code->second;
        }
    }
    // A preset id that is set but unmapped, or mapped without a usable sub-type, becomes Appear;
    // its filter fields are never consulted.
    if (!effect.presetId.empty())
        return kAppear;
    // A filterType of 0 means no filter, which also ends at Appear.
    if (effect.filterType != 0) {
        for (const Row& row : FilterRows()) {
            if (Matches(row, effect.filterType, effect.filterSubtype, effect.filterForward))
                return row.code;
        }
    }
    return kAppear;
}

// Type 0 means the page has no transition and yields 0, not a table code.
int32_t TransitionCode(int32_t type, int32_t subtype, bool forward, bool ooxml) {
    if (type == 0)
        return 0;
    // Example: an OOXML slide wipe FROMLEFT (97) with forward true is looked up as FROMRIGHT (99)
    // and yields 1281, as a non-OOXML FROMRIGHT would. Only left and right swap; top, bottom and
    // the diagonals stay as they are.
    if (ooxml && (type == SLIDEWIPE || type == PUSHWIPE)) {
        if (subtype == FROMLEFT)
            subtype = FROMRIGHT;
        else if (subtype == FROMRIGHT)
            subtype = FROMLEFT;
    }
    // The first matching row wins, and forward chooses between the kForward and kReverse rows:
    // SLIDEWIPE FROMTOP gives 1284 forward and 2052 reverse.
    for (const Row& row : TransitionRows()) {
        if (Matches(row, type, subtype, forward))
            return row.code;
    }
    // LibreOffice-only transitions have no PowerPoint code: Random is a real code
    // meaning "no fixed look".
    return 513;
}

}  // namespace lv::office::snapshot
