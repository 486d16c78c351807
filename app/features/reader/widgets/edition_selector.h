#pragma once

// The drop-down field with which a reader or search tab chooses its
// edition: the name of the edition in use and an arrow, a menu of every
// offered edition with a check mark on the current one and a last entry
// "Manage Bibles". It keeps no choice: the owner stores what onSelected
// reports and hands the selector its new configuration with setEditions.
//
// It also guards the usage notices: after its first frame, whenever it comes
// back on screen (its tab becomes active), whenever the edition it shows
// changes and whenever the user picks an edition, it opens the information
// dialog of an edition whose notice is pending (once per visible period and
// edition, unless picked again) and closes another edition's dialog.
//
//   auto* selector = Gtk::make_managed<BibleEditionSelector>(
//       container, [this](const std::string& abbr) { choose(abbr); }, [this] { openModules(); });
//   selector->setEditions(catalog, catalog.editionIds(), effectiveAbbr);

#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/bible_catalog/bible_catalog.h"
#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/reader/models/edition_selector_model.h"
#include "features/reader/widgets/reader_field_box.h"

namespace lumenar {

class BibleEditionSelector : public ReaderDropDownField {
 public:
  BibleEditionSelector(lumenar::Container& container, std::function<void(const std::string&)> onSelected,
                       std::function<void()> onManage, int width = static_cast<int>(kEditionSelectorWidth));

  // A new configuration; `editionIds` is never empty. Checks after the next
  // frame whether a notice is due.
  void setEditions(BibleCatalog catalog, std::vector<std::string> editionIds, std::optional<std::string> selectedAbbr);

  // The edition shown (the selected one when offered, else the first).
  std::string effectiveAbbr() const;
  // Opens the menu below the field (what a click does).
  void showEditionMenu();

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void openMenu() override { showEditionMenu(); }

 private:
  const BibleMeta* metaOf(const std::string& abbr) const;
  void scheduleShownCheck(bool initial);
  void shownCheck(bool initial);
  bool isShown();
  void perform(const EditionSelectorPrompts::Step& step, const std::string& abbr);

  lumenar::Container& container_;
  std::function<void(const std::string&)> onSelected_;
  std::function<void()> onManage_;
  int width_;
  BibleCatalog catalog_;
  std::vector<std::string> editionIds_;
  std::optional<std::string> selectedAbbr_;
  EditionSelectorPrompts prompts_;
  bool initialChecked_ = false;
  Gtk::Box row_;
  Gtk::Label label_;
  Gtk::Image arrow_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
