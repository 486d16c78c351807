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
//
// It fades and slides in once it is on screen, and out through leave(),
// while its host retires its layer from the stack (LayerStack::retireLayer)
// so that keys and clicks go to the workspace during the fade.

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/base/subscription.h"
#include "core/widgets/frame_animation.h"
#include "core/widgets/model/key_dispatch.h"
#include "core/widgets/widget_lifetime.h"
#include "features/app_shell/models/command_palette_motion.h"
#include "features/app_shell/models/command_palette_query.h"
#include "l10n/app_localizations.h"

namespace lumenar {

struct CommandPaletteActions {
  // The assistant's handoffToShortcuts.
  std::function<void()> showShortcuts;
  // The assistant's queueAfterClose.
  std::function<void(std::function<void()>)> queueAfterClose;
  // Takes the palette off the window, through leave().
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

  // Where the entrance starts, before the palette is shown: from a palette
  // that was still fading out, say, so that the screen does not flicker.
  void enterFrom(double shown);
  // Stops the palette's keys and plays its exit; `gone` runs at its end (at
  // once without animations).
  void leave(std::function<void()> gone);
  // How far it is shown: 0 gone, 1 in place.
  double shown() const { return shown_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void update();
  void run(PaletteTransition transition, std::function<void()> done = {});
  void applyShown(double shown);
  int cardOffsetFor(int height) const;
  void carryOut(const PaletteOutcome& outcome);
  void reveal();
  bool onKey(const KeyStroke& stroke);
  void pointerOver(int row, double xRoot, double yRoot);
  CommandPaletteTile& tile(std::size_t index);

  EntriesSource entries_;
  CommandPaletteActions actions_;
  CommandPaletteModel model_;
  std::vector<PaletteEntry> tree_;
  std::vector<PaletteRow> rows_;
  bool closing_ = false;
  int windowHeight_ = 0;
  int cardHeight_ = 0;
  // The entrance starts when the palette is first mapped.
  double enterFrom_ = 0;
  bool entered_ = false;
  double shown_ = 0;
  int cardOffset_ = 0;
  // Where the pointer was last seen, on the screen.
  std::optional<std::pair<double, double>> pointerAt_;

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
  FrameAnimation motion_{*this};
  AdjustmentAnimation revealScroll_{scroller_, scroller_.get_vadjustment()};
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
