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

// A placed child: its top-left corner and its size.
struct LayoutRect {
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;

  bool operator==(const LayoutRect&) const = default;
};

}  // namespace lumenar
