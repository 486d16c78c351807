// The product logo's picture: the first one of a look (the drawing read,
// tinted, parsed and drawn) against a repaint, which takes the kept picture.
// Sizes are the app menu's and the About box's.

#include <benchmark/benchmark.h>

#include <string>

#include "core/widgets/app_logo.h"

namespace lumenar {
namespace {

const std::string kLogo = std::string(LUMENAR_SOURCE_DIR) + "/" + kAppLogoAsset;

void BM_FirstPicture(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  for (auto _ : state) {
    AppLogoArt art(kLogo);
    benchmark::DoNotOptimize(art.picture(Color(0xFF3E3B96), size, 1));
  }
}
BENCHMARK(BM_FirstPicture)->Arg(28)->Arg(72)->Unit(benchmark::kMicrosecond);

void BM_Repaint(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  AppLogoArt art(kLogo);
  art.picture(Color(0xFF3E3B96), size, 1);
  for (auto _ : state) benchmark::DoNotOptimize(art.picture(Color(0xFF3E3B96), size, 1));
}
BENCHMARK(BM_Repaint)->Arg(28)->Arg(72)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumenar

BENCHMARK_MAIN();
