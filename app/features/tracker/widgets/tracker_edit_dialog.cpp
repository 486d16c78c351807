/*
 * Edits a tracker as a draft that reaches the store only on Save. The colour, goal and date
 * controls replace the draft with a changed copy and call refresh(), which writes it back into the
 * widgets; the name stays in its entry until saving. Smaller dialogs for a date, a custom colour
 * and the delete question are opened over the editor and hand back a value or none. Store calls
 * finish later through callbacks tied to the box's lifetime: success closes the editor, and a
 * failure shows a message and gives the buttons back.
 */
#include "features/tracker/widgets/tracker_edit_dialog.h"

#include <glibmm/markup.h>
#include <gtkmm/calendar.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/scale.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/theme/model/color.h"
#include "core/tracker/tracker_colors.h"
#include "core/tracker/tracker_dates.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/theme_color_scheme.h"
#include "core/widgets/widget_lifetime.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/tracker/models/tracker_accessible_names.h"
#include "features/tracker/providers/tracker_providers.h"
#include "features/tracker/widgets/tracker_focus_grid.h"
#include "features/tracker/widgets/tracker_paint.h"
#include "l10n/save_failure_message.h"

namespace lumenar {

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// Both limits can be picked themselves. The upper one is the first day of 2100, so the rest of
// that year lies outside.
constexpr TrackerDate kFirstPickable{year(2000), month(1), day(1)};
constexpr TrackerDate kLastPickable{year(2100), month(1), day(1)};

// Like the helpers below, returns a reference to a managed widget, which is deleted with the
// container that holds it. The caller therefore has to pack it.
Gtk::Button& makeButton(const std::string& name, const std::string& label) {
  auto* button = Gtk::make_managed<Gtk::Button>(label);
  button->set_name(name);
  return *button;
}

Gtk::Label& makeHeading(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->set_line_wrap(true);
  return *label;
}

Gtk::Box& makeActions() {
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_margin_start(24);
  actions->set_margin_end(24);
  actions->set_margin_top(16);
  actions->set_margin_bottom(20);
  return *actions;
}

// A screen reader meets the content of each of these dialogs as a dialog
// named with its title.
void nameAsDialog(Gtk::Widget& content, const std::string& title) {
  content.get_accessible()->set_role(Atk::ROLE_DIALOG);
  content.get_accessible()->set_name(title);
}

// Changes only the look; the button does not become the one that Enter activates.
void emphasise(Gtk::Button& button) { button.get_style_context()->add_class("suggested-action"); }

// The two actions of a small dialog at the end of `into`: the dismissing one,
// then the emphasised one.
struct ActionPair {
  // Both refer to managed buttons inside the packed box and are valid only as long as that box
  // lives.
  Gtk::Button& dismiss;
  Gtk::Button& confirm;
};
// The widget names are put together from the prefix: "tracker-date" with "ok" gives
// "tracker-date-cancel" and "tracker-date-ok".
ActionPair addActionPair(Gtk::Box& into, const std::string& prefix, const std::string& dismissLabel,
                         const std::string& confirmLabel, const std::string& confirmName) {
  Gtk::Box& actions = makeActions();
  Gtk::Button& dismiss = makeButton(prefix + "-cancel", dismissLabel);
  Gtk::Button& confirm = makeButton(prefix + "-" + confirmName, confirmLabel);
  emphasise(confirm);
  actions.pack_start(dismiss, Gtk::PACK_SHRINK);
  actions.pack_start(confirm, Gtk::PACK_SHRINK);
  into.pack_start(actions, Gtk::PACK_SHRINK);
  return {dismiss, confirm};
}

// A 32-pixel circle in the pastel fill of its colour; a 3-pixel primary
// outline when selected, else a 1-pixel outline. It stands in a 40-pixel
// square, whose margin holds the focus ring round the circle. A screen
// reader meets it as a radio button named with its colour.
class ColorSwatch : public TrackerFocusCell {
 public:
  static constexpr int kBox = 40;
  static constexpr double kCircle = 32;

