/*
 * Builds an editor page from a header, an error strip and a body that divides its room between a
 * form and a preview. State flows down from the scaffold: an error or a change of the scope's
 * limits sets the body's available height, which queues a resize, and the body then uses layoutAt
 * both for its size request and for its allocation. The Cancel button and Escape meet in the
 * scaffold's cancel(), while Save goes straight from the header to the owner's callback. The
 * preview and form widgets at the end share no state with the scaffold.
 */
#include "core/widgets/editor_page.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/theme/app_theme_css.h"
#include "core/widgets/desktop_dialog_frame.h"
#include "core/widgets/kit_accessibility.h"
#include "core/widgets/selectable_label.h"

namespace lumenar {

namespace {

constexpr int kSaveIconSize = 18;
constexpr int kSavingSpinnerSize = 16;

int whole(double value) { return static_cast<int>(std::lround(value)); }

// Whole pixels for a place of the body, its edges rounded so that
// neighbours keep touching (539.4 | 540.4 gives 539 | 540).
Gtk::Allocation allocationOf(const Rect& rect, const Gtk::Allocation& body) {
  const int x = whole(rect.x);
  const int y = whole(rect.y);
  // The size is the difference of the rounded edges, not the rounded size: x 0.4 with width 10.3
  // ends at 10.7, so the place runs from 0 to 11 and is 11 wide, where rounding the width alone
  // would give 10. The body's own origin is added because a container without a window places its
  // children in its parent window's coordinates.
  return Gtk::Allocation(body.get_x() + x, body.get_y() + y, whole(rect.x + rect.width) - x,
                         whole(rect.y + rect.height) - y);
}

}  // namespace

DesktopEditorHeader::DesktopEditorHeader(const std::string& title, const std::string& cancelLabel,
                                         const std::string& saveLabel, std::function<void()> onCancel,
                                         std::function<void()> onSave, bool saving)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      saveContent_(Gtk::ORIENTATION_HORIZONTAL, 8),
      onCancel_(std::move(onCancel)),
      onSave_(std::move(onSave)) {
  set_name("editor-header");
  set_margin_start(16);
  set_margin_top(12);
  set_margin_end(16);
  set_margin_bottom(8);
  title_.set_name("editor-title");
  title_.set_text(title);
  title_.set_xalign(0);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  title_.set_hexpand(true);
  title_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::titleLarge));
  pack_start(title_, Gtk::PACK_EXPAND_WIDGET);

  cancel_.set_name("editor-cancel");
  cancel_.set_label(cancelLabel);
  cancel_.set_valign(Gtk::ALIGN_CENTER);
  cancel_.get_style_context()->add_class("lumenar-outlined-button");
  cancel_.set_margin_end(8);
  pack_start(cancel_, Gtk::PACK_SHRINK);

  save_.set_name("editor-save");
  save_.set_valign(Gtk::ALIGN_CENTER);
  save_.get_style_context()->add_class("suggested-action");
  check_.set_from_icon_name("object-select-symbolic", Gtk::ICON_SIZE_BUTTON);
  check_.set_pixel_size(kSaveIconSize);
  spinner_.set_name("editor-saving");
  spinner_.set_size_request(kSavingSpinnerSize, kSavingSpinnerSize);
  // show_all() on a parent would reveal the spinner and the check mark together; kept out of it,
  // their visibility is set by setSaving alone.
  spinner_.set_no_show_all(true);
  check_.set_no_show_all(true);
  saveLabel_.set_text(saveLabel);
  saveContent_.pack_start(check_, Gtk::PACK_SHRINK);
  saveContent_.pack_start(spinner_, Gtk::PACK_SHRINK);
  saveContent_.pack_start(saveLabel_, Gtk::PACK_SHRINK);
  save_.add(saveContent_);
  pack_start(save_, Gtk::PACK_SHRINK);

  lifetime_.connect(cancel_.signal_clicked(), [this] {
    if (onCancel_) onCancel_();
  });
  lifetime_.connect(save_.signal_clicked(), [this] {
    if (onSave_) onSave_();
  });
  // Runs in the constructor too, so that exactly one of check mark and spinner is visible from the
  // start.
  setSaving(saving);
}

