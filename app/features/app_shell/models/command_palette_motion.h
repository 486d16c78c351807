#pragma once

// How the command palette comes and goes, and how its list follows the
// highlight. The palette fades in along an ease-out-cubic curve while its
// card slides down into place from 3 % of the window's height above; it
// leaves the same way back along an ease-in-cubic curve, 200 ms each way. A
// turn half way (the palette closed while it comes, or opened again while it
// goes) starts from what is on screen, so nothing jumps.
//
//   PaletteTransition run = PaletteTransition::entering(0);
//   const PaletteLook look = paletteLook(run.shownAfter(elapsedMs), windowHeight);
//   run = PaletteTransition::leaving(run.shownAfter(elapsedMs));   // closed midway

namespace lumenar {

inline constexpr double kPaletteTransitionMs = 200;
inline constexpr double kPaletteSlideShare = 0.03;
// The scroll that brings the highlighted row to the middle of the list.
inline constexpr double kPaletteRevealScrollMs = 120;

struct PaletteLook {
  double opacity = 1;
  // Added to the card's place: 0 at rest, negative (higher up) on the way.
  double cardOffset = 0;

  bool operator==(const PaletteLook&) const = default;
};

// The look when the palette is shown to `shown`: 0 gone, 1 in place.
PaletteLook paletteLook(double shown, double windowHeight);

// One run of the entrance or the exit, from where the palette stands.
class PaletteTransition {
 public:
  static PaletteTransition entering(double fromShown);
  static PaletteTransition leaving(double fromShown);

  bool isEntering() const { return entering_; }
  // The time the run takes: the whole 200 ms from an end, less from midway.
  double durationMs() const;
  // How far the palette is shown `elapsedMs` into the run.
  double shownAfter(double elapsedMs) const;

 private:
  PaletteTransition(bool entering, double startShare) : entering_(entering), startShare_(startShare) {}

  bool entering_;
  // The share of a whole run's time at which this one starts (counted from
  // gone for the entrance, from in place for the exit).
  double startShare_;
};

// The list's offset that puts a row in the middle of its viewport, kept
// within what the list can scroll (lower to upper − page).
double paletteRevealOffset(double rowTop, double rowHeight, double pageSize, double lower, double upper);

}  // namespace lumenar