  explicit ColorSwatch(std::function<void()> onTap) : TrackerFocusCell(std::move(onTap)) {
    set_size_request(kBox, kBox);
  }
  void set(const AppLocalizations& l10n, std::int64_t colorRef, bool selected) {
    // Comes before the early return on purpose: a first call with the default colour, unselected,
    // changes nothing to draw but still has to give the swatch its name and role.
    setAccessible(trackerSwatchName(l10n, colorRef, selected), Atk::ROLE_RADIO_BUTTON, selected);
    if (colorRef == colorRef_ && selected == selected_) return;
    colorRef_ = colorRef;
    selected_ = selected;
    queue_draw();
  }

 protected:
  void drawCell(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) override {
    const ColorScheme theme = themeColorSchemeOf(*this);
    const double line = selected_ ? 3 : 1;
    // Half the line width is taken off the radius, 14.5 for the 3-pixel line and 15.5 for the
    // 1-pixel one, so the outer edge stays at 16 and selecting a swatch does not make it grow.
    cr->arc(width / 2, height / 2, kCircle / 2 - line / 2, 0, 2 * M_PI);
    setCairoSource(cr, trackerPastelFill(colorRef_, theme.brightness));
    // Keeps the path, which the outline below strokes.
    cr->fill_preserve();
    cr->set_line_width(line);
    setCairoSource(cr, selected_ ? theme.primary : theme.outline);
    cr->stroke();
  }
  void drawFocus(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) override {
    // Two pixels of the primary colour, a pixel clear of the circle.
    cr->begin_new_path();
    // Radius 18 with a 2-pixel line covers 17 to 19: one pixel off the circle's edge at 16 and
    // still inside the box, which reaches 20 from its centre.
    cr->arc(width / 2, height / 2, kCircle / 2 + 2, 0, 2 * M_PI);
    cr->set_line_width(2);
    setCairoSource(cr, themeColorSchemeOf(*this).primary);
    cr->stroke();
  }

 private:
  std::int64_t colorRef_ = defaultTrackerColorRef;
  bool selected_ = false;
};

// The toolkit's calendar from the initial date; OK gives the chosen day.
class DatePickerBox : public Gtk::Box {
 public:
  DatePickerBox(DesktopDialogRoute& dialog, const AppLocalizations& l10n, const std::string& title, TrackerDate initial)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), dialog_(dialog) {
    set_name("tracker-date-picker");
    nameAsDialog(*this, title);
    pack_start(*Gtk::make_managed<DesktopDialogHeader>(title), Gtk::PACK_SHRINK);
    // A stored date outside the range opens the calendar at the nearest limit.
    const TrackerDate start = clampTrackerPickedDate(initial);
    calendar_.set_name("tracker-calendar");
    // The calendar counts months from 0 and TrackerDate from 1, so March goes in as 2. The month
    // is set before the day, because the day is chosen within the month shown.
    calendar_.select_month(static_cast<unsigned>(start.month()) - 1, static_cast<int>(start.year()));
    calendar_.select_day(static_cast<unsigned>(start.day()));
    calendar_.set_margin_start(24);
    calendar_.set_margin_end(24);
    pack_start(calendar_, Gtk::PACK_SHRINK);
    const ActionPair actions =
        addActionPair(*this, "tracker-date", l10n.trackerDialogCancel(), l10n.trackerDialogOk(), "ok");
    lifetime_.connect(actions.dismiss.signal_clicked(), [this] { dialog_.close(); });
    lifetime_.connect(actions.confirm.signal_clicked(), [this] { pick(); });
    // A double click on a day does the same as OK.
    lifetime_.connect(calendar_.signal_day_selected_double_click(), [this] { pick(); });
  }

 private:
  // Reads the calendar and closes the picker with the date, adding back the 1 that the constructor
  // took off the month. If the parts make no valid date, the picker stays open.
  void pick() {
    guint y = 0, m = 0, d = 0;
    calendar_.get_date(y, m, d);
    const auto date = makeTrackerDate(y, m + 1, d);
    // The calendar can be paged beyond the limits, so the result is clamped as well: 15 June 2150
    // comes back as 1 January 2100.
    if (date) dialog_.close(clampTrackerPickedDate(*date));
  }

  DesktopDialogRoute& dialog_;
  Gtk::Calendar calendar_;
  WidgetLifetime lifetime_;
};

