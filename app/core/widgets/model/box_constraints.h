#pragma once

// The size limits a parent gives a child, in logical pixels. An unbounded
// limit is infinity.

#include <limits>

namespace lumenar {

inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();

struct BoxConstraints {
  double minWidth = 0.0;
  double maxWidth = kUnbounded;
  double minHeight = 0.0;
  double maxHeight = kUnbounded;

  bool hasBoundedHeight() const { return maxHeight < kUnbounded; }

  bool operator==(const BoxConstraints&) const = default;
};

}  // namespace lumenar
