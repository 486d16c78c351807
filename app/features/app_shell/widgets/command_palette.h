#pragma once

// The command palette: a card near the top of the window, over a scrim, with
// a query field and the rows of CommandPaletteModel. It is a layer of the
// window's LayerStack; while it exists it is one of the window's key
// handlers, so its keys work whichever control has the focus. It never runs
// a command itself: a chosen command goes to the assistant (queueAfterClose)
// and the palette closes, and "Keyboard shortcuts" hands over to the sheet.
//
//   auto* palette = Gtk::make_managed<CommandPalette>(entries, actions);
//   stack.addLayer(*palette, {.holdsFocus = true});
//
// The card is built once; its rows are a small pool of tiles updated in
// place (the tree has about fifteen entries). The entries are asked for
// again at every update, so labels follow the interface language.

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <vector>

#include "core/base/subscription.h"
#include "core/widgets/model/key_dispatch.h"
#include "core/widgets/widget_lifetime.h"
#include "features/app_shell/models/command_palette_query.h"
#include "l10n/app_localizations.h"

namespace lumenar {

struct CommandPaletteActions {
  // The assistant's handoffToShortcuts.
  std::function<void()> showShortcuts;
  // The assistant's queueAfterClose.
  std::function<void(std::function<void()>)> queueAfterClose;
  // Takes the palette off the window.
  std::function<void()> close;
};

// One row: icon, breadcrumb over label, and the shortcut or a chevron.
class CommandPaletteTile : public Gtk::EventBox {
 public:
  CommandPaletteTile();

  void show(const PaletteRow& row, bool highlighted);
  const std::string& entryId() const { return entryId_; }

 private:
  std::string entryId_;
  Gtk::Box box_;
  Gtk::Image icon_;
  Gtk::Box texts_;
  Gtk::Label breadcrumb_;
  Gtk::Label label_;
  Gtk::Label shortcut_;
  Gtk::Image chevron_;
};

class CommandPalette : public Gtk::EventBox {
 public:
  using EntriesSource = std::function<std::vector<PaletteEntry>()>;

  CommandPalette(const AppLocalizations& l10n, EntriesSource entries, CommandPaletteActions actions);

  Gtk::Entry& query() { return query_; }
  const CommandPaletteModel& model() const { return model_; }
  // The rows on show, in order.
  const std::vector<PaletteRow>& rows() const { return rows_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void update();
  void carryOut(const PaletteOutcome& outcome);
  void reveal();
  bool onKey(const KeyStroke& stroke);
  CommandPaletteTile& tile(std::size_t index);

  EntriesSource entries_;
  CommandPaletteActions actions_;
  CommandPaletteModel model_;
  std::vector<PaletteEntry> tree_;
  std::vector<PaletteRow> rows_;
  bool closing_ = false;
  int windowHeight_ = 0;
  int cardHeight_ = 0;

  Gtk::Box card_;
  Gtk::EventBox header_;
  Gtk::Box headerBox_;
  Gtk::Image backIcon_;
  Gtk::Label headerTitle_;
  // The field and its hint: GTK hides an entry's own placeholder while the
  // entry has the focus, and the query field always has it.
  Gtk::Overlay queryBox_;
  Gtk::Entry query_;
  Gtk::Label queryHint_;
  Gtk::Box divider_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box list_;
  Gtk::Label noMatches_;
  std::vector<CommandPaletteTile*> tiles_;
  Subscription keys_;
  Lifetime::Slot pendingHeight_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