// Sets every part from the argument and compares with nothing, so repeated calls with the same
// value do no harm.
void DesktopEditorHeader::setSaving(bool saving) {
  cancel_.set_sensitive(!saving);
  save_.set_sensitive(!saving);
  check_.set_visible(!saving);
  spinner_.set_visible(saving);
  if (saving) {
    spinner_.start();
  } else {
    spinner_.stop();
  }
}

DesktopEditorBody::DesktopEditorBody(Gtk::Widget& form, Gtk::Widget& preview)
    : formPadding_(Gtk::ORIENTATION_VERTICAL),
      verticalDivider_(Gtk::ORIENTATION_VERTICAL),
      horizontalDivider_(Gtk::ORIENTATION_HORIZONTAL),
      children_{&formArea_, &verticalDivider_, &horizontalDivider_, &preview} {
  set_has_window(false);
  set_redraw_on_allocate(false);
  set_name("editor-body");
  formArea_.set_name("editor-form-area");
  formArea_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Makes the scroller ask for the form's full natural height, which layoutAt reads as the form's
  // wish. Without this it would report only a small height of its own, and the layout could not
  // tell a long form from a short one.
  formArea_.set_propagate_natural_height(true);
  formPadding_.set_margin_start(whole(kEditorFormPaddingLeft));
  formPadding_.set_margin_top(whole(kEditorFormPaddingTop));
  formPadding_.set_margin_end(whole(kEditorFormPaddingRight));
  formPadding_.set_margin_bottom(whole(kEditorFormPaddingBottom));
  formPadding_.pack_start(form, Gtk::PACK_SHRINK);
  formArea_.add(formPadding_);
  verticalDivider_.set_name("editor-vertical-divider");
  horizontalDivider_.set_name("editor-horizontal-divider");
  verticalDivider_.get_style_context()->add_class("lumenar-editor-divider");
  horizontalDivider_.get_style_context()->add_class("lumenar-editor-divider");
  // Parented by hand, since on_add ignores what it is given; add() would not attach them.
  for (Gtk::Widget* child : children_) child->set_parent(*this);
}

DesktopEditorBody::~DesktopEditorBody() {
  // Children still here leave before the members are destroyed; the managed
  // preview is destroyed with the body.
  for (Gtk::Widget*& child : children_) {
    // The slot is emptied before unparent(), so a walk over the children during the removal no
    // longer meets this one.
    if (child) std::exchange(child, nullptr)->unparent();
  }
}

void DesktopEditorBody::setAvailableHeight(double height) {
  // An unchanged limit queues no resize, so callers may set it on every change of theirs.
  if (height == availableHeight_) return;
  availableHeight_ = height;
  queue_resize();
}

EditorBodyLayout DesktopEditorBody::layoutAt(int width) const {
  const double formWidth = editorFormWidth(width);
  int minimum = 0;
  int natural = 0;
  // Measures the form at its share rounded down: 539.6 is measured at 539, though its place may
  // come out 540 wide. Wrapped text needs no less height at the narrower width, so the error is on
  // the roomy side. At least 1 is passed, and a removed form counts as height 0.
  if (children_[0]) children_[0]->get_preferred_height_for_width(std::max(whole(std::floor(formWidth)), 1), minimum, natural);
  return editorBodyLayout(width, availableHeight_, natural);
}

Gtk::SizeRequestMode DesktopEditorBody::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

void DesktopEditorBody::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // The page is given the dialog body's width, whatever it is.
  minimum = 0;
  natural = 0;
}

