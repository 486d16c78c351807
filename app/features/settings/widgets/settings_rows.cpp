/*
 * Builds the rows of a settings page: titled blocks, labels with a description, switches, radio
 * groups and rows that open a menu. The switch and radio rows do not settle their own value: a
 * user's action is put back to the value the owner last set and reported through a callback, and
 * the owner answers with setValue or setCurrent. Setting a control from code raises the same
 * signals as a user does, so the switch row blocks its connection and the radio group raises a
 * flag meanwhile. The menu row stores its options and reads them when the menu opens.
 */
#include "features/settings/widgets/settings_rows.h"

#include <algorithm>

#include "core/theme/app_theme_css.h"
#include "core/widgets/kit_accessibility.h"
#include "core/widgets/desktop_popup_menu.h"
#include "core/widgets/kit_style.h"

namespace lumenar {

namespace {

constexpr int kRowMinHeight = 40;
constexpr int kRowVerticalSpace = 8;

constexpr const char* kCss = R"css(
.lumenar-settings-muted { color: @lumenar_on_surface_variant; }
.lumenar-settings-value-box {
  background-color: @lumenar_surface_container_highest;
  border: 1px solid alpha(@lumenar_outline, 0.35);
  border-radius: 8px;
  padding: 0 8px;
}
.lumenar-settings-value-box image { color: @lumenar_on_surface_variant; }
button.lumenar-settings-value-button {
  background: none;
  border: none;
  box-shadow: none;
  padding: 0;
  min-height: 0;
  min-width: 0;
  outline-offset: 1px;
}
)css";

void installSettingsRowsStylesheet() { installKitStylesheet("settings-rows", kCss); }

void styleText(Gtk::Label& label, TextStyleRole role) {
  label.get_style_context()->add_class(textStyleCssClass(role));
  label.set_xalign(0);
  label.set_line_wrap(true);
}

// The margins lie outside the requested height, so a row takes at least 40 + 8 + 8 = 56 pixels.
// The -1 leaves the width to the content.
void padRow(Gtk::Widget& row) {
  row.set_size_request(-1, kRowMinHeight);
  row.set_margin_top(kRowVerticalSpace);
  row.set_margin_bottom(kRowVerticalSpace);
}

bool isPrimaryRelease(GdkEventButton* event) { return event->type == GDK_BUTTON_RELEASE && event->button == 1; }

}  // namespace

SettingsSection::SettingsSection(const std::string& title, Gtk::Widget& content)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8) {
  title_.set_text(title);
  styleText(title_, TextStyleRole::titleMedium);
  pack_start(title_, Gtk::PACK_SHRINK);
  pack_start(content, Gtk::PACK_SHRINK);
}

SettingsSubsectionTitle::SettingsSubsectionTitle(const std::string& title, SettingsSubsectionLevel level) {
  set_text(title);
  const bool primary = level == SettingsSubsectionLevel::primary;
  styleText(*this, primary ? TextStyleRole::titleSmall : TextStyleRole::labelLarge);
  if (!primary) set_margin_top(4);
}

SettingsSubsectionIndent::SettingsSubsectionIndent(Gtk::Widget& content) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_margin_start(16);
  pack_start(content, Gtk::PACK_SHRINK);
}

SettingsRowText::SettingsRowText(const std::string& label, const std::string& description)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  installSettingsRowsStylesheet();
  set_valign(Gtk::ALIGN_CENTER);
  styleText(label_, TextStyleRole::bodyMedium);
  styleText(description_, TextStyleRole::bodySmall);
  description_.get_style_context()->add_class("lumenar-settings-muted");
  label_.set_name("settings-row-label");
  description_.set_name("settings-row-description");
  pack_start(label_, Gtk::PACK_SHRINK);
  pack_start(description_, Gtk::PACK_SHRINK);
  setTexts(label, description);
}

// Ties the texts of the row to a control that shows none itself, so assistive tools can give it a
// name and a description.
void SettingsRowText::labelControl(Gtk::Widget& control) {
  nameAfter(control, label_);
  describeWith(control, description_);
}

void SettingsRowText::setTexts(const std::string& label, const std::string& description) {
  label_.set_text(label);
  description_.set_text(description);
  // Without this a show_all on a parent would bring the empty description back and leave a gap
  // under the label.
  description_.set_no_show_all(description.empty());
  description_.set_visible(!description.empty());
}

