// The product logo as it is painted: the shipped drawing in the tint it is
// given, one picture per tint, size and scale drawn once, and a plain tile in
// the tint when the drawing is missing or broken.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/manual_event_loop.h"
#include "core/ormax/file_bytes.h"
#include "core/paths/app_assets_folder_provider.h"
#include "core/state/container.h"
#include "core/theme/model/app_logo_tint.h"
#include "core/widgets/app_logo.h"
#include "support/temp_folder.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

using testing::Rgb;

const std::string kShippedLogo = std::string(LUMENAR_SOURCE_ASSETS_FOLDER) + "/" + kAppLogoAsset;

Rgb rgbOf(Color color) { return Rgb{color.red(), color.green(), color.blue()}; }

// The most frequent fully opaque colour of a picture, and the share of its
// pixels that are white.
struct PictureColours {
  // Stays at Rgb's default when no pixel is fully opaque.
  Rgb dominant;
  // A share of the whole picture: transparent pixels count in the divisor though they can never
  // count as white.
  double whiteShare = 0;
};

// Reads each pixel as one 32-bit word with alpha in the top byte, then red, green and blue, which
// is how Cairo lays out ARGB32. Surfaces of another format would be misread.
PictureColours coloursOfPicture(const Cairo::RefPtr<Cairo::ImageSurface>& surface) {
  std::map<std::uint32_t, int> counts;
  int white = 0;
  const int width = surface->get_width();
  const int height = surface->get_height();
  for (int y = 0; y < height; ++y) {
    // The stride is in bytes, so it is added to the byte pointer before the cast; a row may be
    // longer than its pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(surface->get_data() + y * surface->get_stride());
    for (int x = 0; x < width; ++x) {
      // Cairo stores colours multiplied by their alpha, so a half-transparent edge pixel holds a
      // darker colour than the one drawn. Counting only opaque pixels keeps such edges out of the
      // tally.
      if ((row[x] >> 24) != 0xFF) continue;
      ++counts[row[x] & 0xFFFFFF];
      if ((row[x] & 0xFFFFFF) == 0xFFFFFF) ++white;
    }
  }
  PictureColours colours;
  int best = 0;
  for (const auto& [rgb, count] : counts) {
    // On a tie the earlier entry stays, and the map runs upwards, so the lowest colour value wins.
    if (count <= best) continue;
    best = count;
    // For 0x0074D9 this gives red 0, green 116 and blue 217.
    colours.dominant = Rgb{int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)};
  }
  colours.whiteShare = double(white) / (width * height);
  return colours;
}

// Sizes are compared first, so the row loop can use one picture's width and height for both.
bool samePixels(const Cairo::RefPtr<Cairo::ImageSurface>& a, const Cairo::RefPtr<Cairo::ImageSurface>& b) {
  if (a->get_width() != b->get_width() || a->get_height() != b->get_height()) return false;
  for (int y = 0; y < a->get_height(); ++y) {
    const unsigned char* rowA = a->get_data() + y * a->get_stride();
    const unsigned char* rowB = b->get_data() + y * b->get_stride();
    // Four bytes a pixel, so a 28-pixel row compares 112 bytes; any padding up to the stride is
    // left out.
    if (!std::equal(rowA, rowA + 4 * a->get_width(), rowB)) return false;
  }
  return true;
}

TEST(AppLogoArtTest, APictureIsDrawnOncePerTintSizeAndScaleFromTheDrawingReadOnce) {
  TempFolder folder;
  // A copy, because the test deletes the drawing later.
  folder.write("logo.svg", readFileBytes(kShippedLogo));
  AppLogoArt art(folder.path("logo.svg"));
  const Color ink(0xFF3E3B96);
  const auto first = art.picture(ink, 28, 1);
  // cobj() is the underlying Cairo surface, so equal pointers mean the very same picture, not
  // merely equal pixels. Holding first keeps its address from being reused.
  EXPECT_EQ(art.picture(ink, 28, 1)->cobj(), first->cobj()) << "a repaint draws the same picture";
  const auto doubled = art.picture(ink, 28, 2);
  EXPECT_NE(doubled->cobj(), first->cobj());
  EXPECT_EQ(doubled->get_width(), 56) << "a scaled screen gets device pixels";

  // Once read, the drawing no longer needs its file: a new tint and size
  // still draw the logo, not the stand-in.
  std::remove(folder.path("logo.svg").c_str());
  // Neither this tint nor this size has been asked for yet, so no finished picture can answer the
  // call.
  const Color dawn(0xFFC2505C);
  const auto afterRemoval = art.picture(dawn, 72, 1);
  EXPECT_TRUE(samePixels(afterRemoval, AppLogoArt(kShippedLogo).picture(dawn, 72, 1)));
  EXPECT_FALSE(samePixels(afterRemoval, AppLogoArt(folder.path("logo.svg")).picture(dawn, 72, 1)));
}