// Hue, saturation and lightness sliders over a preview disc.
class ColorPickerBox : public Gtk::Box {
 public:
  ColorPickerBox(DesktopDialogRoute& dialog, const AppLocalizations& l10n, std::int64_t colorRef)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), dialog_(dialog) {
    set_name("tracker-color-picker");
    nameAsDialog(*this, l10n.trackerDialogCustomColor());
    set_size_request(480, -1);
    // The sliders start from the hue, saturation and lightness of the colour as it is now, a
    // preset included.
    const HslColor start = HslColor::fromColor(colorRefToColor(colorRef));
    pack_start(*Gtk::make_managed<DesktopDialogHeader>(l10n.trackerDialogCustomColor()), Gtk::PACK_SHRINK);
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    body->set_margin_start(24);
    body->set_margin_end(24);
    preview_.set_size_request(48, 48);
    preview_.set_halign(Gtk::ALIGN_CENTER);
    preview_.set_margin_bottom(16);
    body->pack_start(preview_, Gtk::PACK_SHRINK);
    // The hue runs in degrees up to 360, the other two as fractions up to 1; chosen() passes the
    // slider values on unscaled.
    addSlider(*body, hue_, "tracker-hue", l10n.trackerPickerHue(), 360, start.hue);
    addSlider(*body, saturation_, "tracker-saturation", l10n.trackerPickerSaturation(), 1, start.saturation);
    addSlider(*body, lightness_, "tracker-lightness", l10n.trackerPickerBrightness(), 1, start.lightness);
    pack_start(*body, Gtk::PACK_SHRINK);
    const ActionPair actions =
        addActionPair(*this, "tracker-color", l10n.trackerDialogCancel(), l10n.trackerDialogSave(), "save");
    lifetime_.connect(actions.dismiss.signal_clicked(), [this] { dialog_.close(); });
    // The colour is worked out at the click, from the sliders as they then stand.
    lifetime_.connect(actions.confirm.signal_clicked(), [this] { dialog_.close(chosen()); });
    lifetime_.connect(preview_.signal_draw(), [this](const Cairo::RefPtr<Cairo::Context>& cr) {
      const ColorScheme theme = themeColorSchemeOf(preview_);
      // Centre and radius are fixed for the 48-pixel request: 23.5 plus half of the 1-pixel line
      // reaches exactly 24.
      cr->arc(24, 24, 23.5, 0, 2 * M_PI);
      // Painted through the same pastel fill as the swatches, so the disc shows the colour as it
      // will look in this theme and not the raw slider mix.
      setCairoSource(cr, trackerPastelFill(chosen(), theme.brightness));
      cr->fill_preserve();
      cr->set_line_width(1);
      setCairoSource(cr, theme.outline);
      cr->stroke();
      return true;
    });
  }

 private:
  // The only place where sliders become a colour reference. The preview and Save both call it, so
  // what is saved is what was shown.
  std::int64_t chosen() const {
    return trackerCustomPastelColorRef(hue_.get_value(), saturation_.get_value(), lightness_.get_value());
  }

  void addSlider(Gtk::Box& body, Gtk::Scale& scale, const std::string& name, const std::string& label, double upper,
                 double value) {
    body.pack_start(makeHeading(label), Gtk::PACK_SHRINK);
    scale.set_name(name);
    // The range has to be set before the value, because a scale limits its value to the range it
    // has at that moment.
    scale.set_range(0, upper);
    // One small step is a hundredth of the range and a large one a tenth: 3.6 and 36 for the hue,
    // 0.01 and 0.1 for the others.
    scale.set_increments(upper / 100, upper / 10);
    scale.set_draw_value(false);
    scale.set_value(value);
    body.pack_start(scale, Gtk::PACK_SHRINK);
    lifetime_.connect(scale.signal_value_changed(), [this] { preview_.queue_draw(); });
  }

  DesktopDialogRoute& dialog_;
  Gtk::DrawingArea preview_;
  Gtk::Scale hue_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Scale saturation_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Scale lightness_{Gtk::ORIENTATION_HORIZONTAL};
  WidgetLifetime lifetime_;
};