SettingsSwitchRow::SettingsSwitchRow(const std::string& label, const std::string& description, bool value,
                                     std::function<void(bool)> onChange)
    : value_(value), onChange_(std::move(onChange)), row_(Gtk::ORIENTATION_HORIZONTAL, 12), text_(label, description) {
  set_name("settings-switch-row");
  set_visible_window(false);
  // The row takes every click, the switch's too: a click asks once.
  set_above_child(true);
  padRow(row_);
  switch_.set_valign(Gtk::ALIGN_CENTER);
  row_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  row_.pack_start(switch_, Gtk::PACK_SHRINK);
  add(row_);
  text_.labelControl(switch_);
  // switched_ is still an empty connection, on which blocking has no effect. The first value is
  // set before the handler below exists and so is not reported as a request.
  showValue();
  // Pointer clicks are taken by the row, so this serves the other ways to move the switch, such as
  // the keyboard. With value_ false, Space makes the switch active: asked is true, the switch goes
  // back to false, and the owner is called with true.
  switched_ = switch_.property_active().signal_changed().connect([this] {
    // Has to be read before showValue overwrites it.
    const bool asked = switch_.get_active();
    // The switch shows the value the owner sets, not the one it was moved to.
    showValue();
    if (onChange_) onChange_(asked);
  });
  lifetime_.hold(switched_);
}

void SettingsSwitchRow::setValue(bool value) {
  value_ = value;
  showValue();
}

// With the connection open, putting the switch back would run the handler again and report a
// second, opposite request.
void SettingsSwitchRow::showValue() {
  switched_.block();
  switch_.set_active(value_);
  switched_.unblock();
}

// Asks for the opposite of the value the owner set, so a click while value_ is true reports false.
// The switch itself is left alone until setValue comes. Other buttons return false and the event
// travels on.
bool SettingsSwitchRow::on_button_release_event(GdkEventButton* event) {
  if (!isPrimaryRelease(event)) return false;
  if (onChange_) onChange_(!value_);
  return true;
}

// A choice's row is its radio button, the picture and the label inside it:
// the whole row takes the click, shows the focus and names the radio.
class SettingsRadioRows::Row : public Gtk::RadioButton {
 public:
  // The leading widget is optional: with null the row starts at the label.
  Row(Gtk::RadioButton::Group& group, Gtk::Widget* leading)
      : Gtk::RadioButton(group), box_(Gtk::ORIENTATION_HORIZONTAL, 0) {
    set_name("settings-radio-row");
    padRow(*this);
    if (leading) {
      leading->set_valign(Gtk::ALIGN_CENTER);
      leading->set_margin_start(4);
      leading->set_margin_end(4);
      box_.pack_start(*leading, Gtk::PACK_SHRINK);
    }
    styleText(label_, TextStyleRole::bodyMedium);
    label_.set_valign(Gtk::ALIGN_CENTER);
    label_.set_margin_start(8);
    box_.pack_start(label_, Gtk::PACK_EXPAND_WIDGET);
    add(box_);
    nameAfter(*this, label_);
  }

  void setLabel(const std::string& label) { label_.set_text(label); }

 private:
  Gtk::Box box_;
  Gtk::Label label_;
};

// A radio group keeps one of its buttons active, so "nothing chosen" needs a button of its own.
// none_ joins the group for that and is neither packed nor shown. The leading function may be left
// out, or return null for single choices.
SettingsRadioRows::SettingsRadioRows(const std::string& description, std::size_t choiceCount,
                                     std::function<void(std::size_t)> onChoose,
                                     std::function<Gtk::Widget*(std::size_t)> leading)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), none_(group_), onChoose_(std::move(onChoose)) {
  installSettingsRowsStylesheet();
  set_name("settings-radio-group");
  styleText(description_, TextStyleRole::bodySmall);
  description_.get_style_context()->add_class("lumenar-settings-muted");
  pack_start(description_, Gtk::PACK_SHRINK);
  setDescription(description);
  for (std::size_t i = 0; i < choiceCount; ++i) {
    auto* row = Gtk::make_managed<Row>(group_, leading ? leading(i) : nullptr);
    rows_.push_back(row);
    pack_start(*row, Gtk::PACK_SHRINK);
    // A click, Space, or an arrow key that moves the choice to this row: the
    // toolkit reports each as a click, also on the row already chosen.
    lifetime_.connect(row->signal_clicked(), [this, i] { chosen(i); });
  }
  none_.set_no_show_all(true);
  none_.hide();
}

void SettingsRadioRows::chosen(std::size_t index) {
  // Activating a radio from code emits clicked as well. Without this test setCurrent would lead
  // back here and report a choice the user did not make.
  if (syncing_) return;
  // The radios show the choice the owner sets, not the one just asked for.
  setCurrent(current_);
  // Called last, so that a setCurrent the owner makes inside the callback stands and is not
  // overwritten by the old choice.
  onChoose_(index);
}

// Stops at the shorter of the two lists: surplus labels are ignored and rows without a new label
// keep their text.
void SettingsRadioRows::setLabels(const std::vector<std::string>& labels) {
  for (std::size_t i = 0; i < rows_.size() && i < labels.size(); ++i) rows_[i]->setLabel(labels[i]);
}

void SettingsRadioRows::setDescription(const std::string& description) {
  description_.set_text(description);
  description_.set_no_show_all(description.empty());
  description_.set_visible(!description.empty());
}

