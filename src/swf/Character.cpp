/*
 * Gives characters an empty dependency list unless a kind overrides it.
 */
#include "swf/Character.h"

namespace lv::swf {

void Character::dependencies(std::vector<std::shared_ptr<const Character>>&) const {}

}  // namespace lv::swf
