#pragma once

// Pieces that the copy and typographic profile pages and editors share: the
// captions and headings of their forms, a wrapping row of controls, the
// table's name cell, the delete confirmation, the snack bar that reports a
// refused change and the editors' save step.

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "core/base/completion.h"
#include "core/state/task.h"
#include "core/theme/model/app_type_scale.h"
#include "core/widgets/desktop_management.h"
#include "core/widgets/widget_lifetime.h"
#include "core/widgets/wrap_box.h"

namespace lumenar {

Gtk::Label* profileStyledLabel(const std::string& text, TextStyleRole role);
// A muted caption over a control, as an outlined field's label, naming the
// control; the box is `width` wide (none: as wide as the control).
Gtk::Box* profileCaptioned(const std::string& caption, Gtk::Widget& control, std::optional<int> width = std::nullopt);
// A row that wraps its children onto more lines when short of width.
WrapBox* profileWrappingRow(int columnSpacing, int rowSpacing);
void addToProfileRow(WrapBox& row, Gtk::Widget& child);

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


// A table's name cell: the name, cut with an ellipsis, over a chip when
// one is given (the default profile's).
Gtk::Widget& profileNameCell(const std::string& name, const std::optional<std::string>& chip);

// The save step of a profile editor. save starts one unless one is on its
// way; on success the editor's page is popped with true. A refusal (shown
// in the interface language) or a failed write (a read-only or full disk,
// in words: reportSaveFailure) ends the saving state with the text shown,
// and the editor keeps what was entered so that the person can retry or
// cancel.
class ProfileEditorSave {
 public:
  using Text = std::function<std::string(const std::string&)>;
  using FailureText = std::function<std::string(const std::exception_ptr&)>;
  // sync shows saving() and errorText() again.
  ProfileEditorSave(DesktopManagementScope& scope, Text refusal, FailureText writeFailed, std::function<void()> sync);

  bool saving() const { return saving_; }
  const std::optional<std::string>& errorText() const { return errorText_; }
  void clearError() { errorText_.reset(); }
  // upsert is called once the saving state shows; its answer is settled
  // through the editor's lifetime.
  void save(WidgetLifetime& lifetime, const std::function<Task<std::optional<std::string>>()>& upsert);

 private:
  void settle(TaskResult<std::optional<std::string>> result);

  DesktopManagementScope& scope_;
  Text refusal_;
  FailureText writeFailed_;
  std::function<void()> sync_;
  bool saving_ = false;
  std::optional<std::string> errorText_;
};

}  // namespace lumenar
