#pragma once

// The split "Copy" button of the search query bar: the left half copies the
// selected results with the default copy profile; the right half opens the
// menu that chooses the typographic profile of every later copy, in every
// tab: "Default based on language" or one profile. The menu half is disabled
// (its arrow faded) while the profiles or the choice load, after they
// failed, and when there is no profile.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/separator.h>

#include <functional>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

inline constexpr const char* kAutomaticTypographyChoice = "__automatic__";

class SearchCopyTypographyButton : public Gtk::Box {
 public:
  SearchCopyTypographyButton(lumenar::Container& container, std::function<void()> onCopy);

  bool menuEnabled() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void updateTexts();
  void updateMenuHalf();
  void showTypographicMenu();

  lumenar::Container& container_;
  std::function<void()> onCopy_;
  Gtk::Button copy_;
  Gtk::Separator divider_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Button menu_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
