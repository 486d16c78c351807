#pragma once

// Plane geometry in logical pixels: the one vocabulary of points, sizes,
// rectangles and edges that placements, layouts and the window frame share.
// Every value compared with another shares one coordinate space with it;
// what space that is, the function taking the value says.
//
// Logical pixels are reals (pointer positions, scaled displays and Cairo
// all give fractions), so every type is in double. A rectangle can also be
// in whole pixels, as widget allocations and accessible extents are: one
// definition, two number types.

namespace lumenar {

struct Point {
  double x = 0;
  double y = 0;

  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;

  bool operator==(const Size&) const = default;
};

// The top-left corner and the size.
template <typename T>
struct BasicRect {
  T x = 0;
  T y = 0;
  T width = 0;
  T height = 0;

  T right() const { return x + width; }
  T bottom() const { return y + height; }
  // Halves are not rounded, in whole pixels too.
  double centreX() const { return x + width / 2.0; }
  double centreY() const { return y + height / 2.0; }
  // The same centre, `by` farther out on every side.
  BasicRect grown(T by) const { return {x - by, y - by, width + 2 * by, height + 2 * by}; }
  // Left and top edges inside, right and bottom outside: boxes that touch
  // never both contain a point.
  bool contains(Point point) const {
    return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
  }

  bool operator==(const BasicRect&) const = default;
};

using Rect = BasicRect<double>;
using IntRect = BasicRect<int>;

// Four edges, each on its own: the coordinates of a rectangle's sides, or
// distances kept from the sides of another.
struct Edges {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  bool operator==(const Edges&) const = default;
};

}  // namespace lumenar
