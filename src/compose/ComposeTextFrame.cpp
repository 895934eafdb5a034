#include "compose/ComposeTextFrame.h"

namespace lv {

// Text composition is not written yet: text frames add nothing.
bool ComposeTextFrame(MovieComposer&, const ShapeInfo&, CompositionLayer&) {
    return true;
}

}  // namespace lv
