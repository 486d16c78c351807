/*
 * Drives the capture of the colour wash by hand, with fakes for the end of a frame and for the
 * picture source. A build reports what to draw and may queue a capture for the end of the frame;
 * the source later delivers a picture or a failure, and an accepted picture triggers a redraw.
 * While frozen, a held picture is drawn instead of the live wash. The tests therefore step through
 * build, endFrame and finish and check what is kept or released.
 */
#include "core/widgets/model/colour_wash_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace lumenar {
namespace {

using Draw = CategoricalWashCapture::Draw;

// Frames end when the test says so.
class FakeFrames : public WashFrameScheduler {
 public:
  void afterFrame(std::function<void()> fn) override { pending_.push_back(std::move(fn)); }
  std::size_t waiting() const { return pending_.size(); }
  void endFrame() {
    // The list is taken out before it runs, so a callback that asks for another frame waits for
    // the next endFrame and does not change the list being walked.
    auto run = std::move(pending_);
    pending_.clear();
    for (auto& fn : run) fn();
  }

 private:
  std::vector<std::function<void()>> pending_;
};

// Pictures are numbered in the order their captures start and finished by
// the test, in any order; each one counts as live until its last copy is
// dropped.
class FakePictures : public WashPictureSource {
 public:
  Size size{800, 600};
  void capture(std::function<void(std::optional<WashPicture>)> done) override {
    pending_.push_back({++started_, std::move(done)});
  }
  std::size_t running() const { return pending_.size(); }
  // Finishes the i-th capture still running, with a picture or a failure.
  void finish(std::size_t i = 0, bool fail = false) {
    // The entry leaves the list before its callback runs, so a callback may start a new capture.
    // Later entries move down by one, which matters for the index given to the next finish.
    auto [number, done] = std::move(pending_[i]);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    if (fail) {
      done(std::nullopt);
      return;
    }
    auto image = std::make_shared<int>(number);
    // A weak reference records the picture without keeping it alive, so live() shows what is still
    // held elsewhere.
    images_.push_back(image);
    done(WashPicture{image, size});
  }
  int live() const {
    int n = 0;
    for (const auto& image : images_) n += image.expired() ? 0 : 1;
    return n;
  }

 private:
  std::vector<std::pair<int, std::function<void(std::optional<WashPicture>)>>> pending_;
  std::vector<std::weak_ptr<int>> images_;
  int started_ = 0;
};

struct WashFixture : ::testing::Test {
  FakeFrames frames;
  FakePictures pictures;
  int redraws = 0;
  // Declared after the fakes and the counter it is given, because members are built in order of
  // declaration and torn down in reverse.
  CategoricalWashCapture capture{frames, pictures, [this] { ++redraws; }};
  WashLook light{Brightness::light, Color{0xFFFFFFFF}, 0.85};
  WashLook dark{Brightness::dark, Color{0xFF101010}, 0.85};
  Size area{800, 600};

