/*
 * Works out dialog rectangles and the dialog outline from the window's size and the colour scheme.
 * Both rectangles take the two edge margins off the window, limit the content to what remains and
 * centre it horizontally.
 */
#include "core/widgets/model/desktop_dialog_rules.h"

#include <algorithm>

namespace lumenar {

namespace {

constexpr double kEdges = 2 * kDesktopDialogEdgeMargin;

double centred(double outer, double inner) { return std::max(0.0, (outer - inner) / 2); }

}  // namespace

DesktopDialogShape desktopDialogShape(const ColorScheme& scheme) {
  return DesktopDialogShape{kDesktopDialogCornerRadius, kDesktopDialogBorderWidth,
                            scheme.outlineVariant.withOpacity(kDesktopDialogBorderOpacity)};
}

BoxConstraints managementConstraints(double windowWidth, double windowHeight) {
  BoxConstraints body;
  body.maxWidth = std::clamp(windowWidth - kEdges, 0.0, kManagementDialogMaxWidth);
  body.maxHeight = std::max(windowHeight - kEdges, 0.0);
  return body;
}

Rect compactDialogRect(double windowWidth, double windowHeight, double naturalWidth, double naturalHeight,
                       double maxWidth) {
  // The inner max keeps the upper bound at 0 or more, as std::clamp needs ordered bounds. In a
  // window 400 wide, a natural width of 600 becomes 480, then 352, at x 24.
  const double width = std::clamp(std::min(naturalWidth, maxWidth), 0.0,
                                  std::max(windowWidth - kEdges, 0.0));
  const double height = std::clamp(naturalHeight, 0.0, std::max(windowHeight - kEdges, 0.0));
  return Rect{centred(windowWidth, width), centred(windowHeight, height), width, height};
}

Rect managementDialogRect(double windowWidth, double windowHeight, double naturalHeight) {
  const BoxConstraints body = managementConstraints(windowWidth, windowHeight);
  const double height = std::clamp(naturalHeight, 0.0, body.maxHeight);
  // The natural width plays no part: a window 1000 wide gives 900 at x 50.
  return Rect{centred(windowWidth, body.maxWidth), kDesktopDialogEdgeMargin, body.maxWidth, height};
}

}  // namespace lumenar
