#pragma once

// The toolbar of a reader tab: previous book and chapter, the passage field
// (type a reference and press Enter, or open the book and chapter picker),
// next chapter and book, and the edition group (selector, information
// button, display options): one wrapping row from 480 pixels of width on,
// three rows below. Everything it shows comes from the tab's cells; it keeps
// only the field's text and the open picker.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>

#include <functional>
#include <optional>

#include "core/reader/reader_location.h"
#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/reader/models/reader_tab_model.h"
#include "features/reader/providers/reader_providers.h"
#include "features/reader/widgets/edition_info_button.h"
#include "features/reader/widgets/edition_selector.h"
#include "features/reader/widgets/reader_display_options_button.h"
#include "features/reader/widgets/reader_toolbar_box.h"

namespace lumenar {

class PassagePickerOverlay;

struct ReaderOmniboxActions {
  std::function<void(const ReaderLocation&)> navigate;
  std::function<void(const std::string&)> chooseEdition;
  std::function<void()> manageEditions;
};

class ReaderOmnibox : public Gtk::Box {
 public:
  ReaderOmnibox(lumenar::Container& container, int tabId, ReaderOmniboxActions actions);
  ~ReaderOmnibox() override;

  Gtk::Entry& field() { return field_; }
  // Whether the groups stand in one (wrapping) row, at the width given.
  bool oneRow() const;
  // Opens the picker at the tab's canon and location (when it has both).
  void showPicker();
  void hidePicker();
  PassagePickerOverlay* picker() const { return picker_; }

 private:
  void update();
  void syncField(const std::optional<ReaderLocation>& location);
  void submit();

  lumenar::Container& container_;
  int tabId_;
  ReaderOmniboxActions actions_;
  ReaderCanonRef canon_;
  std::optional<ReaderLocation> location_;
  std::optional<std::string> shownAbbr_;
  ReaderNavigationTargets targets_;
  PassagePickerOverlay* picker_ = nullptr;
  Gtk::Box previousGroup_;
  Gtk::Box nextGroup_;
  Gtk::Box editionGroup_;
  Gtk::Button previousBook_;
  Gtk::Button previousChapter_;
  Gtk::Button nextChapter_;
  Gtk::Button nextBook_;
  Gtk::Entry field_;
  BibleEditionSelector selector_;
  BibleEditionInfoButton infoButton_;
  ReaderDisplayOptionsButton displayOptions_;
  ReaderToolbarBox toolbar_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