void DesktopEditorBody::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  // Minimum and natural are equal: the layout has already weighed the form's wish against the
  // available height, so the parent gets no range to choose from.
  minimum = natural = whole(layoutAt(width).height);
}

void DesktopEditorBody::get_preferred_height_vfunc(int& minimum, int& natural) const {
  // Asked without a width, the body answers for width 0, and the lower bound in layoutAt keeps the
  // form's measuring width at 1 or more.
  get_preferred_height_for_width_vfunc(0, minimum, natural);
}

void DesktopEditorBody::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void DesktopEditorBody::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  const EditorBodyLayout layout = layoutAt(allocation.get_width());
  // Same order as children_, because the loop pairs them by index; a change to one must be made in
  // the other.
  const Rect places[] = {layout.form, layout.verticalDivider, layout.horizontalDivider, layout.preview};
  for (std::size_t i = 0; i < children_.size(); ++i) {
    Gtk::Widget* child = children_[i];
    if (!child) continue;
    Gtk::Allocation place = allocationOf(places[i], allocation);
    // An unused divider is laid out at 0 × 0 and not drawn.
    child->set_child_visible(place.get_width() > 0 && place.get_height() > 0);
    int minimum = 0;
    int natural = 0;
    // The results are not used, but GTK 3 expects a widget to be asked for its size before it is
    // allocated and may warn otherwise.
    child->get_preferred_width(minimum, natural);
    child->get_preferred_height_for_width(std::max(place.get_width(), 1), minimum, natural);
    child->size_allocate(place);
  }
}

bool DesktopEditorBody::on_focus(Gtk::DirectionType direction) {
  // The form, then the preview: sorted by their middles the preview, shorter,
  // would come first.
  return focusInside(*this, direction);
}

void DesktopEditorBody::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  // A copy: the callback may remove the child it is given.
  const auto children = children_;
  // The dividers are reported whatever the internals flag says. GTK draws, maps and shows children
  // through this walk, so a child left out of it would not appear.
  for (Gtk::Widget* child : children) {
    if (child) callback(child->gobj(), data);
  }
}

void DesktopEditorBody::on_add(Gtk::Widget*) {
  // The four children are fixed.
}

void DesktopEditorBody::on_remove(Gtk::Widget* child) {
  for (Gtk::Widget*& slot : children_) {
    if (slot != child) continue;
    // Emptied before unparent(), as in the destructor; the later layout, allocation and walks skip
    // an empty slot.
    slot = nullptr;
    // Read first, since unparent() may drop the last reference to the child.
    const bool visible = child->get_visible();
    child->unparent();
    if (visible) queue_resize();
  }
}

// Tells GTK that the container accepts no further children.
GType DesktopEditorBody::child_type_vfunc() const { return G_TYPE_NONE; }

// fields.form and fields.preview must be set, as both are dereferenced here. Only the two
// callbacks are moved out of fields, so the title, error text and saving flag can still be read in
// the body below.
DesktopEditorScaffold::DesktopEditorScaffold(DesktopManagementScope& scope, Fields fields)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      scope_(scope),
      onCancel_(std::move(fields.onCancel)),
      saving_(fields.saving),
      header_(fields.title, fields.cancelLabel, fields.saveLabel, [this] { cancel(); }, std::move(fields.onSave),
              fields.saving),
      body_(*fields.form, *fields.preview) {
  installDesktopDialogStylesheet();
  set_name("editor-scaffold");
  set_can_focus(true);
  // It holds the focus while the editor opens and while it saves: a screen
  // reader then reads the editor's title.
  atk_object_set_role(get_accessible()->gobj(), ATK_ROLE_PANEL);
  setAccessibleName(*this, fields.title);
  errorStrip_.set_name("editor-error-strip");
  errorStrip_.get_style_context()->add_class("lumenar-editor-error-strip");
  errorLabel_.set_name("editor-error");
  errorLabel_.set_xalign(0);
  errorLabel_.set_line_wrap(true);
  errorLabel_.set_margin_start(20);
  errorLabel_.set_margin_end(20);
  errorLabel_.set_margin_top(8);
  errorLabel_.set_margin_bottom(8);
  errorStrip_.add(errorLabel_);
  // Keeps show_all() from opening an empty strip. It then skips the strip's contents as well,
  // which is why the label is shown by hand on the next line.
  errorStrip_.set_no_show_all(true);
  errorLabel_.show();
  pack_start(header_, Gtk::PACK_SHRINK);
  pack_start(errorStrip_, Gtk::PACK_SHRINK);
  pack_start(body_, Gtk::PACK_SHRINK);
  // Also gives the body its first height limit, so it comes after the header, strip and body are
  // in place.
  setErrorText(fields.errorText);
  lifetime_.hold(scope_.listen([this](const BoxConstraints&) { updateAvailableHeight(); }));
  // A freshly pushed editor takes the keys at once, and once more when it
  // has been drawn, should anything have taken the focus meanwhile.
  lifetime_.connect(signal_map(), [this] { grab_focus(); });
  lifetime_.afterFramePainted(*this, [this] { grab_focus(); });
}

