// The virtual list's geometry over long result lists: a layout of the rows
// in view after a jump, a scroll step, and the look-up of the row at an
// offset, for lists of 50,000 and 1,000,000 rows. Rows cost nothing to lay
// out here, so what is measured is the list's own bookkeeping.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <optional>

#include "core/widgets/model/virtual_list_extents.h"

namespace lumenar {
namespace {

double rowHeight(std::size_t index) { return 24.0 + 8.0 * static_cast<double>(index % 5); }

void BM_JumpAndLayOut(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  VirtualListExtents extents(32);
  extents.reset(rows);
  double offset = 0;
  const double step = 32.0 * static_cast<double>(rows) / 97.0;
  for (auto _ : state) {
    offset += step;
    if (offset > extents.totalExtent()) offset = 0;
    VirtualListLayout layout = layOutVirtualList(extents, offset, 800, rowHeight);
    benchmark::DoNotOptimize(layout);
  }
}
BENCHMARK(BM_JumpAndLayOut)->Arg(50000)->Arg(1000000);

void BM_ScrollStep(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  VirtualListExtents extents(32);
  extents.reset(rows);
  double offset = 0;
  for (auto _ : state) {
    offset += 20;
    if (offset > extents.totalExtent()) offset = 0;
    VirtualListLayout layout = layOutVirtualList(extents, offset, 800, rowHeight);
    benchmark::DoNotOptimize(layout);
  }
}
BENCHMARK(BM_ScrollStep)->Arg(50000)->Arg(1000000);

void BM_IndexAtOffset(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  VirtualListExtents extents(32);
  extents.reset(rows);
  for (std::size_t i = 0; i < rows; i += 3) extents.setHeight(i, rowHeight(i));
  double offset = 0;
  for (auto _ : state) {
    offset += 7919;
    if (offset > extents.totalExtent()) offset -= extents.totalExtent();
    std::optional<std::size_t> index = extents.indexAt(offset);
    benchmark::DoNotOptimize(index);
  }
}
BENCHMARK(BM_IndexAtOffset)->Arg(50000)->Arg(1000000);

}  // namespace
}  // namespace lumenar

BENCHMARK_MAIN();
