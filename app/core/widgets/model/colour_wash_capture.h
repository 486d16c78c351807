#pragma once

// The colour wash behind the workspace, the new-tab picker and the tracker
// list: the surface colour, three soft glows and an optional veil of the
// surface colour; and the rules by which the wash keeps a picture of itself
// to show, stretched, while the window is being resized, so that no glow is
// drawn again during a resize.
//
// The capture rules as a state machine, with the frame clock and the
// picture-taking behind two small interfaces:
//
//   CategoricalWashCapture capture(frames, pictures, [this] { queue_draw(); });
//   switch (capture.build(frozen, look, size)) { ... }   // at every draw
//
// A build that finds the picture out of date (the look changed, there is
// none, or it was taken at another size) asks for one capture after the
// current frame, at most one waiting at a time. Only the newest capture's
// picture is kept; an older one that finishes later is dropped. At most one
// picture is kept.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/base/geometry.h"
#include "core/base/lifetime.h"
#include "core/theme/model/color.h"
#include "core/theme/model/color_scheme.h"
#include "core/theme/model/theme_palette.h"

namespace lumenar {

inline constexpr double kWashGlowRadius = 0.75;  // of the area's shorter side

// Finite and above 0 both ways.
bool washSizeUsable(const Size& size);

struct WashLook {
  Brightness brightness = Brightness::light;
  Color surface{};
  double veil = 0.0;
  bool operator==(const WashLook&) const = default;
};

struct WashGlow {
  Color color;
  // Alignment: -1 the left or top edge, 1 the right or bottom edge.
  double alignX = 0;
  double alignY = 0;
};

// Back to front: the search, mint and tracker glows.
std::vector<WashGlow> washGlows(Brightness brightness);

Point washGlowCentre(const WashGlow& glow, const Size& size);
double washGlowRadius(const Size& size);

// A picture of the live wash; releasing the last copy of `image` frees it.
struct WashPicture {
  std::shared_ptr<const void> image;
  Size size;
};

class WashFrameScheduler {
 public:
  virtual ~WashFrameScheduler() = default;
  // Runs fn once, after the frame being drawn now.
  virtual void afterFrame(std::function<void()> fn) = 0;
};

class WashPictureSource {
 public:
  virtual ~WashPictureSource() = default;
  // Takes a picture of the live wash at one pixel per logical pixel, now or
  // later; nothing when the wash has no usable size or the picture failed.
  virtual void capture(std::function<void(std::optional<WashPicture>)> done) = 0;
};

class CategoricalWashCapture {
 public:
  enum class Draw { nothing, picture, live };

  // redraw is called when a new picture has been kept.
  CategoricalWashCapture(WashFrameScheduler& frames, WashPictureSource& pictures, std::function<void()> redraw);
  ~CategoricalWashCapture();
  CategoricalWashCapture(const CategoricalWashCapture&) = delete;
  CategoricalWashCapture& operator=(const CategoricalWashCapture&) = delete;

  // One build at the area's size: what to draw.
  Draw build(bool frozen, const WashLook& look, const Size& area);
  // Whether the wash is on screen; a capture that ends while it is not
  // keeps nothing.
  void setShown(bool shown) { shown_ = shown; }
  // The freeze as it changes between builds.
  void setFrozen(bool frozen) { frozen_ = frozen; }
  // Drops the picture; a capture still running keeps nothing.
  void dispose();

  const std::optional<WashPicture>& picture() const { return picture_; }
  bool dirty() const { return dirty_; }
  bool captureScheduled() const { return scheduled_; }

 private:
  void schedule(const Size& area);
  void afterFrame(const Size& scheduledFor);
  void capture();
  void finish(std::uint64_t generation, std::optional<WashPicture> picture);

  WashFrameScheduler& frames_;
  WashPictureSource& pictures_;
  std::function<void()> redraw_;
  std::optional<WashPicture> picture_;
  std::optional<WashLook> seen_;
  std::uint64_t generation_ = 0;
  bool scheduled_ = false;
  bool dirty_ = false;
  bool shown_ = true;
  bool frozen_ = false;
  Lifetime lifetime_;
};

}  // namespace lumenar