void DesktopEditorScaffold::setErrorText(const std::optional<std::string>& errorText) {
  // Presence counts, not content: an empty string still opens the strip, and only nullopt closes
  // it. The flag is set before updateAvailableHeight(), which reads it to work out the height left
  // for the body.
  hasError_ = errorText.has_value();
  errorLabel_.set_text(errorText.value_or(""));
  errorStrip_.set_visible(hasError_);
  updateAvailableHeight();
}

void DesktopEditorScaffold::setSaving(bool saving) {
  // No change of state, so the focus is left alone and focusBeforeSaving_ keeps the button noted
  // when saving began.
  if (saving == saving_) {
    header_.setSaving(saving);
    return;
  }
  saving_ = saving;
  // A button turned off while it has the keyboard focus drops it, and the
  // keys (Escape, Tab) would reach nothing: the editor holds the focus while
  // it saves, and hands it back to the button afterwards.
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  // Null while the editor is in no window; there is then no focus to move.
  Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  // Only a focus inside the header is moved, as only its buttons are turned off; someone typing in
  // the form stays there.
  if (saving && focus && focus->is_ancestor(header_)) {
    focusBeforeSaving_ = focus;
    grab_focus();
  }
  // Stands between the two focus moves on purpose: the focus leaves before the buttons go off, and
  // can return only once they are on again, because an insensitive widget does not take it.
  header_.setSaving(saving);
  // Hands the focus back only if the scaffold still holds it; if it went elsewhere during the
  // save, it stays there.
  if (!saving && focusBeforeSaving_ && has_focus() && focusBeforeSaving_->is_ancestor(header_)) {
    focusBeforeSaving_->grab_focus();
  }
  if (!saving) focusBeforeSaving_ = nullptr;
}

void DesktopEditorScaffold::cancel() {
  if (onCancel_) onCancel_();
}

void DesktopEditorScaffold::updateAvailableHeight() {
  // Worked out afresh from the scope's height limit and the error state, so either may change
  // first.
  body_.setAvailableHeight(editorAvailableBodyHeight(scope_.constraints().maxHeight, hasError_));
}

bool DesktopEditorScaffold::on_key_press_event(GdkEventKey* event) {
  // What the focused control inside did not take comes here. Escape stops
  // here in any case: it must not close the dialog around the editor.
  if (event->keyval == GDK_KEY_Escape) {
    // While saving, or for an Escape event of another kind than down, nothing is cancelled, yet
    // the event is still consumed below.
    if (!saving_ && LayerStack::of(*this).keys().kindOf(*event) == KeyEventKind::down) cancel();
    return true;
  }
  return Gtk::Box::on_key_press_event(event);
}

