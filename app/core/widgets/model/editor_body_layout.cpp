/*
 * Divides an editor's body into form, divider and preview. The layout calls editorFormWidth
 * itself, so the form is placed at the width it was measured for.
 */
#include "core/widgets/model/editor_body_layout.h"

#include <algorithm>

namespace lumenar {

namespace {

constexpr double kDivider = 1.0;
constexpr double kFormSlack = 20.0;
constexpr double kMinFormShare = 360.0;
constexpr double kBodyFooter = 24.0;
constexpr double kNarrowPreviewMax = 160.0;
constexpr double kNarrowPreviewInset = 48.0;

}  // namespace

double editorAvailableBodyHeight(double maxHeight, bool hasErrorText) {
  // The negated comparison also treats NaN as no limit.
  if (!(maxHeight < kUnbounded)) return kUnbounded;
  const double reserved = kEditorHeaderReserve + (hasErrorText ? kEditorErrorStripReserve : 0.0);
  return std::max(maxHeight - reserved, 0.0);
}

bool editorBodyIsWide(double width) { return width >= kEditorWideBodyWidth; }

double editorFormWidth(double width) {
  width = std::max(width, 0.0);
  if (!editorBodyIsWide(width)) return width;
  // A width of 641 gives the form 384, which leaves 256 for the preview.
  return std::max((width - kDivider) * 3 / 5, 0.0);
}

EditorBodyLayout editorBodyLayout(double width, double availableHeight, double formHeight) {
  EditorBodyLayout body;
  body.width = std::max(width, 0.0);
  body.wide = editorBodyIsWide(body.width);
  // A form 500 high asks for 520 + 24 = 544; the available height is applied after the minimum, so
  // it wins.
  body.height =
      std::max(std::min(std::max(formHeight + kFormSlack, kMinFormShare) + kBodyFooter, availableHeight), 0.0);
  const double w = body.width;
  const double h = body.height;
  if (body.wide) {
    const double f = editorFormWidth(w);
    body.form = {0, 0, f, h};
    body.verticalDivider = {f, 0, kDivider, h};
    body.preview = {f + kDivider, 0, std::max(w - f - kDivider, 0.0), h};
  } else {
    // The preview is served before the form: a body 300 high gives it 160 and the form 139, one
    // 100 high gives 52 and 47.
    const double preview = std::clamp(h - kNarrowPreviewInset, 0.0, kNarrowPreviewMax);
    const double form = std::max(h - kDivider - preview, 0.0);
    body.form = {0, 0, w, form};
    body.horizontalDivider = {0, form, w, kDivider};
    body.preview = {0, form + kDivider, w, preview};
  }
  return body;
}

}  // namespace lumenar