// An index past the last row counts as no choice: with three rows, 2 selects the last one and 3
// selects none.
void SettingsRadioRows::setCurrent(std::optional<std::size_t> index) {
  current_ = index && *index < rows_.size() ? index : std::nullopt;
  // Must surround both calls below, since each of them can emit clicked on rows of the group.
  syncing_ = true;
  if (current_) {
    rows_[*current_]->set_active(true);
  } else {
    // Activating the hidden radio is what clears the visible ones, as the group lets only one be
    // active.
    none_.set_active(true);
  }
  syncing_ = false;
}

SettingsMenuValueBox::SettingsMenuValueBox() : content_(Gtk::ORIENTATION_HORIZONTAL, 4) {
  set_name("settings-menu-value-box");
  set_relief(Gtk::RELIEF_NONE);
  get_style_context()->add_class("lumenar-settings-value-button");
  content_.get_style_context()->add_class("lumenar-settings-value-box");
  content_.set_size_request(-1, 32);
  text_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::bodySmall));
  text_.set_ellipsize(Pango::ELLIPSIZE_END);
  text_.set_xalign(0);
  text_.set_name("settings-menu-value");
  arrow_.set_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_BUTTON);
  arrow_.set_pixel_size(20);
  content_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  content_.pack_start(arrow_, Gtk::PACK_SHRINK);
  add(content_);
  set_valign(Gtk::ALIGN_CENTER);
}

void SettingsMenuValueBox::setText(const std::string& text) {
  text_.set_text(text);
  // The value goes into the description because the accessible name is already taken from the
  // label of the row.
  setAccessibleDescription(*this, text);
}

void SettingsMenuValueBox::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // As wide as the text needs, at most the menu's width; a longer text is
  // cut with an ellipsis.
  Gtk::Button::get_preferred_width_vfunc(minimum, natural);
  // The minimum is lowered along with the natural width, since GTK expects it not to be the larger
  // of the two.
  natural = std::min(natural, kSettingsMenuWidth);
  minimum = std::min(minimum, natural);
}

SettingsMenuRows::SettingsMenuRows(const std::string& label, const std::string& description,
                                   std::function<void(std::size_t)> onChoose)
    : onChoose_(std::move(onChoose)), row_(Gtk::ORIENTATION_HORIZONTAL, 12), text_(label, description) {
  installSettingsRowsStylesheet();
  set_name("settings-menu-row");
  set_visible_window(false);
  // The event box lies above its child and receives the pointer clicks, also those on the value
  // box. The button's own clicked signal remains for the keyboard, and both ways end in showMenu.
  set_above_child(true);
  padRow(row_);
  row_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  row_.pack_start(valueBox_, Gtk::PACK_SHRINK);
  add(row_);
  nameAfter(valueBox_, text_.label());
  lifetime_.connect(valueBox_.signal_clicked(), [this] { showMenu(); });
}

// The text in the box is passed separately and need not match a label. A new list shows up the
// next time the menu is opened.
void SettingsMenuRows::setOptions(std::vector<std::string> labels, std::optional<std::size_t> current,
                                  const std::string& valueLabel) {
  labels_ = std::move(labels);
  current_ = current;
  valueBox_.setText(valueLabel);
}

// Making the value box insensitive stops only the button; the row around it still receives clicks,
// so showMenu tests enabled_ as well.
void SettingsMenuRows::setEnabled(bool enabled) {
  enabled_ = enabled;
  valueBox_.set_opacity(enabled ? 1.0 : 0.5);
  valueBox_.set_sensitive(enabled);
}

bool SettingsMenuRows::on_button_release_event(GdkEventButton* event) {
  if (!isPrimaryRelease(event)) return false;
  showMenu();
  return true;
}

void SettingsMenuRows::showMenu() {
  // A box that is not mapped has no place on screen to put a menu under.
  if (!enabled_ || !valueBox_.get_mapped()) return;
  const std::optional<Edges> position = DesktopPopupMenu::positionBelow(valueBox_, DesktopMenuAlign::end);
  if (!position) return;
  std::vector<DesktopMenuEntry<std::size_t>> entries;
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    // An empty current_ equals no index, so then no entry is ticked. Each entry carries its
    // position, which is what onChoose_ receives.
    entries.push_back(DesktopPopupMenu::checkedItem(current_ == i, labels_[i], i));
  }
  DesktopPopupMenu::show<std::size_t>(
      valueBox_, std::move(entries), *position,
      lifetime_.guarded([this](std::optional<std::size_t> chosen) {
        // The guard covers a row destroyed meanwhile; one merely hidden is
        // no longer on screen either.
        if (chosen && get_mapped()) onChoose_(*chosen);
      }),
      {.minWidth = kSettingsMenuWidth});
}

}  // namespace lumenar