bool DesktopEditorScaffold::on_focus(Gtk::DirectionType direction) {
  // Not a Tab stop itself: traversal goes straight to its controls.
  return focusInside(*this, direction);
}

DesktopEditorPreviewBox::DesktopEditorPreviewBox(Gtk::Widget& content)
    : RoundedFrame(8, &ColorScheme::outlineVariant, 1.0) {
  installDesktopDialogStylesheet();
  set_name("editor-preview-box");
  get_style_context()->add_class("lumenar-editor-preview-box");
  // Each bar appears only when the content is larger than the box in that direction.
  scroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  scroller_.add(content);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
}

DesktopEditorPreviewText::DesktopEditorPreviewText(int margin) {
  set_name("preview-text");
  set_xalign(0);
  set_yalign(0);
  set_line_wrap(true);
  // Breaks between words where it can, and inside a word that is longer than the line, so a long
  // unbroken text does not widen the preview.
  set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  makeSelectable(*this);
  set_margin_start(margin);
  set_margin_end(margin);
  set_margin_top(margin);
  set_margin_bottom(margin);
  get_style_context()->add_class(textStyleCssClass(TextStyleRole::bodySmall));
}

bool DesktopEditorPreviewText::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const bool drawn = Gtk::Label::on_draw(cr);
  // Drawn after the label, so the ring lies over the text and any selection.
  drawFocusRing(*this, cr);
  return drawn;
}

DesktopDenseCheckbox::DesktopDenseCheckbox(const std::string& label, bool value, std::function<void(bool)> onChange,
                                           bool enabled, int maxWidth, std::optional<TextStyleRole> labelStyle)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4), onChange_(std::move(onChange)), maxWidth_(maxWidth) {
  set_name("dense-checkbox");
  // Takes its natural width instead of stretching across the form, which is what lets the limit of
  // maxWidth_ show.
  set_halign(Gtk::ALIGN_START);
  box_.set_name("dense-checkbox-box");
  // Set before the signal is connected, so the starting value does not reach onChange.
  box_.set_active(value);
  box_.set_valign(Gtk::ALIGN_START);
  box_.set_sensitive(enabled);
  label_.set_name("dense-checkbox-label");
  label_.set_text(label);
  label_.set_xalign(0);
  label_.set_line_wrap(true);
  label_.set_sensitive(enabled);
  label_.get_style_context()->add_class(textStyleCssClass(labelStyle.value_or(TextStyleRole::bodySmall)));
  // Assistive tools name the box with its caption.
  label_.set_mnemonic_widget(box_);
  pack_start(box_, Gtk::PACK_SHRINK);
  pack_start(label_, Gtk::PACK_EXPAND_WIDGET);
  nameAfter(box_, label_);
  toggled_ = box_.signal_toggled().connect([this] {
    if (onChange_) onChange_(box_.get_active());
  });
  lifetime_.hold(toggled_);
}

void DesktopDenseCheckbox::setValue(bool value) {
  // set_active() emits toggled when the value differs, which would report the owner's own update
  // back to it as a click.
  toggled_.block();
  box_.set_active(value);
  toggled_.unblock();
}

void DesktopDenseCheckbox::get_preferred_width_vfunc(int& minimum, int& natural) const {
  Gtk::Box::get_preferred_width_vfunc(minimum, natural);
  // Caps the natural width, then the minimum, which must not exceed it. With maxWidth_ 280, a
  // request of 120 to 400 becomes 120 to 280, and one of 300 to 400 becomes 280 to 280; the label
  // wraps to fit.
  natural = std::min(natural, maxWidth_);
  minimum = std::min(minimum, natural);
}

DesktopEditorDropDown::DesktopEditorDropDown() {
  set_name("editor-drop-down");
  // A GTK combo box steps through its entries on the wheel, so scrolling the form could otherwise
  // alter a choice unnoticed.
  takeWheelOnlyWhenFocused(*this);
}

}  // namespace lumenar
