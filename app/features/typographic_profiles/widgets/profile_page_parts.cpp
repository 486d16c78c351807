/*
 * Supplies the pieces that profile pages and editors share: styled labels, captioned controls,
 * wrapping rows, the delete question, the snack bar and the save sequence. The widget helpers
 * return managed widgets, which belong to the container they are added to. ProfileEditorSave holds
 * the saving flag and error text, and its owner's sync callback reads them back to show them.
 */
#include "features/typographic_profiles/widgets/profile_page_parts.h"

#include <glibmm/main.h>
#include <gtkmm/button.h>

#include <utility>

#include "core/base/error.h"
#include "core/theme/app_theme_css.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_frame.h"
#include "core/widgets/desktop_table.h"
#include "core/widgets/kit_accessibility.h"

namespace lumenar {
namespace {

constexpr unsigned kSnackBarMilliseconds = 4000;

// The content of the delete dialog. Each button closes the surrounding route with its answer,
// false for cancel and true for confirm. The route is looked up at the click, when the box is
// already inside the dialog.
class DeleteConfirmation : public Gtk::Box {
 public:
  explicit DeleteConfirmation(const ProfileDeleteTexts& texts)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16), cancel_(texts.cancel), confirm_(texts.confirm) {
    set_name("profile-delete-confirmation");
    set_margin_start(24);
    set_margin_end(24);
    set_margin_top(24);
    set_margin_bottom(16);
    auto* title = profileStyledLabel(texts.title, TextStyleRole::headlineSmall);
    pack_start(*title, Gtk::PACK_SHRINK);
    auto* body = profileStyledLabel(texts.body, TextStyleRole::bodyMedium);
    body->set_line_wrap(true);
    body->set_max_width_chars(48);
    pack_start(*body, Gtk::PACK_SHRINK);
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    actions->set_halign(Gtk::ALIGN_END);
    cancel_.set_name("delete-cancel");
    cancel_.set_relief(Gtk::RELIEF_NONE);
    confirm_.set_name("delete-confirm");
    confirm_.get_style_context()->add_class("suggested-action");
    actions->pack_start(cancel_, Gtk::PACK_SHRINK);
    actions->pack_start(confirm_, Gtk::PACK_SHRINK);
    pack_start(*actions, Gtk::PACK_SHRINK);
    lifetime_.connect(cancel_.signal_clicked(), [this] { DesktopDialogRoute::of(*this).close(false); });
    lifetime_.connect(confirm_.signal_clicked(), [this] { DesktopDialogRoute::of(*this).close(true); });
    show_all();
  }

 private:
  Gtk::Button cancel_;
  Gtk::Button confirm_;
  WidgetLifetime lifetime_;
};

}  // namespace

Gtk::Label* profileStyledLabel(const std::string& text, TextStyleRole role) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->get_style_context()->add_class(textStyleCssClass(role));
  return label;
}

// Puts a small dimmed caption above the control. A width is a minimum for the whole box, with the
// height left to its contents; without one the box takes its natural width. A caption too long for
// the space ends in an ellipsis.
Gtk::Box* profileCaptioned(const std::string& caption, Gtk::Widget& control, std::optional<int> width) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* label = profileStyledLabel(caption, TextStyleRole::bodySmall);
  label->get_style_context()->add_class("dim-label");
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  box->pack_start(*label, Gtk::PACK_SHRINK);
  box->pack_start(control, Gtk::PACK_SHRINK);
  nameAfter(control, *label);
  if (width) box->set_size_request(*width, -1);
  return box;
}

namespace {

// Not a flow box: that one lays its children out in a window of its own, and
// assistive tools then take those in a scrolled form for hidden.
class ProfileWrappingRow : public WrapBox {
 public:
  ProfileWrappingRow(int columnSpacing, int rowSpacing)
      : WrapBox(columnSpacing, rowSpacing, DesktopWrapAlign::start) {}

 protected:
  // Tab goes in the order the controls read, left to right and line by line;
  // sorted by their middles a shorter control would jump ahead of a taller
  // one to its left.
  bool on_focus(Gtk::DirectionType direction) override { return focusInside(*this, direction); }
};

}  // namespace

