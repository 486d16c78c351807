#pragma once

// The rows the settings pages are made of: a titled section, subsection
// titles and indentation, a switch row, a group of radio choices and a menu
// row that opens a popup menu of options. A row only shows the value its
// owner gives it (setValue, built once and updated in place) and hands a new
// value to the owner's change callback; the owner writes the preference and
// sets the row again from the cell. Setting a row from state never calls the
// callback back: its handlers are blocked while it syncs.
//
//   auto* accents = Gtk::make_managed<SettingsSwitchRow>(l10n.settingsIgnoreAccents(), "", options.ignoreAccents,
//                                                        [this](bool on) { writeIgnoreAccents(on); });
//   ...
//   accents->setValue(container.read(searchDefaultTextOptionsProvider).ignoreAccents);

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/switch.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/widgets/widget_lifetime.h"

namespace lumenar {

inline constexpr int kSettingsMenuWidth = 220;

// The title in the medium title style, 8 pixels, then the content.
class SettingsSection : public Gtk::Box {
 public:
  // content is managed; the section takes it.
  SettingsSection(const std::string& title, Gtk::Widget& content);
  void setTitle(const std::string& title) { title_.set_text(title); }

 private:
  Gtk::Label title_;
};

enum class SettingsSubsectionLevel { primary, secondary };

class SettingsSubsectionTitle : public Gtk::Label {
 public:
  SettingsSubsectionTitle(const std::string& title, SettingsSubsectionLevel level);
};

// Its content 16 pixels in from the left.
class SettingsSubsectionIndent : public Gtk::Box {
 public:
  explicit SettingsSubsectionIndent(Gtk::Widget& content);
};

// The label and the optional description of a row, one above the other.
class SettingsRowText : public Gtk::Box {
 public:
  SettingsRowText(const std::string& label, const std::string& description);
  void setTexts(const std::string& label, const std::string& description);
  // The row's control is named by the label and described by the
  // description, in whatever language they are set.
  void labelControl(Gtk::Widget& control);
  Gtk::Label& label() { return label_; }

 private:
  Gtk::Label label_;
  Gtk::Label description_;
};

// A label (and description) on the left, a switch on the right. A click
// anywhere on the row asks for the opposite of the current value; the switch
// itself (keyboard included) asks for its new value.
class SettingsSwitchRow : public Gtk::EventBox {
 public:
  SettingsSwitchRow(const std::string& label, const std::string& description, bool value,
                    std::function<void(bool)> onChange);

  bool value() const { return value_; }
  void setValue(bool value);
  void setTexts(const std::string& label, const std::string& description) { text_.setTexts(label, description); }

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  void showValue();

  bool value_;
  std::function<void(bool)> onChange_;
  Gtk::Box row_;
  SettingsRowText text_;
  Gtk::Switch switch_;
  sigc::connection switched_;
  WidgetLifetime lifetime_;
};

// One row per choice: a radio button whose content is an optional leading
// picture and the choice's label (read as the radio's name). A click anywhere
// on a row, Space, or an arrow key moving to it asks for that row's choice,
// also when it is already the current one. Choices are positions; the typed
// group below maps them to values.
class SettingsRadioRows : public Gtk::Box {
 public:
  // leading, when given, makes the picture shown before a row's label.
  SettingsRadioRows(const std::string& description, std::size_t choiceCount, std::function<void(std::size_t)> onChoose,
                    std::function<Gtk::Widget*(std::size_t)> leading = {});

  void setLabels(const std::vector<std::string>& labels);
  void setDescription(const std::string& description);
  // None turns every radio off.
  void setCurrent(std::optional<std::size_t> index);
  std::optional<std::size_t> current() const { return current_; }

 private:
  class Row;

  void chosen(std::size_t index);

