#pragma once

// The building blocks the build effects and transitions share.

#include <memory>
#include <string_view>
#include <vector>

#include "compose/records/MovieComposer.h"
#include "effects/BuildStep.h"
#include "swf/DisplayItem.h"
#include "swf/MovieClip.h"
#include "swf/Shape.h"

namespace lv {

// Completes the movie's open frame: it shows the display list of this moment, and every
// later change shows in the next frame. Effects emit first and change afterwards.
void EmitFrame(MovieComposer& composer);
// The same for a mask clip's open frame.
void EmitClipFrame(MovieComposer& composer, swf::MovieClip& clip);

// Adds a compiled script to the movie's or a clip's open frame.
void AddScript(MovieComposer& composer, std::string_view script);
void AddClipScript(MovieComposer& composer, swf::MovieClip& clip, std::string_view script);

// Moves the step's items below the stage (0, +H), and back (0, −H).
void HideStep(const BuildStep& step);
void RestoreStep(const BuildStep& step);
// Moves every item by (dx, dy).
void MoveItems(const std::vector<swf::DisplayItem*>& items, double dx, double dy);

// The black rectangle every mask piece and cover is made of: (0, 0)–(width, height) in
// its own coordinates, filled black, with a black line of `lineWidth`. A rectangle of no
// width or height is an empty shape: it reveals and covers nothing (its line alone would
// otherwise draw a sliver).
std::shared_ptr<swf::Shape> MakeBlackRectangle(double width, double height, double lineWidth);

// Places one copy of every entry of the step at its place, at the entry-copy depths, in
// the order of the step's entries.
std::vector<swf::DisplayItem*> PlaceEntryCopies(const BuildStep& step);
void RemoveItems(const std::vector<swf::DisplayItem*>& items);

// Makes a new item a mask over the depths above it up to `clipDepth`.
void MakeMask(swf::DisplayItem* item, int clipDepth, int depth);

// The mask clip protocol: "stop();" on the movie's open frame, "_root.play();" and one
// last frame on the clip, the clip added to the movie as a mask at (x, y) turned by
// `rotation` degrees, one movie frame emitted, and the clip removed after it. The movie
// waits on that frame until the clip has played to its end.
void PlayMaskClip(MovieComposer& composer, const std::shared_ptr<swf::MovieClip>& clip,
                  int clipDepth, int depth, double x = 0, double y = 0, double rotation = 0);

// Batch framing of n pieces: after piece i (from 0), a clip frame when i is a multiple of
// k = n div 10. With fewer than ten pieces k would be 0: batches of one piece then.
class BatchFraming {
public:
    explicit BatchFraming(int pieces) : k_(pieces / 10 > 0 ? pieces / 10 : 1) {}
    bool frameAfter(int piece) const { return piece % k_ == 0; }
    int batchSize() const { return k_; }
    // Clip frames the pieces fill, before the clip's last frame.
    static int Batches(int pieces) {
        if (pieces <= 0)
            return 0;
        int k = pieces / 10 > 0 ? pieces / 10 : 1;
        return (pieces - 1) / k + 1;
    }

private:
    int k_;
};

}  // namespace lv
