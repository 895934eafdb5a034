/*
 * Holds what the analysis reads from one master: background, headers and footers, shapes, size and
 * name.
 */
#pragma once

#include <string>
#include <vector>

#include "analysis/ShapeInfo.h"
#include "analysis/SlideInfo.h"

namespace lv {

struct MasterInfo {
    ShapeInfo Background;
    HeadersFootersInfo HeadersFooters;
    std::vector<ShapeInfo> Shapes;  // in z-order
    float Height = 0, Width = 0;
    std::string Name;
};

}  // namespace lv
