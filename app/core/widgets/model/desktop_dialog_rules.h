#pragma once

// The frame and the sizes of the application's dialogs, as numbers: every
// dialog keeps 24 pixels from the window's edges inside a rounded outline; a
// compact dialog is centred and at most 480 wide; a management dialog hangs
// from the top centre, at most 900 wide, and grows downward with its page.

#include "core/base/geometry.h"
#include "core/theme/model/color.h"
#include "core/theme/model/color_scheme.h"
#include "core/widgets/model/box_constraints.h"

namespace lumenar {

inline constexpr double kDesktopDialogCornerRadius = 28.0;
inline constexpr double kDesktopDialogBorderWidth = 1.0;
inline constexpr double kDesktopDialogBorderOpacity = 0.35;
inline constexpr double kDesktopDialogEdgeMargin = 24.0;
inline constexpr double kCompactDialogMaxWidth = 480.0;
inline constexpr double kManagementDialogMaxWidth = 900.0;
// The barrier under a dialog: the scheme's scrim at this opacity.
inline constexpr double kDialogBarrierOpacity = 0.54;

// A dialog's outline: a rounded rectangle with a thin border.
struct DesktopDialogShape {
  double cornerRadius = kDesktopDialogCornerRadius;
  double borderWidth = kDesktopDialogBorderWidth;
  Color borderColor;

  bool operator==(const DesktopDialogShape&) const = default;
};

// Radius 28, a 1-pixel border in the outline-variant colour at alpha 0.35.
DesktopDialogShape desktopDialogShape(const ColorScheme& scheme);

// The body of a management dialog in a window of width × height: at most
// width − 48 (0 to 900) wide and height − 48 (not below 0) high.
BoxConstraints managementConstraints(double windowWidth, double windowHeight);

// Where a compact dialog stands: its content's natural size, at most maxWidth
// (480 unless the dialog asks for more) wide and never nearer than 24 pixels
// to an edge, centred in the window.
Rect compactDialogRect(double windowWidth, double windowHeight, double naturalWidth, double naturalHeight,
                       double maxWidth = kCompactDialogMaxWidth);

// Where a management dialog stands: exactly as wide as its body may be,
// centred, its top 24 pixels below the window's, as high as its page up to
// the body's limit.
Rect managementDialogRect(double windowWidth, double windowHeight, double naturalHeight);

}  // namespace lumenar
