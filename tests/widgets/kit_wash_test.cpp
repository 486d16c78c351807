// The colour wash on screen: its glows drawn where they belong, a picture
// taken after the first frame and after a theme change, the stretched
// picture during a resize and the live wash again after it.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "core/widgets/colour_wash.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

using Draw = CategoricalWashCapture::Draw;

class WashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_GTK();
    // Made only once GTK is up: a stylesheet made before it installs nothing.
    theme_ = std::make_unique<AppThemeStylesheet>();
    theme_->apply(AppTheme::themeData(ThemeSpec{}, Brightness::light));
  }
  // One wash filling a window of the given size, inside a freeze.
  CategoricalWashBackground& show(double veil, int width = 600, int height = 400) {
    wash_ = Gtk::make_managed<CategoricalWashBackground>(veil);
    freeze_ = Gtk::make_managed<CategoricalWashFreeze>(*wash_);
    window_ = std::make_unique<testing::TestWindow>(*freeze_, width, height);
    window_->show();
    return *wash_;
  }
  bool pictured(const Size& size) {
    return testing::pumpUntil([&] {
      window_->nextFrame();
      return wash_->capture().picture() && wash_->capture().picture()->size == size && !wash_->capture().dirty();
    });
  }

  std::unique_ptr<AppThemeStylesheet> theme_;
  CategoricalWashBackground* wash_ = nullptr;
  CategoricalWashFreeze* freeze_ = nullptr;
  std::unique_ptr<testing::TestWindow> window_;
};

TEST_F(WashTest, DrawsTheGlowsOverTheSurface) {
  CategoricalWashBackground& wash = show(0.0);
  const Color glow = newTabBackgroundWash(NewTabPaletteRole::search, Brightness::light);
  // The search glow's centre, at alignment (-0.84, -1): full strength.
  const testing::Rgb centre = testing::pixelOf(wash, 48, 0);
  EXPECT_TRUE(testing::near(centre, {glow.red(), glow.green(), glow.blue()}, 4)) << testing::describe(centre);
  // Far from every glow the surface shows.
  const testing::Rgb middle = testing::pixelOf(wash, 300, 200);
  EXPECT_FALSE(testing::near(middle, {glow.red(), glow.green(), glow.blue()}, 4));
}

TEST_F(WashTest, AVeilFadesTheGlowsTowardsTheSurface) {
  CategoricalWashBackground& wash = show(0.85);
  const Color glow = newTabBackgroundWash(NewTabPaletteRole::search, Brightness::light);
  const Color surface = AppTheme::themeData(ThemeSpec{}, Brightness::light).colorScheme.surface;
  const testing::Rgb centre = testing::pixelOf(wash, 48, 0);
  auto veiled = [](int g, int s) { return static_cast<int>(g * 0.15 + s * 0.85 + 0.5); };
  const testing::Rgb expected{veiled(glow.red(), surface.red()), veiled(glow.green(), surface.green()),
                              veiled(glow.blue(), surface.blue())};
  EXPECT_TRUE(testing::near(centre, expected, 4)) << testing::describe(centre) << " against " << testing::describe(expected);
}

// The live wash is drawn from a small image of itself: scaled up, it must
// look like the wash drawn at full size, corners and edges included.
TEST_F(WashTest, TheLiveWashLooksLikeTheFullDrawingToItsEdges) {
  constexpr int kWidth = 601;
  constexpr int kHeight = 397;
  CategoricalWashBackground& wash = show(0.0, kWidth, kHeight);
  const Color surface = AppTheme::themeData(ThemeSpec{}, Brightness::light).colorScheme.surface;
  auto reference = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, kWidth, kHeight);
  drawCategoricalWash(Cairo::Context::create(reference), WashLook{Brightness::light, surface, 0.0},
                      Size{kWidth, kHeight});
  reference->flush();
  for (const int x : {0, 1, 48, 150, 300, 451, kWidth - 2, kWidth - 1}) {
    for (const int y : {0, 1, 100, 198, 300, kHeight - 2, kHeight - 1}) {
      const auto pixel = reinterpret_cast<const std::uint32_t*>(reference->get_data() + y * reference->get_stride())[x];
      const testing::Rgb expected{static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                                  static_cast<int>(pixel & 0xFF)};
      const testing::Rgb drawn = testing::pixelOf(wash, x, y);
      EXPECT_TRUE(testing::near(drawn, expected, 2))
          << "at " << x << "," << y << ": " << testing::describe(drawn) << " against " << testing::describe(expected);
    }
  }
}

TEST_F(WashTest, TakesAPictureAfterTheFirstFrameAndAfterATheme) {
  show(0.85);
  ASSERT_TRUE(pictured({600, 400}));
  const void* first = wash_->capture().picture()->image.get();
  theme_->apply(AppTheme::themeData(ThemeSpec{}, Brightness::dark));
  ASSERT_TRUE(testing::pumpUntil([&] {
    window_->nextFrame();
    return wash_->capture().picture() && wash_->capture().picture()->image.get() != first &&
           !wash_->capture().dirty();
  }));
  EXPECT_EQ(wash_->lastDraw(), Draw::live);
}

// The picture is the small image the live wash is drawn from: frozen at
// the size it was taken at, the wash looks exactly as it did live.
TEST_F(WashTest, TheFrozenPictureLooksLikeTheLiveWash) {
  show(0.0, 601, 397);
  ASSERT_TRUE(pictured({601, 397}));
  const std::pair<int, int> points[] = {{0, 0}, {48, 0}, {300, 198}, {451, 300}, {600, 396}};
  std::vector<testing::Rgb> live;
  for (const auto& [x, y] : points) live.push_back(testing::pixelOf(*wash_, x, y));
  EXPECT_EQ(wash_->lastDraw(), Draw::live);
  freeze_->setFrozen(true);
  window_->nextFrame();
  for (std::size_t i = 0; i < live.size(); ++i) {
    const testing::Rgb frozen = testing::pixelOf(*wash_, points[i].first, points[i].second);
    EXPECT_TRUE(testing::near(frozen, live[i], 1))
        << "at " << points[i].first << "," << points[i].second << ": " << testing::describe(frozen) << " against "
        << testing::describe(live[i]);
  }
  EXPECT_EQ(wash_->lastDraw(), Draw::picture);
}

TEST_F(WashTest, AResizeShowsTheStretchedPictureAndThenTheLiveWash) {
  show(0.85);
  ASSERT_TRUE(pictured({600, 400}));
  freeze_->setFrozen(true);
  window_->window().resize(700, 450);
  ASSERT_TRUE(testing::pumpUntil([&] {
    window_->nextFrame();
    return wash_->get_allocated_width() == 700;
  }));
  window_->nextFrame();
  EXPECT_EQ(wash_->lastDraw(), Draw::picture);
  EXPECT_EQ(wash_->capture().picture()->size, (Size{600, 400})) << "no capture while frozen";

  freeze_->setFrozen(false);
  ASSERT_TRUE(pictured({700, 450}));
  EXPECT_EQ(wash_->lastDraw(), Draw::live);
}

}  // namespace
}  // namespace lumenar