WrapBox* profileWrappingRow(int columnSpacing, int rowSpacing) {
  auto* row = Gtk::make_managed<ProfileWrappingRow>(columnSpacing, rowSpacing);
  // Keeps the row at its own height at the top of its space instead of stretching it.
  row->set_valign(Gtk::ALIGN_START);
  return row;
}

void addToProfileRow(WrapBox& row, Gtk::Widget& child) { row.add(child); }

// The texts are captured by copy, so the builder does not depend on the caller's object. The title
// serves twice, as the dialog's accessible title and as its visible heading.
Completion<std::optional<bool>> confirmProfileDelete(Gtk::Widget& inside, const ProfileDeleteTexts& texts) {
  return DesktopDialogShell::showCompact<bool>(inside, [texts](DesktopDialogRoute& route) -> Gtk::Widget& {
    route.setAccessibleTitle(texts.title);
    return *Gtk::make_managed<DeleteConfirmation>(texts);
  });
}

ProfileSnackBar::ProfileSnackBar() {
  set_name("profile-snack-bar");
  label_.set_xalign(0);
  label_.set_margin_start(16);
  label_.set_margin_end(16);
  label_.set_margin_top(10);
  label_.set_margin_bottom(10);
  label_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::bodyMedium));
  add(label_);
  get_style_context()->add_class("app-notification");
  // Keeps a parent's show_all from revealing the bar before it has a message. show_all then skips
  // the label too, so the label is shown by itself on the next line, and a later show of the bar
  // is enough.
  set_no_show_all(true);
  label_.show();
}

// Shows the text and hides the bar after 4000 milliseconds, that is four seconds. The timer's
// callback returns false, so it fires once; its connection is kept in hide_.
void ProfileSnackBar::showMessage(const std::string& text) {
  label_.set_text(text);
  show();
  lifetime_.put(hide_, Glib::signal_timeout().connect(
                           [this] {
                             hide();
                             return false;
                           },
                           kSnackBarMilliseconds));
}

Gtk::Widget& profileNameCell(const std::string& name, const std::optional<std::string>& chip) {
  auto* cell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* label = profileStyledLabel(name, TextStyleRole::bodyMedium);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  cell->pack_start(*label, Gtk::PACK_SHRINK);
  if (chip) {
    auto* caption = Gtk::make_managed<DesktopCaptionChip>(*chip);
    caption->set_halign(Gtk::ALIGN_START);
    cell->pack_start(*caption, Gtk::PACK_SHRINK);
  }
  cell->set_valign(Gtk::ALIGN_START);
  return *cell;
}

// The three callbacks are kept for the life of this object, so whatever they capture must live as
// long. The editor meets this by owning the object that calls back into it.
ProfileEditorSave::ProfileEditorSave(DesktopManagementScope& scope, Text refusal, FailureText writeFailed,
                                     std::function<void()> sync)
    : scope_(scope), refusal_(std::move(refusal)), writeFailed_(std::move(writeFailed)), sync_(std::move(sync)) {}

// A call during a running save is dropped, so a double click sends one upsert. The flag is set and
// the old error removed before sync_, so the page already shows the saving state when the upsert
// starts.
void ProfileEditorSave::save(WidgetLifetime& lifetime,
                             const std::function<Task<std::optional<std::string>>()>& upsert) {
  if (saving_) return;
  saving_ = true;
  errorText_.reset();
  sync_();
  upsert().onSettled(lifetime.guarded([this](TaskResult<std::optional<std::string>> result) { settle(std::move(result)); }));
}

// Ends a save in one of three ways. An error becomes text through writeFailed_, a returned string
// is a refusal and goes through refusal_, and an empty result means the profile was stored.
// saving_ is reset first, so after either failure the user can try again.
void ProfileEditorSave::settle(TaskResult<std::optional<std::string>> result) {
  saving_ = false;
  std::optional<std::string> refusal;
  if (result.hasError()) {
    errorText_ = writeFailed_(result.error());
  } else if ((refusal = result.get())) {
    errorText_ = refusal_(*refusal);
  } else {
    // Success closes the page with true and returns before sync_, since there is no form left to
    // refresh.
    scope_.session().pop(true);
    return;
  }
  sync_();
}

}  // namespace lumenar