TEST(AppLogoArtTest, AMissingOrBrokenDrawingGivesATileInTheTint) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::string file;
  };
  folder.write("empty.svg", "");
  folder.write("cut.svg", readFileBytes(kShippedLogo).substr(0, 300));
  folder.write("text.svg", "an open book");
  folder.write("picture.svg", readFileBytes(std::string(LUMENAR_SOURCE_ASSETS_FOLDER) +
                                            "/assets/graphics/lumenar_app_icon.png"));
  const std::vector<Case> cases = {
      {"no assets folder", ""},
      {"missing", folder.path("missing.svg")},
      {"empty", folder.path("empty.svg")},
      {"cut short", folder.path("cut.svg")},
      {"not XML", folder.path("text.svg")},
      {"a PNG", folder.path("picture.svg")},
  };
  const Color tint(0xFF0074D9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new art for each case, so no picture carries over from the one before.
    AppLogoArt art(c.file);
    const auto picture = art.picture(tint, 64, 1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->get_width(), 64);
    EXPECT_EQ(coloursOfPicture(picture).dominant, rgbOf(tint));
    EXPECT_EQ(art.picture(tint, 64, 1)->cobj(), picture->cobj()) << "the stand-in is kept too";
  }
}

class AppLogoTest : public ::testing::Test {
 protected:
  void SetUp() override { LUMENAR_REQUIRE_GTK(); }
  void TearDown() override {
    // The window goes first: the logo inside it was built on a reference to the container.
    shown_.reset();
    container_.reset();
  }

  // The window's widget tree owns the logo, so the returned reference is good only while shown_
  // lives.
  AppLogo& show(int size) {
    container_ = std::make_unique<Container>(
        loop_,
        std::vector<Override>{overrideWith(appAssetsFolderProvider, std::string(LUMENAR_SOURCE_ASSETS_FOLDER))});
    auto* logo = Gtk::make_managed<AppLogo>(*container_, size);
    // GTK's default alignment would stretch the logo across the width it is offered.
    logo->set_halign(Gtk::ALIGN_CENTER);
    shown_ = std::make_unique<testing::TestWindow>(*logo, 200, 200);
    shown_->show();
    return *logo;
  }

  ManualEventLoop loop_;
  std::unique_ptr<Container> container_;
  std::unique_ptr<testing::TestWindow> shown_;
};

// The tile takes the tint exactly, whatever its hue (a custom accent between
// the hues of the prepared icons included); the book and the light stay
// white.
TEST_F(AppLogoTest, TheLogoIsPaintedInTheTintItIsGiven) {
  AppLogo& logo = show(72);
  ASSERT_EQ(logo.get_allocated_width(), 72);
  ASSERT_EQ(logo.get_allocated_height(), 72);
  for (const Color tint : {kAppLogoInk, Color(0xFF3E3B96), Color(0xFF8E7616), Color(0xFFD81B7A)}) {
    SCOPED_TRACE(testing::describe(rgbOf(tint)));
    logo.setTint(tint);
    // The new tint reaches the pixels only when a frame is painted, so the colours are read after
    // one.
    shown_->nextFrame();
    const std::vector<std::pair<Rgb, int>> colours = testing::coloursOf(logo);
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.front().first, rgbOf(tint));
    int white = 0;
    for (const auto& [rgb, count] : colours) {
      if (rgb == Rgb{255, 255, 255}) white = count;
    }
    // 72 * 72 / 20 is 259, so at least 260 pixels must be white; with no white entry the count
    // stays 0 and this fails.
    EXPECT_GT(white, 72 * 72 / 20) << "the book and the light are drawn in white";
  }
}

}  // namespace
}  // namespace lumenar