  // A build, the frame's end and the picture: the wash at rest.
  void settle(const WashLook& look) {
    EXPECT_EQ(capture.build(false, look, area), Draw::live);
    frames.endFrame();
    ASSERT_EQ(pictures.running(), 1u);
    pictures.size = area;
    pictures.finish();
  }
  // Needs a picture to be present. The number tells in which order its capture started, counted
  // from 1.
  int pictureId() const { return *static_cast<const int*>(capture.picture()->image.get()); }
};

TEST_F(WashFixture, CapturesOnceAfterTheFirstFrameAndThenRests) {
  EXPECT_EQ(capture.build(false, light, area), Draw::live);
  EXPECT_EQ(capture.build(false, light, area), Draw::live);
  EXPECT_EQ(frames.waiting(), 1u) << "one capture waits at a time";
  frames.endFrame();
  pictures.finish();
  ASSERT_TRUE(capture.picture());
  EXPECT_FALSE(capture.dirty());
  EXPECT_EQ(redraws, 1);
  // The finished picture is held in reserve: an unfrozen build still draws live.
  EXPECT_EQ(capture.build(false, light, area), Draw::live);
  EXPECT_EQ(frames.waiting(), 0u) << "nothing changed: no capture";
}

TEST_F(WashFixture, AnUnusableAreaDrawsAndCapturesNothing) {
  const double inf = std::numeric_limits<double>::infinity();
  for (Size size : {Size{0, 600}, Size{800, 0}, Size{-5, 10}, Size{inf, 600}, Size{std::nan(""), 600}}) {
    EXPECT_EQ(capture.build(false, light, size), Draw::nothing);
  }
  EXPECT_EQ(frames.waiting(), 0u);
}

TEST_F(WashFixture, ANewThemeOrVeilTakesANewPictureAfterTheNextFrame) {
  settle(light);
  capture.build(false, dark, area);
  EXPECT_TRUE(capture.dirty());
  frames.endFrame();
  pictures.finish();
  EXPECT_EQ(pictureId(), 2);
  EXPECT_EQ(pictures.live(), 1) << "the previous picture was released";

  WashLook noVeil = dark;
  // The veil is part of the look: changing it from 0.85 to 0 makes the picture out of date though
  // the theme stays dark.
  noVeil.veil = 0.0;
  capture.build(false, noVeil, area);
  EXPECT_TRUE(capture.dirty());
  frames.endFrame();
  EXPECT_EQ(pictures.running(), 1u);
}

TEST_F(WashFixture, AResizeShowsTheStretchedPictureThenCapturesTheNewSize) {
  settle(light);
  const Size larger{1000, 700};
  EXPECT_EQ(capture.build(true, light, larger), Draw::picture);
  EXPECT_EQ(frames.waiting(), 0u) << "nothing is captured while frozen";
  // The freeze ends: the live wash at the new size, and a new picture.
  EXPECT_EQ(capture.build(false, light, larger), Draw::live);
  frames.endFrame();
  pictures.size = larger;
  pictures.finish();
  EXPECT_EQ(capture.picture()->size, larger);
}

TEST_F(WashFixture, AResizeBeforeAnyPictureDrawsTheLiveWash) {
  EXPECT_EQ(capture.build(true, light, area), Draw::live);
  EXPECT_EQ(frames.waiting(), 0u);
}

TEST_F(WashFixture, AFrameThatEndsFrozenOrUnshownCapturesNothing) {
  capture.build(false, light, area);
  capture.setFrozen(true);
  // Frozen and shown still count when the frame ends, so a capture asked for earlier can be called
  // off.
  frames.endFrame();
  EXPECT_EQ(pictures.running(), 0u);
  capture.setFrozen(false);
  capture.build(false, light, area);
  capture.setShown(false);
  frames.endFrame();
  EXPECT_EQ(pictures.running(), 0u);
}

TEST_F(WashFixture, OnlyTheLaterOfTwoCapturesIsKept) {
  settle(light);
  capture.build(false, dark, area);
  frames.endFrame();
  capture.build(false, light, area);
  frames.endFrame();
  ASSERT_EQ(pictures.running(), 2u);
  // Index 1 is capture 3, the light look asked for last; index 0 is capture 2. When 2 arrives it
  // is dropped without a redraw, so the two redraws come from settle and capture 3.
  pictures.finish(1);  // the later one first
  pictures.finish(0);  // the earlier one, late
  EXPECT_EQ(pictureId(), 3);
  EXPECT_EQ(pictures.live(), 1);
  EXPECT_EQ(redraws, 2);
}

TEST_F(WashFixture, AFailedCaptureKeepsTheOldPicture) {
  settle(light);
  capture.build(false, dark, area);
  frames.endFrame();
  pictures.finish(0, /*fail=*/true);
  EXPECT_EQ(pictureId(), 1);
  // The picture kept is still the light one while dark was asked for, so it stays marked as out of
  // date.
  EXPECT_TRUE(capture.dirty());
}

TEST_F(WashFixture, DisposingReleasesThePictureAndWhatIsStillRunning) {
  settle(light);
  capture.build(false, dark, area);
  frames.endFrame();
  capture.dispose();
  EXPECT_EQ(pictures.live(), 0);
  // The callback still runs after dispose, and the picture it brings must be let go at once.
  pictures.finish();
  EXPECT_EQ(pictures.live(), 0);
  EXPECT_FALSE(capture.picture());
}

TEST(WashGlowsTest, PlacesTheGlowsByAlignment) {
  const Size size{1000, 400};
  const auto glows = washGlows(Brightness::light);
  ASSERT_EQ(glows.size(), 3u);
  EXPECT_EQ(glows[0].color, newTabBackgroundWash(NewTabPaletteRole::search, Brightness::light));
  EXPECT_EQ(glows[1].color, newTabBackgroundWash(NewTabPaletteRole::mintBackground, Brightness::light));
  EXPECT_EQ(glows[2].color, newTabBackgroundWash(NewTabPaletteRole::tracker, Brightness::light));
  // The centres are shares of the area: 80 is 8 percent of 1000, 32 is 8 percent of 400, and 440
  // is 110 percent, so the third glow is centred below the bottom edge.
  const Point expected[] = {{80, 0}, {920, 32}, {500, 440}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(washGlowCentre(glows[i], size).x, expected[i].x, 1e-9) << i;
    EXPECT_NEAR(washGlowCentre(glows[i], size).y, expected[i].y, 1e-9) << i;
  }
  EXPECT_DOUBLE_EQ(washGlowRadius(size), 300);
}

}  // namespace
}  // namespace lumenar
