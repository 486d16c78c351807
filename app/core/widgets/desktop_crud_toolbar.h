#pragma once

// The toolbar over a management table: New (filled, plus icon), then
// Modify, Duplicate and Delete (outlined, with pencil, copy and bin icons),
// in one row that wraps when the width is short. A button is enabled
// exactly when its action is given and the toolbar is not busy; owners give
// no Modify, Duplicate or Delete action while no row is selected.
//
//   auto* toolbar = Gtk::make_managed<DesktopCrudToolbar>(
//       DesktopCrudLabels{l10n.newLabel(), l10n.modify(), l10n.duplicate(), l10n.remove()});
//   toolbar->update({.onNew = [this] { createNew(); },
//                    .onModify = selected ? std::function<void()>([this] { modifySelected(); }) : nullptr},
//                   modalRunning);

#include <gtkmm/button.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/base/geometry.h"
#include "core/widgets/kit_container.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

struct DesktopCrudLabels {
  std::string newLabel;
  std::string modifyLabel;
  std::string duplicateLabel;
  std::string deleteLabel;
};

struct DesktopCrudActions {
  std::function<void()> onNew{};
  std::function<void()> onModify{};
  std::function<void()> onDuplicate{};
  std::function<void()> onDelete{};
};

class DesktopCrudToolbar : public HeightForWidthContainer {
 public:
  explicit DesktopCrudToolbar(const DesktopCrudLabels& labels, DesktopCrudActions actions = {}, bool busy = false);
  ~DesktopCrudToolbar() override;

  void update(DesktopCrudActions actions, bool busy);
  void setLabels(const DesktopCrudLabels& labels);

  // New, Modify, Duplicate, Delete.
  Gtk::Button& button(std::size_t position) { return buttons_[position]; }

 protected:
  std::vector<Gtk::Widget*> layoutChildren() override;
  void preferredWidth(int& minimum, int& natural) const override;
  void preferredHeightFor(int width, int& minimum, int& natural) const override;
  void place(const Gtk::Allocation& allocation) override;
  void on_remove(Gtk::Widget* child) override;

 private:
  void refresh();
  // The buttons' natural sizes, shown ones only (a hidden one takes no room).
  std::vector<Size> buttonSizes() const;

  DesktopCrudActions actions_;
  bool busy_ = false;
  std::array<Gtk::Button, 4> buttons_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
