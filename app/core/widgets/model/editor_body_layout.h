#pragma once

// The body of an editor page: the form and a live preview sharing the
// dialog's space, side by side from 640 pixels of width, else the form above
// and a preview of at most 160 pixels below, with a 1-pixel divider between.
//
//   const double formWidth = editorFormWidth(width);
//   const double formHeight = measureForm(formWidth);    // its natural height
//   EditorBodyLayout body = editorBodyLayout(width, editorAvailableBodyHeight(scope.maxHeight, hasError), formHeight);

#include "core/base/geometry.h"
#include "core/widgets/model/box_constraints.h"

namespace lumenar {

inline constexpr double kEditorWideBodyWidth = 640.0;
// Taken from the dialog body's height for the editor's header and for the
// error strip when one is shown.
inline constexpr double kEditorHeaderReserve = 72.0;
inline constexpr double kEditorErrorStripReserve = 48.0;
// Space around the form inside its scroll area: left, top, right, bottom.
inline constexpr double kEditorFormPaddingLeft = 20.0;
inline constexpr double kEditorFormPaddingTop = 8.0;
inline constexpr double kEditorFormPaddingRight = 16.0;
inline constexpr double kEditorFormPaddingBottom = 12.0;

// The height the body may take under a dialog body at most maxHeight high
// (kUnbounded for none): what is left after the header and the error strip,
// never below 0.
double editorAvailableBodyHeight(double maxHeight, bool hasErrorText);

// Wide from 640 on.
bool editorBodyIsWide(double width);

// The width the form is laid out in: three fifths of what is left beside the
// divider when wide, the whole width when narrow.
double editorFormWidth(double width);

struct EditorBodyLayout {
  bool wide = false;
  // The body's own size.
  double width = 0.0;
  double height = 0.0;
  // Each child's place in the body; a divider that is not used is 0 × 0 at
  // the origin.
  Rect form;
  Rect verticalDivider;
  Rect horizontalDivider;
  Rect preview;

  bool operator==(const EditorBodyLayout&) const = default;
};

// The body at width (negative counts as 0) and at most availableHeight high
// (kUnbounded for no limit), for a form whose natural height at
// editorFormWidth(width) is formHeight: at least 384 high when there is
// room, so that a short form still leaves the preview space.
EditorBodyLayout editorBodyLayout(double width, double availableHeight, double formHeight);

}  // namespace lumenar
