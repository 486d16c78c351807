#pragma once

// The geometry of a long list that lays out only the rows in view. Heights of
// rows that have been laid out are kept; the others count as the mean of
// those (or a default before any), so a row's offset and the row at an offset
// are found in O(log n) whatever the list's length.
//
//   VirtualListExtents extents(32.0);
//   extents.reset(hits.size());
//   VirtualListLayout layout = layOutVirtualList(extents, offset, viewportHeight,
//                                                [&](std::size_t i) { return layOutRow(i); });
//   for (const VirtualListRow& row : layout.rows) draw(row);

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace lumenar {

class VirtualListExtents {
 public:
  explicit VirtualListExtents(double defaultRowHeight);

  // A list of rowCount rows, none of them measured.
  void reset(std::size_t rowCount);
  std::size_t rowCount() const { return count_; }

  // Keeps a row's laid-out height (negative heights count as 0).
  void setHeight(std::size_t index, double height);
  // Forgets one row's height, or every height (a new width, say).
  void forget(std::size_t index);
  void forgetAll();

  bool measured(std::size_t index) const;
  std::size_t measuredCount() const { return measuredCount_; }
  // The mean of the measured heights; the default while none is.
  double estimatedRowHeight() const;
  // Measured, or estimated.
  double heightOf(std::size_t index) const;
  // From the top of the content to the row's top; offsetOf(rowCount()) is
  // the whole extent.
  double offsetOf(std::size_t index) const;
  double totalExtent() const { return offsetOf(count_); }
  // The row whose band [offset, offset + height) holds the offset: the first
  // row above the content, the last below it. None in an empty list.
  std::optional<std::size_t> indexAt(double offset) const;

 private:
  // Fenwick trees over the measured heights and the count of measured rows.
  void add(std::size_t index, double height, int count);
  double measuredSumBefore(std::size_t index) const;
  std::size_t measuredCountBefore(std::size_t index) const;

  double defaultRowHeight_;
  std::size_t count_ = 0;
  std::vector<std::optional<double>> heights_;
  std::vector<double> sumTree_;
  std::vector<int> countTree_;
  double measuredSum_ = 0;
  std::size_t measuredCount_ = 0;
};

// One laid-out row: its position in the list, its offset from the top of the
// content and its height.
struct VirtualListRow {
  std::size_t index = 0;
  double offset = 0;
  double height = 0;
  bool operator==(const VirtualListRow&) const = default;
};

struct VirtualListLayout {
  // Where the viewport's top ended up; it may differ from the one asked for
  // (kept within the content, or moved with the first row in view as
  // measured heights replace estimated ones above it).
  double scrollOffset = 0;
  // The rows that overlap the viewport, by index.
  std::vector<VirtualListRow> rows;
  bool operator==(const VirtualListLayout&) const = default;
};

// Lays out the rows in view of a viewport viewportHeight high whose top is at
// scrollOffset. layOutRow(index) lays a row out and returns its height; it is
// called for the rows in view only, and their heights are kept in extents.
// The row at the viewport's top keeps its place on screen while heights
// above it change from estimated to measured, and the viewport stays within
// the content.
VirtualListLayout layOutVirtualList(VirtualListExtents& extents, double scrollOffset, double viewportHeight,
                                    const std::function<double(std::size_t)>& layOutRow);

// The largest scroll offset: the content's extent less the viewport, or 0.
double virtualListMaxScrollOffset(const VirtualListExtents& extents, double viewportHeight);

// How far one step of the wheel scrolls a viewport of that extent: the
// toolkit's own step, which grows with the viewport, less than linearly.
double virtualListWheelStep(double viewportExtent);

}  // namespace lumenar