// Answers true for delete and false for cancel. The handlers keep the route by reference, so it
// has to live as long as this box.
Gtk::Box& confirmDeleteBox(DesktopDialogRoute& dialog, const AppLocalizations& l10n) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  box->set_name("tracker-delete-confirm");
  nameAsDialog(*box, l10n.trackerDeleteTitle());
  box->pack_start(*Gtk::make_managed<DesktopDialogHeader>(l10n.trackerDeleteTitle()), Gtk::PACK_SHRINK);
  Gtk::Label& text = makeHeading(l10n.trackerDeleteText());
  text.set_margin_start(24);
  text.set_margin_end(24);
  box->pack_start(text, Gtk::PACK_SHRINK);
  const ActionPair actions =
      addActionPair(*box, "tracker-delete", l10n.trackerDialogCancel(), l10n.trackerDialogDelete(), "yes");
  actions.dismiss.signal_clicked().connect([&dialog] { dialog.close(false); });
  actions.confirm.signal_clicked().connect([&dialog] { dialog.close(true); });
  return *box;
}

// Two flags steer the editor. refreshing_ marks signals that refresh() itself causes, so they are
// not taken for the user's; saving_ is set while a save or a delete is under way.
class TrackerEditBox : public Gtk::Box {
 public:
  // The form and the buttons are built before refresh(), which uses the custom swatch and date
  // rows made there. The texts are read once, so the language stays fixed while the dialog is
  // open.
  TrackerEditBox(DesktopDialogRoute& dialog, lumenar::Container& container, ReadingTracker tracker, bool isNew)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
        dialog_(dialog),
        container_(container),
        l10n_(container.read(effectiveUiLocaleProvider)),
        draft_(std::move(tracker)),
        isNew_(isNew) {
    set_name("tracker-edit-dialog");
    const std::string title = isNew_ ? l10n_.trackerDialogNewTitle() : l10n_.trackerDialogEditTitle();
    nameAsDialog(*this, title);
    pack_start(*Gtk::make_managed<DesktopDialogHeader>(title), Gtk::PACK_SHRINK);
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // It scrolls to the focused control; it is no Tab stop of its own.
    scroller_.set_can_focus(false);
    // The scroller grows with the form up to the 520 pixels set below, and beyond that it scrolls.
    scroller_.set_propagate_natural_height(true);
    scroller_.set_max_content_height(520);
    // With the two 24-pixel margins the 432 pixels add up to a dialog width of 480.
    form_.set_size_request(480 - 2 * 24, -1);
    form_.set_margin_start(24);
    form_.set_margin_end(24);
    buildForm();
    scroller_.add(form_);
    pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
    buildActions();
    refresh();
    // The box is not in a window yet, so the focus has to wait until the name field has been
    // painted. An existing tracker opens without this step.
    if (isNew_) lifetime_.afterFramePainted(name_, [this] { name_.grab_focus(); });
  }

