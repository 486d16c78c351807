#pragma once

// The copy profile editor's control of one glue text (what goes between or
// around the parts of a copy): a caption, a drop-down of presets and, for
// Custom…, a text field, both named by the caption. The owner gives it the
// edited profile's text on every change (setValue) and receives each new
// text through onChange.

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <functional>
#include <string>

#include "core/widgets/editor_page.h"
#include "core/widgets/widget_lifetime.h"
#include "features/copy_profiles/screens/copy_profiles_model.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// A caption of at most two lines at the bottom left of a box two lines
// high, so that controls side by side line up.
class CopyFieldLabel : public Gtk::Box {
 public:
  explicit CopyFieldLabel(const std::string& caption);

  Gtk::Label& label() { return label_; }

 private:
  Gtk::Label label_;
};

class CopyGlueField : public Gtk::Box {
 public:
  CopyGlueField(const AppLocalizations& l10n, const std::string& label, std::u16string value,
                std::function<void(std::u16string)> onChange);

  void setValue(std::u16string_view value);
  void setEnabled(bool enabled);
  const CopyGlueState& state() const { return state_; }
  Gtk::ComboBoxText& presets() { return presets_; }
  Gtk::Entry& customText() { return custom_; }

 private:
  void sync();

  std::function<void(std::u16string)> onChange_;
  std::u16string value_;
  CopyGlueState state_;
  CopyFieldLabel caption_;
  DesktopEditorDropDown presets_;
  Gtk::Entry custom_;
  // Blocked while the state is shown.
  sigc::connection presetChanged_;
  sigc::connection customChanged_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