  Gtk::Label description_;
  std::vector<Row*> rows_;
  Gtk::RadioButton::Group group_;
  // A hidden member of the group, active when no choice is current.
  Gtk::RadioButton none_;
  std::optional<std::size_t> current_;
  std::function<void(std::size_t)> onChoose_;
  bool syncing_ = false;
  WidgetLifetime lifetime_;
};

template <class T>
class SettingsRadioGroup : public SettingsRadioRows {
 public:
  SettingsRadioGroup(const std::string& description, const T& current, std::vector<T> values,
                     std::function<std::string(const T&)> label, std::function<void(const T&)> onChange,
                     std::function<Gtk::Widget*(const T&)> leading = {})
      : SettingsRadioRows(
            description, values.size(), [this](std::size_t i) { onChange_(values_[i]); },
            leading ? std::function<Gtk::Widget*(std::size_t)>(
                          [values, leading](std::size_t i) { return leading(values[i]); })
                    : std::function<Gtk::Widget*(std::size_t)>()),
        values_(std::move(values)),
        label_(std::move(label)),
        onChange_(std::move(onChange)) {
    relabel();
    setValue(current);
  }

  void setValue(const T& value) {
    std::optional<std::size_t> index;
    for (std::size_t i = 0; i < values_.size(); ++i) {
      if (values_[i] == value) index = i;
    }
    setCurrent(index);
  }
  // The labels again (the interface language changed).
  void relabel() {
    std::vector<std::string> labels;
    for (const T& value : values_) labels.push_back(label_(value));
    setLabels(labels);
  }

 private:
  std::vector<T> values_;
  std::function<std::string(const T&)> label_;
  std::function<void(const T&)> onChange_;
};

// The value box of a menu row: the value's label cut with an ellipsis and a
// drop-down arrow, in a rounded box. It is the row's Tab stop: Space or Enter
// opens the menu, and assistive tools read it by the row's label, with the
// value as its description.
class SettingsMenuValueBox : public Gtk::Button {
 public:
  SettingsMenuValueBox();
  void setText(const std::string& text);

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;

 private:
  Gtk::Box content_;
  Gtk::Label text_;
  Gtk::Image arrow_;
};

// A label (and description) on the left, the value box on the right. A
// click on the row, or Space or Enter on the value box, opens a menu of the
// options below the value box, the current one checked; a choice is handed
// to the callback when the row is still on screen. A disabled row draws its
// box at half opacity, is no Tab stop and opens nothing. The typed row below
// maps positions to values.
class SettingsMenuRows : public Gtk::EventBox {
 public:
  SettingsMenuRows(const std::string& label, const std::string& description, std::function<void(std::size_t)> onChoose);

  void setTexts(const std::string& label, const std::string& description) { text_.setTexts(label, description); }
  // The options' labels, the current one (none checks nothing) and the text
  // of the value box.
  void setOptions(std::vector<std::string> labels, std::optional<std::size_t> current, const std::string& valueLabel);
  void setEnabled(bool enabled);
  bool enabled() const { return enabled_; }
  // Opens the menu; nothing when disabled or while the value box has no box.
  void showMenu();

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  std::function<void(std::size_t)> onChoose_;
  std::vector<std::string> labels_;
  std::optional<std::size_t> current_;
  bool enabled_ = true;
  Gtk::Box row_;
  SettingsRowText text_;
  SettingsMenuValueBox valueBox_;
  WidgetLifetime lifetime_;
};

template <class T>
struct SettingsMenuOption {
  T value;
  std::string label;
};

template <class T>
class SettingsMenuRow : public SettingsMenuRows {
 public:
  SettingsMenuRow(const std::string& label, const std::string& description, std::function<void(const T&)> onChange)
      : SettingsMenuRows(label, description, [this](std::size_t i) {
          if (i < options_.size()) onChange_(options_[i].value);
        }),
        onChange_(std::move(onChange)) {}

  void setState(std::vector<SettingsMenuOption<T>> options, const T& current, const std::string& valueLabel) {
    options_ = std::move(options);
    std::vector<std::string> labels;
    std::optional<std::size_t> index;
    for (std::size_t i = 0; i < options_.size(); ++i) {
      labels.push_back(options_[i].label);
      if (options_[i].value == current) index = i;
    }
    setOptions(std::move(labels), index, valueLabel);
  }

 private:
  std::vector<SettingsMenuOption<T>> options_;
  std::function<void(const T&)> onChange_;
};

}  // namespace lumenar