 private:
  void buildForm() {
    Gtk::Label& nameLabel = makeHeading(l10n_.trackerDialogName());
    nameLabel.set_mnemonic_widget(name_);
    name_.get_accessible()->set_name(l10n_.trackerDialogName());
    form_.pack_start(nameLabel, Gtk::PACK_SHRINK);
    name_.set_name("tracker-name");
    name_.set_text(draft_.name);
    name_.set_activates_default(false);
    form_.pack_start(name_, Gtk::PACK_SHRINK);
    // Connected after set_text, so filling in the stored name does not count as typing. Any edit
    // takes away the message of the last failed attempt.
    lifetime_.connect(name_.signal_changed(), [this] { setError(std::nullopt); });

    Gtk::Label& colorHeading = makeHeading(l10n_.trackerDialogColor());
    colorHeading.set_margin_top(16);
    // 8 pixels to the circles, whose boxes add 4 of their own.
    colorHeading.set_margin_bottom(4);
    form_.pack_start(colorHeading, Gtk::PACK_SHRINK);
    swatches_.set_name("tracker-swatches");
    swatches_.setAccessibleName(l10n_.trackerDialogColor());
    // Looks up swatchCells_ only when a key is pressed, so it also covers the custom swatch, which
    // is added after the presets.
    const auto move = [this](TrackerFocusCell& from, TrackerGridMove to) {
      return moveTrackerFocus(swatchCells_, from, to);
    };
    for (std::size_t i = 0; i < trackerPresetColorRefs.size(); ++i) {
      const std::int64_t preset = trackerPresetColorRefs[i];
      auto* swatch = Gtk::make_managed<ColorSwatch>([this, preset] {
        draft_ = draft_.copyWith({.colorRef = preset});
        refresh();
      });
      swatch->set_name("tracker-swatch-" + std::to_string(i));
      swatch->setMoveHandler(move);
      presets_.push_back(swatch);
      swatchCells_.push_back(swatch);
      swatches_.add(*swatch);
    }
    // Tapping the custom swatch opens the picker again instead of selecting it, since it is
    // visible only while its colour is the chosen one.
    custom_ = Gtk::make_managed<ColorSwatch>([this] { pickCustomColor(); });
    custom_->set_name("tracker-swatch-custom");
    // Its visibility is decided in refresh(), and a show_all must not override that.
    custom_->set_no_show_all(true);
    custom_->setMoveHandler(move);
    swatchCells_.push_back(custom_);
    swatches_.add(*custom_);
    form_.pack_start(swatches_, Gtk::PACK_SHRINK);
    Gtk::Button& customButton = makeButton("tracker-custom-color", l10n_.trackerDialogCustomColor());
    customButton.set_relief(Gtk::RELIEF_NONE);
    customButton.set_halign(Gtk::ALIGN_START);
    customButton.set_margin_top(4);
    form_.pack_start(customButton, Gtk::PACK_SHRINK);
    lifetime_.connect(customButton.signal_clicked(), [this] { pickCustomColor(); });

    goal_.set_label(l10n_.trackerDialogReadingGoal());
    goal_.set_name("tracker-goal");
    goal_.set_margin_top(16);
    form_.pack_start(goal_, Gtk::PACK_SHRINK);
    // set_active() in refresh() emits this signal too. Without the check, showing a tracker with a
    // goal would run the toggle on the draft again.
    lifetime_.connect(goal_.signal_toggled(), [this] {
      if (refreshing_) return;
      draft_ = applyTrackerGoalToggle(draft_, goal_.get_active(), trackerToday());
      refresh();
    });

    // Stays out of show_all, because refresh() shows these rows only for a tracker with a goal.
    goalBox_.set_no_show_all(true);
    startDateRow_ = &addDateRow("tracker-start-date", l10n_.trackerDialogStartDate(), startDate_, true);
    targetDateRow_ = &addDateRow("tracker-target-date", l10n_.trackerDialogTargetDate(), targetDate_, false);
    Gtk::Label& modeHeading = makeHeading(l10n_.trackerDialogModeHeading());
    modeHeading.set_margin_top(8);
    goalBox_.pack_start(modeHeading, Gtk::PACK_SHRINK);
    mode1_.set_label(l10n_.trackerDialogMode1());
    mode2_.set_label(l10n_.trackerDialogMode2());
    mode1_.set_name("tracker-mode-1");
    mode2_.set_name("tracker-mode-2");
    mode2_.join_group(mode1_);
    for (Gtk::RadioButton* mode : {&mode1_, &mode2_}) {
      // The label child exists only because set_label() was called above; the cast depends on that
      // order.
      static_cast<Gtk::Label*>(mode->get_child())->set_line_wrap(true);
      goalBox_.pack_start(*mode, Gtk::PACK_SHRINK);
    }
    // The two buttons form a group, so each switch between them toggles the first one as well, and
    // one connection is enough.
    lifetime_.connect(mode1_.signal_toggled(), [this] { chooseMode(); });
    form_.pack_start(goalBox_, Gtk::PACK_SHRINK);

    error_.set_name("tracker-error");
    error_.set_xalign(0);
    error_.set_line_wrap(true);
    error_.set_margin_top(8);
    error_.set_no_show_all(true);
    form_.pack_start(error_, Gtk::PACK_SHRINK);
  }

