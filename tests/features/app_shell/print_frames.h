#pragma once

// Readable frames in test failures.

#include <ostream>

#include "features/app_shell/models/window_frame.h"

namespace lumenar {

inline void PrintTo(const WindowFrameState& f, std::ostream* os) {
  *os << "{" << f.x << ", " << f.y << ", " << f.width << ", " << f.height << (f.maximized ? ", maximized}" : "}");
}

}  // namespace lumenar
