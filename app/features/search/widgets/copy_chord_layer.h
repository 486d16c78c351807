#pragma once

// The copy chords of a search tab: a window-wide key handler that turns the
// copy profiles' chords into copies of the tab's selection, wherever the
// focus is. A two-stroke chord waits 2 seconds for its second stroke with a
// toast that names it; any next press ends the wait (a wrong stroke is
// swallowed), as do Escape, the focus entering a text field, the timer and
// the layer going away. Primary+C copies with the default profile when no
// profile takes it and no text field has the focus. The layer acts only
// while its tab is the active one (tab id 0 always is).

#include <gtkmm/widget.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/formatting/copy_profile/copy_profile.h"
#include "core/shortcuts/key_event.h"
#include "core/state/container.h"
#include "core/widgets/model/key_dispatch.h"
#include "core/widgets/widget_lifetime.h"
#include "features/search/widgets/copy_chord_toast.h"

namespace lumenar {

// The logic layers' form of a key press seen by the window's dispatcher.
KeyDownEvent keyDownEventOf(const KeyStroke& stroke);

// The focus of place's window is in a text field that takes typing.
bool primaryFocusIsEditableText(Gtk::Widget& place);

// The tab with that id is the workspace's active one (0: always).
bool searchTabIsActive(Container& container, int tabId);

class CopyChordShortcutLayer {
 public:
  struct Actions {
    std::function<void(const CopyProfile&)> copyWithProfile;
    std::function<void()> copyDefault;
  };

  // Watches the window's focus from the moment place stands in a window's
  // layer stack. Its owner offers it the window's keys (handleKey), ahead of
  // the tab's query focus layer, so that a stroke of a chord never also
  // types into the query.
  CopyChordShortcutLayer(Container& container, int tabId, Gtk::Widget& place, Actions actions);
  ~CopyChordShortcutLayer();
  CopyChordShortcutLayer(const CopyChordShortcutLayer&) = delete;
  CopyChordShortcutLayer& operator=(const CopyChordShortcutLayer&) = delete;

  bool handleKey(const KeyStroke& stroke);
  bool pending() const { return pendingChord_.has_value(); }

 private:
  void attach();
  void startPending(const CopyShortcutChord& chord, std::vector<CopyProfile> candidates);
  void cancelPending();

  Container& container_;
  const int tabId_;
  Gtk::Widget& place_;
  Actions actions_;
  std::vector<CopyProfile> profiles_;
  std::optional<CopyShortcutChord> pendingChord_;
  std::vector<CopyProfile> pendingCandidates_;
  std::unique_ptr<CopyChordToastOverlay> toasts_;
  bool attached_ = false;
  Lifetime::Slot pendingTimer_;
  Lifetime::Slot focusWatch_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