  // Builds a flat button with the heading over the date. The date label belongs to the editor,
  // which rewrites its text in refresh(); the flag tells pickDate() which of the two dates to
  // change.
  Gtk::Button& addDateRow(const std::string& name, const std::string& title, Gtk::Label& value, bool start) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name(name);
    button->set_relief(Gtk::RELIEF_NONE);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    column->pack_start(makeHeading(title), Gtk::PACK_SHRINK);
    value.set_xalign(0);
    column->pack_start(value, Gtk::PACK_SHRINK);
    button->add(*column);
    goalBox_.pack_start(*button, Gtk::PACK_SHRINK);
    lifetime_.connect(button->signal_clicked(), [this, start, title] { pickDate(start, title); });
    return *button;
  }

  void buildActions() {
    Gtk::Box& actions = makeActions();
    // A new tracker has nothing to delete, so delete_ stays null and setSaving() has to test for
    // it.
    if (!isNew_) {
      delete_ = &makeButton("tracker-delete", l10n_.trackerDialogDelete());
      actions.pack_start(*delete_, Gtk::PACK_SHRINK);
      lifetime_.connect(delete_->signal_clicked(), [this] { confirmDelete(); });
    }
    cancel_ = &makeButton("tracker-cancel", l10n_.trackerDialogCancel());
    actions.pack_start(*cancel_, Gtk::PACK_SHRINK);
    save_.set_name("tracker-save");
    emphasise(save_);
    saveText_.set_text(l10n_.trackerDialogSave());
    spinner_.set_size_request(18, 18);
    // The spinner takes the place of the button's text during a save, and setSaving() alone shows
    // it.
    spinner_.set_no_show_all(true);
    auto* saveContent = Gtk::make_managed<Gtk::Box>();
    saveContent->pack_start(saveText_, Gtk::PACK_SHRINK);
    saveContent->pack_start(spinner_, Gtk::PACK_SHRINK);
    save_.add(*saveContent);
    actions.pack_start(save_, Gtk::PACK_SHRINK);
    pack_start(actions, Gtk::PACK_SHRINK);
    // Closing with false tells the caller that nothing was changed; a finished save or delete
    // closes with true.
    lifetime_.connect(cancel_->signal_clicked(), [this] { dialog_.close(false); });
    lifetime_.connect(save_.signal_clicked(), [this] { save(); });
  }

  // Copies the draft into the widgets, never the other way, and may be called after any change.
  // The flag covers the whole body because setting the check box and the radio buttons emits their
  // signals.
  void refresh() {
    refreshing_ = true;
    const bool preset = isTrackerPresetColor(draft_.colorRef);
    for (std::size_t i = 0; i < presets_.size(); ++i) {
      presets_[i]->set(l10n_, trackerPresetColorRefs[i], trackerPresetColorRefs[i] == draft_.colorRef);
    }
    // Always drawn as selected: when the colour is a preset, the next line hides this swatch, so
    // the state is never seen wrong.
    custom_->set(l10n_, draft_.colorRef, true);
    custom_->set_visible(!preset);
    // A target date is what makes a goal. The start date may be missing even then, and its row
    // shows an empty text.
    const bool hasGoal = draft_.targetDate.has_value();
    goal_.set_active(hasGoal);
    if (!hasGoal) goalBox_.hide();
    if (hasGoal) {
      revealTrackerBox(goalBox_);
      startDate_.set_text(draft_.targetStart ? formatTrackerDate(*draft_.targetStart) : "");
      targetDate_.set_text(formatTrackerDate(*draft_.targetDate));
      // The rows are named by their headings; their dates are read after them.
      startDateRow_->get_accessible()->set_description(startDate_.get_text());
      targetDateRow_->get_accessible()->set_description(targetDate_.get_text());
      (draft_.targetMode == 2 ? mode2_ : mode1_).set_active(true);
    }
    refreshing_ = false;
  }

  // Needs no refresh(), as the radio buttons already show the choice. A stored mode other than 2
  // is displayed as the first one, but the draft keeps it until the user switches.
  void chooseMode() {
    if (refreshing_) return;
    draft_ = draft_.copyWith({.targetMode = mode2_.get_active() ? 2 : 1});
  }

  // No text hides the line. The colour is read from the theme at the time of the call and becomes
  // part of the markup.
  void setError(std::optional<std::string> text) {
    error_.set_visible(text.has_value());
    if (text) error_.set_markup(trackerRun(*text, themeColorSchemeOf(*this).error, false));
  }

  void setSaving(bool saving) {
    // A button that goes insensitive would take the focus out of the dialog,
    // and Escape with it: the name field holds it meanwhile.
    for (Gtk::Button* button : {delete_, cancel_, &save_}) {
      // This loop has to finish before any button goes insensitive, as has_focus() would no longer
      // find the button that held the focus.
      if (saving && button && button->has_focus()) name_.grab_focus_without_selecting();
    }
    saving_ = saving;
    for (Gtk::Button* button : {delete_, cancel_, &save_}) {
      if (button) button->set_sensitive(!saving);
    }
    saveText_.set_visible(!saving);
    spinner_.set_visible(saving);
    if (saving) {
      spinner_.start();
    } else {
      spinner_.stop();
    }
  }

  // Sends a copy of the draft with the trimmed name to the store and waits for the result. The
  // draft and the entry are left alone, so after a failure the user goes on from the text as
  // typed.
  void save() {
    // Keeps a second activation from starting another write while the first is running.
    if (saving_) return;
    setSaving(true);
    setError(std::nullopt);
    std::string name = name_.get_text();
    // Trims ASCII white space at both ends. For "  Plan A " the first and last kept positions are
    // 2 and 7, so substr(2, 6) gives "Plan A". A name of blanks alone has no first position and
    // becomes empty.
    const auto first = name.find_first_not_of(" \t\r\n\v\f");
    name = first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(" \t\r\n\v\f") - first + 1);
    container_.notifier(trackersProvider)
        .upsert(draft_.copyWith({.name = name}))
        .onSettled(lifetime_.guarded([this, name](TaskResult<std::optional<std::string>> result) {
          // Three outcomes are told apart: an error means the operation failed, a code means the
          // tracker was turned down, and no code means it was saved.
          if (result.hasError()) {
            setSaving(false);
            setError(reportSaveFailure(l10n_, SavedItem::tracker(name), result.error()));
            return;
          }
          const std::optional<std::string> code = result.get();
          if (!code) {
            // The buttons stay insensitive, since the dialog is going away.
            dialog_.close(true);
            return;
          }
          setSaving(false);
          setError(localizeTrackerError(l10n_, code));
          // Returns to the name without selecting it, so the next key adds to the text instead of
          // replacing it.
          name_.grab_focus_without_selecting();
        }));
  }

  // Asks first and deletes only on a clear yes. The texts are copied into the builder, so it does
  // not depend on this box.
  void confirmDelete() {
    DesktopDialogShell::showCompact<bool>(*this, [l10n = l10n_](DesktopDialogRoute& confirm) -> Gtk::Widget& {
      return confirmDeleteBox(confirm, l10n);
    }).then(lifetime_.guarded([this](const std::optional<bool>& yes) {
      // Closing the question without an answer gives no value, which counts as no.
      if (!yes.value_or(false)) return;
      // A delete uses the same waiting state as a save, so the other buttons are blocked and the
      // spinner runs on the Save button.
      setSaving(true);
      container_.notifier(trackersProvider)
          .deleteTracker(draft_.guid)
          .onSettled(lifetime_.guarded([this](TaskResult<std::optional<std::string>> result) {
            if (result.hasError()) {
              setSaving(false);
              // Names the tracker as it was when the editor opened. The draft never takes over
              // text typed into the entry, which may differ from the stored name.
              setError(reportSaveFailure(l10n_, SavedItem::tracker(draft_.name), result.error(), SaveAction::remove));
              return;
            }
            dialog_.close(true);
          }));
    }));
  }

  // Opens at the date already in the draft, or at today if there is none. The choice of date is
  // captured by value, because the answer comes after this method has returned.
  void pickDate(bool start, const std::string& title) {
    const TrackerDate initial =
        (start ? draft_.targetStart : draft_.targetDate).value_or(trackerToday());
    DesktopDialogShell::showCompact<TrackerDate>(
        *this,
        [l10n = l10n_, title, initial](DesktopDialogRoute& picker) -> Gtk::Widget& {
          return *Gtk::make_managed<DatePickerBox>(picker, l10n, title, initial);
        })
        .then(lifetime_.guarded([this, start](const std::optional<TrackerDate>& picked) {
          // A dismissed picker leaves the draft as it was.
          if (!picked) return;
          draft_ = start ? draft_.copyWith({.targetStart = *picked}) : draft_.copyWith({.targetDate = *picked});
          refresh();
        }));
  }

  // Starts from the draft's colour, whether preset or custom. If the picked reference equals a
  // preset, refresh() marks that preset and hides the custom swatch.
  void pickCustomColor() {
    DesktopDialogShell::showCompact<std::int64_t>(
        *this,
        [l10n = l10n_, colorRef = draft_.colorRef](DesktopDialogRoute& picker) -> Gtk::Widget& {
          return *Gtk::make_managed<ColorPickerBox>(picker, l10n, colorRef);
        })
        .then(lifetime_.guarded([this](const std::optional<std::int64_t>& picked) {
          if (!picked) return;
          draft_ = draft_.copyWith({.colorRef = *picked});
          refresh();
        }));
  }

  DesktopDialogRoute& dialog_;
  lumenar::Container& container_;
  AppLocalizations l10n_;
  // The working copy of the tracker. Its name is the one it was opened with; the current text is
  // in name_.
  ReadingTracker draft_;
  bool isNew_;
  bool saving_ = false;
  bool refreshing_ = false;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box form_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Entry name_;
  // The swatches' own margins keep their circles 8 apart.
  TrackerFocusGrid swatches_{0, 0, DesktopWrapAlign::start, true};
  // In the order of trackerPresetColorRefs, as refresh() uses one index for both.
  std::vector<ColorSwatch*> presets_;
  // The presets and the custom colour, for the arrow keys.
  std::vector<TrackerFocusCell*> swatchCells_;
  ColorSwatch* custom_ = nullptr;
  Gtk::CheckButton goal_;
  Gtk::Box goalBox_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Label startDate_;
  Gtk::Label targetDate_;
  Gtk::Button* startDateRow_ = nullptr;
  Gtk::Button* targetDateRow_ = nullptr;
  Gtk::RadioButton mode1_;
  Gtk::RadioButton mode2_;
  Gtk::Label error_;
  Gtk::Button* delete_ = nullptr;
  Gtk::Button* cancel_ = nullptr;
  Gtk::Button save_;
  Gtk::Label saveText_;
  Gtk::Spinner spinner_;
  // Declared last and therefore destroyed first, before the widgets and the draft that its
  // callbacks use.
  WidgetLifetime lifetime_;
};

}  // namespace

