/*
 * Computes the glows' geometry and decides at each build whether to draw live or show the kept
 * picture. An outdated picture leads from build to a scheduled callback, then to a capture, whose
 * result is stored and triggers a redraw. Callbacks are tied to the object's lifetime, and a
 * generation number tells the newest capture from older ones.
 */
#include "core/widgets/model/colour_wash_capture.h"

#include <algorithm>
#include <cmath>

namespace lumenar {

bool washSizeUsable(const Size& size) {
  return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0;
}

std::vector<WashGlow> washGlows(Brightness brightness) {
  return {
      {newTabBackgroundWash(NewTabPaletteRole::search, brightness), -0.84, -1.0},
      {newTabBackgroundWash(NewTabPaletteRole::mintBackground, brightness), 0.84, -0.84},
      {newTabBackgroundWash(NewTabPaletteRole::tracker, brightness), 0.0, 1.2},
  };
}

Point washGlowCentre(const WashGlow& glow, const Size& size) {
  // Maps -1..1 onto 0..1 of the side: -0.84 lands at 8% of the width, and 1.2 at 110% of the
  // height, just below the area.
  return {(glow.alignX + 1.0) / 2.0 * size.width, (glow.alignY + 1.0) / 2.0 * size.height};
}

double washGlowRadius(const Size& size) { return kWashGlowRadius * std::min(size.width, size.height); }

CategoricalWashCapture::CategoricalWashCapture(WashFrameScheduler& frames, WashPictureSource& pictures,
                                               std::function<void()> redraw)
    : frames_(frames), pictures_(pictures), redraw_(std::move(redraw)) {}

CategoricalWashCapture::~CategoricalWashCapture() { dispose(); }

CategoricalWashCapture::Draw CategoricalWashCapture::build(bool frozen, const WashLook& look, const Size& area) {
  frozen_ = frozen;
  if (seen_ != look) {
    // A new veil counts like a new theme: the picture no longer shows it.
    seen_ = look;
    dirty_ = true;
  }
  if (!washSizeUsable(area)) return Draw::nothing;
  // While frozen, even a picture of another size or look is used; with none kept, the wash is
  // drawn live and no capture is scheduled.
  if (frozen && picture_) return Draw::picture;
  if (!frozen && (dirty_ || !picture_ || picture_->size != area)) schedule(area);
  return Draw::live;
}

void CategoricalWashCapture::dispose() {
  // Makes the number held by a running capture stale, so finish() drops its picture.
  ++generation_;
  picture_.reset();
  shown_ = false;
}

void CategoricalWashCapture::schedule(const Size& area) {
  if (scheduled_) return;
  scheduled_ = true;
  frames_.afterFrame(lifetime_.guarded([this, area] { afterFrame(area); }));
}

void CategoricalWashCapture::afterFrame(const Size& scheduledFor) {
  scheduled_ = false;
  // Checked again because the wash may have been hidden or frozen since the build that scheduled
  // this.
  if (!shown_ || frozen_) return;
  if (dirty_ || !picture_ || picture_->size != scheduledFor) capture();
}

void CategoricalWashCapture::capture() {
  const std::uint64_t generation = ++generation_;
  pictures_.capture(lifetime_.guarded(
      [this, generation](std::optional<WashPicture> picture) { finish(generation, std::move(picture)); }));
}

void CategoricalWashCapture::finish(std::uint64_t generation, std::optional<WashPicture> picture) {
  // A failed picture leaves the old one; a late one is released by going
  // out of scope here.
  if (!picture || !shown_ || generation != generation_) return;
  picture_ = std::move(picture);
  // Cleared only once a picture is kept, so after a failed capture the next unfrozen build
  // schedules another.
  dirty_ = false;
  if (redraw_) redraw_();
}

}  // namespace lumenar
