#pragma once

// Where the tour's coach marks stand, in the layer's coordinates: the card
// beside the spotlight, the card's tail from the card to the control, and
// the arrow of the new-tab step. The layer only draws what these say.

#include "core/base/geometry.h"
#include "core/theme/model/color.h"
#include "core/theme/model/color_scheme.h"

namespace lumenar {

// Where the card goes beside the spotlight in a window of width x height:
// below it, or above when a card taken as 160 high would not fit below,
// kept 16 pixels inside the window, 280 to 360 wide. The height is the
// card's own (0 here).
Rect tourCardPlacement(double windowWidth, double windowHeight, const Rect& spotlight, double gap);

// The card stands below the control when its top is at or below the
// spotlight's middle; the tail and the arrow then point up.
bool tourCardIsBelow(const Rect& card, const Rect& spotlight);

// The card's tail: a triangle whose tip touches the spotlight's edge that
// faces the card, whatever the gap, and whose base lies one pixel inside the
// card's facing edge, so that card and tail read as one shape. Its middle
// follows the control but stays 20 pixels inside the card's sides.
struct TourTail {
  Point tip;
  Point baseStart;
  Point baseEnd;

  bool operator==(const TourTail&) const = default;
};

TourTail tourBubbleTail(const Rect& card, const Rect& spotlight);

// The new-tab step's arrow, 22 x 22, between the card and the control: its
// box at progress t of its bounce (0 to 1), moved towards the control by up
// to 8 pixels, and whether it points up.
struct TourArrow {
  Rect box;
  bool pointsUp = true;

  bool operator==(const TourArrow&) const = default;
};

TourArrow tourNudgeArrow(const Rect& card, const Rect& spotlight, double t);

// The fill of the card and its tail. In the dark appearance the plain
// surface is as dark as the dimmed window around it, and the card would be
// lost in it: there the card takes the highest container tone, the tone of
// a surface raised above the dialogs it may lie on.
Color tourCardFill(const ColorScheme& scheme);

}  // namespace lumenar
