#pragma once

// Pieces that the copy and typographic profile pages and editors share: the
// captions and headings of their forms, a wrapping row of controls, the
// delete confirmation and the snack bar that reports a refused change.

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>

#include <optional>
#include <string>

#include "core/base/completion.h"
#include "core/theme/model/app_type_scale.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

Gtk::Label* profileStyledLabel(const std::string& text, TextStyleRole role);
// A muted caption over a control, as an outlined field's label; the box is
// `width` wide (none: as wide as the control).
Gtk::Box* profileCaptioned(const std::string& caption, Gtk::Widget& control, std::optional<int> width = std::nullopt);
// A row that wraps its children onto more lines when short of width.
Gtk::FlowBox* profileWrappingRow(int columnSpacing, int rowSpacing);
void addToProfileRow(Gtk::FlowBox& row, Gtk::Widget& child);

struct ProfileDeleteTexts {
  std::string title;
  std::string body;
  std::string cancel;
  std::string confirm;
};
// The confirmation above the settings dialog: true for Delete; false for
// Cancel; none when dismissed (Escape, a click outside).
Completion<std::optional<bool>> confirmProfileDelete(Gtk::Widget& inside, const ProfileDeleteTexts& texts);

// A short message at the bottom of a page that goes after a few seconds.
class ProfileSnackBar : public Gtk::EventBox {
 public:
  ProfileSnackBar();
  void showMessage(const std::string& text);
  std::string text() const { return label_.get_text(); }

 private:
  Gtk::Label label_;
  Lifetime::Slot hide_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
