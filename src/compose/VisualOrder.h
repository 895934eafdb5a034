#pragma once

#include <string>
#include <vector>

namespace lv {

// A run drawn from right to left (Hebrew, Arabic), turned into the order its characters
// appear in from the left, as a text character draws them: the characters reversed, each
// keeping the combining marks that follow it after it (with no advance of their own), and
// their advances with them. `advances` comes per UTF-16 unit in the text's order and
// leaves one per character; an empty list stays empty.
void ToVisualOrder(std::string& text, std::vector<double>& advances);

}  // namespace lv
