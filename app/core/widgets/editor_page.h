#pragma once

// The scaffold of the editor pages that a management dialog's pages push
// (desktop_management.h): a header with the title and the Cancel and Save
// buttons, an error strip while there is an error, and a body in which the
// form and a live preview share the dialog: side by side from 640 pixels of
// width, else the form above a preview of at most 160 pixels. The form
// scrolls inside its share.
//
//   auto* scaffold = Gtk::make_managed<DesktopEditorScaffold>(scope, DesktopEditorScaffold::Fields{
//       .title = l10n.copyProfileEditorTitle(), .form = form, .preview = preview,
//       .cancelLabel = l10n.cancel(), .saveLabel = l10n.save(),
//       .onCancel = [&scope] { scope.session().pop(false); }, .onSave = [this] { save(); }});
//   scaffold->setSaving(true);                 // both buttons off, a spinner on Save
//   scaffold->setErrorText(describeError(e));
//
// Escape pressed anywhere in the editor (a text field included) cancels it,
// except while saving, and goes no further either way: the dialog does not
// close. The editor takes the keyboard focus as soon as it is shown and
// again after its first frame, without being a Tab stop itself. The editor
// page owns the draft, the error and the saving state and sets them here;
// it closes itself through the page stack.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/theme/model/app_type_scale.h"
#include "core/widgets/desktop_dialog_frame.h"
#include "core/widgets/desktop_management.h"
#include "core/widgets/model/editor_body_layout.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

// The title row of an editor: the title (large, one line, cut with an
// ellipsis), an outlined Cancel button and a filled Save button with a
// check mark, or a spinner while saving, when both are disabled.
class DesktopEditorHeader : public Gtk::Box {
 public:
  DesktopEditorHeader(const std::string& title, const std::string& cancelLabel, const std::string& saveLabel,
                      std::function<void()> onCancel, std::function<void()> onSave, bool saving);

  void setTitle(const std::string& title) { title_.set_text(title); }
  void setSaving(bool saving);

 private:
  Gtk::Label title_;
  Gtk::Button cancel_;
  Gtk::Button save_;
  Gtk::Box saveContent_;
  Gtk::Image check_;
  Gtk::Spinner spinner_;
  Gtk::Label saveLabel_;
  std::function<void()> onCancel_;
  std::function<void()> onSave_;
  WidgetLifetime lifetime_;
};

// The form and the preview side by side or stacked, with the divider
// between; each child at its own place, none overlapping.
class DesktopEditorBody : public Gtk::Container {
 public:
  // form and preview are managed; the body takes them.
  DesktopEditorBody(Gtk::Widget& form, Gtk::Widget& preview);
  ~DesktopEditorBody() override;

  // The most the body may be high (kUnbounded for no limit).
  void setAvailableHeight(double height);
  double availableHeight() const { return availableHeight_; }
  // The places of the children at a width, as the next allocation gives them.
  EditorBodyLayout layoutAt(int width) const;

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_focus(Gtk::DirectionType direction) override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
  void on_add(Gtk::Widget* child) override;
  void on_remove(Gtk::Widget* child) override;
  GType child_type_vfunc() const override;

 private:
  Gtk::ScrolledWindow formArea_;
  Gtk::Box formPadding_;
  Gtk::Separator verticalDivider_;
  Gtk::Separator horizontalDivider_;
  // Form area, vertical divider, horizontal divider, preview, in this order;
  // none once removed.
  std::array<Gtk::Widget*, 4> children_;
  double availableHeight_ = kUnbounded;
};

class DesktopEditorScaffold : public Gtk::Box {
 public:
  struct Fields {
    std::string title = {};
    std::optional<std::string> errorText = std::nullopt;
    // Managed; the scaffold takes them.
    Gtk::Widget* form = nullptr;
    Gtk::Widget* preview = nullptr;
    std::string cancelLabel = {};
    std::string saveLabel = {};
    std::function<void()> onCancel = {};
    std::function<void()> onSave = {};
    bool saving = false;
  };

  // Reads the dialog body's limits from the scope and follows them.
  DesktopEditorScaffold(DesktopManagementScope& scope, Fields fields);

  void setTitle(const std::string& title) { header_.setTitle(title); }
  void setErrorText(const std::optional<std::string>& errorText);
  void setSaving(bool saving);
  bool saving() const { return saving_; }

  DesktopEditorBody& body() { return body_; }

 protected:
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_focus(Gtk::DirectionType direction) override;

 private:
  void cancel();
  void updateAvailableHeight();

  DesktopManagementScope& scope_;
  std::function<void()> onCancel_;
  bool saving_;
  bool hasError_ = false;
  // The header's button that had the focus when saving began.
  Gtk::Widget* focusBeforeSaving_ = nullptr;
  DesktopEditorHeader header_;
  Gtk::EventBox errorStrip_;
  Gtk::Label errorLabel_;
  DesktopEditorBody body_;
  WidgetLifetime lifetime_;
};

// The framed area of an editor's preview: a scroll view on the surface
// colour with a thin border and corners of radius 8.
class DesktopEditorPreviewBox : public RoundedFrame {
 public:
  // content is managed; the box takes it.
  explicit DesktopEditorPreviewBox(Gtk::Widget& content);

 private:
  Gtk::ScrolledWindow scroller_;
};

// The example text of an editor's preview, wrapping, and selectable as the
// program's other read-only texts are (makeSelectable), so that it can be
// copied and read from the keyboard; it shows a focus ring while it has the
// focus, which a label otherwise does not.
class DesktopEditorPreviewText : public Gtk::Label {
 public:
  explicit DesktopEditorPreviewText(int margin);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

// The compact labelled checkbox of editor forms: at most maxWidth wide, the
// label wrapping beside the box (and naming it). A click on the box calls
// onChange with the new value; disabled, the box cannot change.
class DesktopDenseCheckbox : public Gtk::Box {
 public:
  DesktopDenseCheckbox(const std::string& label, bool value, std::function<void(bool)> onChange, bool enabled = true,
                       int maxWidth = 280, std::optional<TextStyleRole> labelStyle = std::nullopt);

  // Shows value without calling onChange.
  void setValue(bool value);
  bool value() const { return box_.get_active(); }

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;

 private:
  Gtk::CheckButton box_;
  Gtk::Label label_;
  std::function<void(bool)> onChange_;
  int maxWidth_;
  // Blocked while the value is shown from outside.
  sigc::connection toggled_;
  WidgetLifetime lifetime_;
};

// The drop-down of editor forms (a list of texts). In the form's scrolling
// area the wheel over it scrolls the form unless the drop-down has the focus:
// resting the pointer on it while scrolling changes nothing.
class DesktopEditorDropDown : public Gtk::ComboBoxText {
 public:
  DesktopEditorDropDown();
};

}  // namespace lumenar
