#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "swf/Action.h"
#include "swf/Character.h"
#include "swf/Color.h"
#include "swf/DisplayItem.h"
#include "swf/MessageHandler.h"

namespace lv::swf {

// One SWF movie being built. Not thread-safe itself, but independent movies may be
// built at once on different threads: the library holds no process-wide state.
//
// Units: coordinates and sizes are movie units of 20 twips (a pixel, or a point).
// Files are written uncompressed ("FWS") unless setCompressed asks otherwise, version 5
// unless given.
class Movie {
public:
    explicit Movie(int version = 5);
    ~Movie();
    Movie(Movie&&) noexcept;
    Movie& operator=(Movie&&) noexcept;

    // Where this movie's warnings and errors go (compile errors, bad depths, failed
    // saves, ...). Without one they go to standard error.
    void setMessageHandler(MessageHandler handler);

    int version() const;
    // Writes a zlib-compressed file ("CWS"); version 6 or later only (an error otherwise).
    void setCompressed(bool compressed);
    void setRate(double framesPerSecond);                 // 8.8 fixed point; default 12
    void setDimension(double width, double height);       // stage size in units; default 550 × 400
    void setBackground(uint8_t r, uint8_t g, uint8_t b);  // default white
    void setBackground(Rgba color) { setBackground(color.r, color.g, color.b); }

    // Defines `character` (and what it depends on) if this movie has not yet, and places
    // it in the open frame. The item's depth is the next running placement number.
    // Never returns nullptr: a character that cannot be defined gives an item that is
    // never written, and an error.
    DisplayItem* add(std::shared_ptr<const Character> character);
    // Same as item->remove().
    void remove(DisplayItem* item);
    // A frame action (DoAction) for the open frame.
    void addAction(const Action& action);
    // Compiles ActionScript 1 text for this movie, its strings encoded as the movie's
    // version reads them. A script that does not compile (also one with a character a
    // version 5 movie cannot store) is reported to the error handler as
    // "line L, column C: cause", and nullopt is returned.
    std::optional<Action> compile(std::string_view script);

    // Completes the open frame (its removals, placements, moves, actions, ShowFrame).
    void nextFrame();
    // Frames completed so far.
    int frameCount() const;
    // Fixes the number of frames that save writes: save then completes the open frame,
    // with any action added to it, and adds empty frames up to `count`.
    void setFrameCount(int count);

    // Writes the movie to `path`: into a temporary file beside it, then renamed over it.
    // Without setFrameCount, the frames completed so far are written and whatever was
    // added since the last nextFrame is not. The header's frame count always equals the
    // frames written. On failure (missing folder, not writable, ...) returns false, gives
    // the reason in *error and to the error handler, and leaves no temporary file.
    bool save(const std::string& path, std::string* error = nullptr);
    // The bytes save would write.
    std::vector<uint8_t> toBytes();

    // Low level, for tag kinds without their own class yet (sound streams): appends a
    // tag to the open frame, in order with the frame's other definitions.
    void addTag(uint16_t code, std::vector<uint8_t> body);

    // Warnings and errors reported so far.
    int warningCount() const;
    int errorCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace lv::swf