// No code gives an empty text. A code that is not listed here is shown unchanged, so a new one
// needs its own line to be translated.
std::string localizeTrackerError(const AppLocalizations& l10n, const std::optional<std::string>& code) {
  if (!code) return {};
  if (*code == "trackerValidationEmptyName") return l10n.trackerValidationEmptyName();
  if (*code == "trackerValidationMissingStartDate") return l10n.trackerValidationMissingStartDate();
  if (*code == "trackerValidationDuplicateName") return l10n.trackerValidationDuplicateName();
  return *code;
}

// Applied both to the date a picker opens with and to the one it returns. 31 December 1999 becomes
// 1 January 2000, and a date within the limits is unchanged.
TrackerDate clampTrackerPickedDate(TrackerDate date) {
  return std::clamp(date, kFirstPickable, kLastPickable,
                    [](const TrackerDate& a, const TrackerDate& b) { return std::chrono::sys_days(a) < std::chrono::sys_days(b); });
}

// The result is true after a save and also after a delete, so the caller cannot tell the two apart
// from it; Cancel gives false.
Completion<std::optional<bool>> TrackerEditDialog::show(Gtk::Widget& inside, Container& container,
                                                        ReadingTracker tracker, bool isNew) {
  // The container is held by reference and has to outlive the dialog. The tracker is moved into
  // the builder, which passes a copy to the editor, so the caller's object is never edited.
  return DesktopDialogShell::showCompact<bool>(
      inside, [&container, tracker = std::move(tracker), isNew](DesktopDialogRoute& dialog) -> Gtk::Widget& {
        return *Gtk::make_managed<TrackerEditBox>(dialog, container, tracker, isNew);
      });
}

}  // namespace lumenar
