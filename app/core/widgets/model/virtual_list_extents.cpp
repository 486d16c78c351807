#include "core/widgets/model/virtual_list_extents.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

namespace lumenar {

VirtualListExtents::VirtualListExtents(double defaultRowHeight) : defaultRowHeight_(std::max(0.0, defaultRowHeight)) {}

void VirtualListExtents::reset(std::size_t rowCount) {
  count_ = rowCount;
  heights_.assign(rowCount, std::nullopt);
  sumTree_.assign(rowCount + 1, 0.0);
  countTree_.assign(rowCount + 1, 0);
  measuredSum_ = 0;
  measuredCount_ = 0;
}

void VirtualListExtents::add(std::size_t index, double height, int count) {
  for (std::size_t i = index + 1; i <= count_; i += i & (~i + 1)) {
    sumTree_[i] += height;
    countTree_[i] += count;
  }
  measuredSum_ += height;
  measuredCount_ = static_cast<std::size_t>(static_cast<long long>(measuredCount_) + count);
}

void VirtualListExtents::setHeight(std::size_t index, double height) {
  if (index >= count_) return;
  height = std::max(0.0, height);
  if (heights_[index]) {
    if (*heights_[index] == height) return;
    add(index, height - *heights_[index], 0);
  } else {
    add(index, height, 1);
  }
  heights_[index] = height;
}

void VirtualListExtents::forget(std::size_t index) {
  if (index >= count_ || !heights_[index]) return;
  add(index, -*heights_[index], -1);
  heights_[index].reset();
  // Sums of floating-point heights drift a little with every change; an
  // empty cache starts clean.
  if (measuredCount_ == 0) reset(count_);
}

void VirtualListExtents::forgetAll() { reset(count_); }

bool VirtualListExtents::measured(std::size_t index) const { return index < count_ && heights_[index].has_value(); }

double VirtualListExtents::estimatedRowHeight() const {
  return measuredCount_ == 0 ? defaultRowHeight_ : measuredSum_ / static_cast<double>(measuredCount_);
}

double VirtualListExtents::heightOf(std::size_t index) const {
  if (index >= count_) return 0;
  return heights_[index].value_or(estimatedRowHeight());
}

double VirtualListExtents::measuredSumBefore(std::size_t index) const {
  double sum = 0;
  for (std::size_t i = std::min(index, count_); i > 0; i -= i & (~i + 1)) sum += sumTree_[i];
  return sum;
}

std::size_t VirtualListExtents::measuredCountBefore(std::size_t index) const {
  long long count = 0;
  for (std::size_t i = std::min(index, count_); i > 0; i -= i & (~i + 1)) count += countTree_[i];
  return static_cast<std::size_t>(count);
}

double VirtualListExtents::offsetOf(std::size_t index) const {
  index = std::min(index, count_);
  const std::size_t measuredBefore = measuredCountBefore(index);
  return measuredSumBefore(index) + static_cast<double>(index - measuredBefore) * estimatedRowHeight();
}

std::optional<std::size_t> VirtualListExtents::indexAt(double offset) const {
  if (count_ == 0) return std::nullopt;
  if (offset <= 0) return 0;
  // Walks down the trees: each node covers a run of rows whose extent is its
  // measured sum plus its unmeasured rows at the estimate.
  const double estimate = estimatedRowHeight();
  std::size_t position = 0;  // rows [0, position) end at or above offset
  double before = 0;
  for (std::size_t step = std::bit_floor(count_); step > 0; step >>= 1) {
    const std::size_t next = position + step;
    if (next > count_) continue;
    const double extent = sumTree_[next] + static_cast<double>(static_cast<long long>(step) - countTree_[next]) * estimate;
    if (before + extent <= offset) {
      position = next;
      before += extent;
    }
  }
  return std::min(position, count_ - 1);
}

double virtualListMaxScrollOffset(const VirtualListExtents& extents, double viewportHeight) {
  return std::max(0.0, extents.totalExtent() - std::max(0.0, viewportHeight));
}

double virtualListWheelStep(double viewportExtent) { return std::pow(std::max(1.0, viewportExtent), 2.0 / 3.0); }

namespace {

// One pass from the row at offset down to the viewport's bottom. The anchor
// is the first row that shows; anchorTop its top relative to the viewport.
struct Pass {
  std::optional<std::size_t> anchor;
  double anchorTop = 0;
  std::vector<std::size_t> shown;
};

Pass layOutFrom(VirtualListExtents& extents, double offset, double viewportHeight,
                const std::function<double(std::size_t)>& layOutRow) {
  Pass pass;
  const std::optional<std::size_t> first = extents.indexAt(offset);
  if (!first) return pass;
  double top = extents.offsetOf(*first) - offset;
  for (std::size_t i = *first; i < extents.rowCount() && top < viewportHeight; ++i) {
    const double height = std::max(0.0, layOutRow(i));
    extents.setHeight(i, height);
    if (top + height > 0) {
      if (!pass.anchor) {
        pass.anchor = i;
        pass.anchorTop = top;
      }
      pass.shown.push_back(i);
    }
    top += height;
  }
  return pass;
}

}  // namespace

VirtualListLayout layOutVirtualList(VirtualListExtents& extents, double scrollOffset, double viewportHeight,
                                    const std::function<double(std::size_t)>& layOutRow) {
  VirtualListLayout layout;
  const std::size_t count = extents.rowCount();
  if (count == 0 || viewportHeight <= 0) return layout;
  // Each row is laid out once a call, however many passes see it.
  std::unordered_map<std::size_t, double> laidOut;
  const std::function<double(std::size_t)> once = [&](std::size_t index) {
    auto [it, added] = laidOut.try_emplace(index, 0.0);
    if (added) it->second = std::max(0.0, layOutRow(index));
    return it->second;
  };
  // The records are made from the extents as the last pass left them, never
  // from a second look-up of the offset, so they stay exactly contiguous.
  auto rowsFrom = [&](const std::vector<std::size_t>& indexes, double offset) {
    layout.scrollOffset = offset;
    for (std::size_t index : indexes) {
      const VirtualListRow row{index, extents.offsetOf(index), extents.heightOf(index)};
      if (row.offset + row.height > offset && row.offset < offset + viewportHeight) layout.rows.push_back(row);
    }
    return layout;
  };

  // The content ends inside the viewport: measure up from the last row until
  // the viewport is full (and one row more), and put the end at its bottom.
  auto fromTheEnd = [&] {
    std::vector<std::size_t> tail;
    double filled = 0;
    for (std::size_t i = count; i > 0;) {
      --i;
      const bool full = filled >= viewportHeight;
      extents.setHeight(i, once(i));
      filled += extents.heightOf(i);
      tail.insert(tail.begin(), i);
      if (full) break;
    }
    return rowsFrom(tail, virtualListMaxScrollOffset(extents, viewportHeight));
  };

  // Asked for the end (or beyond): the end, whatever the estimates said.
  const double end = virtualListMaxScrollOffset(extents, viewportHeight);
  if (scrollOffset >= end && end > 0) return fromTheEnd();
  const Pass pass = layOutFrom(extents, std::max(0.0, scrollOffset), viewportHeight, once);
  if (!pass.anchor) return layout;
  const double anchored = extents.offsetOf(*pass.anchor) - pass.anchorTop;
  if (anchored < 0) {
    // Rows above the viewport were shorter than estimated: start at the top.
    return rowsFrom(layOutFrom(extents, 0, viewportHeight, once).shown, 0);
  }
  if (anchored > virtualListMaxScrollOffset(extents, viewportHeight)) return fromTheEnd();
  return rowsFrom(pass.shown, anchored);
}

}  // namespace lumenar
