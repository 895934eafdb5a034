#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace lv::swf {

class DefinitionContext;

// Anything a timeline can place: bitmaps, shapes, buttons, movie clips (and, later, texts).
// Characters are built by the caller, shared through std::shared_ptr, and defined once
// in each movie that uses them, just before their first placement, after the characters
// they depend on. A character's id is assigned by the movie at definition; the character
// itself holds no per-movie state, so one character may go into several movies, on
// several threads, as long as nobody changes it meanwhile. Changes made to a character
// after a movie has defined it do not reach that movie.
class Character {
public:
    virtual ~Character() = default;
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

    // Library side (also for character kinds added later: fonts, texts).
    // The characters this one refers to; the movie defines them first.
    virtual void dependencies(std::vector<std::shared_ptr<const Character>>& out) const;
    // Writes the defining tag(s) with the id the movie assigned.
    virtual void define(DefinitionContext& context, uint16_t id) const = 0;

protected:
    Character() = default;
};

}  // namespace lv::swf
