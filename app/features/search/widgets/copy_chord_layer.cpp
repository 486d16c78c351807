/*
 * Turns key presses into chords and looks them up in a list of copy profiles that a provider
 * listener keeps current. handleKey() either copies at once, starts a wait for a second stroke or
 * lets the key pass. During a wait, pendingChord_, pendingCandidates_, the timer and the toast
 * belong together: startPending() sets them and cancelPending() clears them as one. The free
 * functions translate GDK keys and answer questions about focus and the active tab.
 */
#include "features/search/widgets/copy_chord_layer.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtkmm/editable.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <variant>

#include "core/formatting/copy_profile/copy_shortcut_dispatch.h"
#include "core/widgets/layer_stack.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/copy_profiles/providers/copy_profiles_provider.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

namespace {

constexpr unsigned kPendingChordMs = 2000;

// Names the keys that have no printable character of their own, plus space; the rest become other
// and are told apart by their label. Shift+Tab arrives as ISO_Left_Tab, hence the second Tab case.
LogicalKey logicalKeyOf(std::uint32_t keyval) {
  switch (keyval) {
    case GDK_KEY_Tab: case GDK_KEY_ISO_Left_Tab: return LogicalKey::tab;
    case GDK_KEY_space: return LogicalKey::space;
    case GDK_KEY_Return: case GDK_KEY_KP_Enter: return LogicalKey::enter;
    case GDK_KEY_Escape: return LogicalKey::escape;
    case GDK_KEY_BackSpace: return LogicalKey::backspace;
    case GDK_KEY_Delete: return LogicalKey::deleteKey;
    case GDK_KEY_Insert: return LogicalKey::insert;
    case GDK_KEY_Home: return LogicalKey::home;
    case GDK_KEY_End: return LogicalKey::end;
    case GDK_KEY_Page_Up: return LogicalKey::pageUp;
    case GDK_KEY_Page_Down: return LogicalKey::pageDown;
    case GDK_KEY_Up: return LogicalKey::arrowUp;
    case GDK_KEY_Down: return LogicalKey::arrowDown;
    case GDK_KEY_Left: return LogicalKey::arrowLeft;
    case GDK_KEY_Right: return LogicalKey::arrowRight;
    case GDK_KEY_Control_L: return LogicalKey::controlLeft;
    case GDK_KEY_Control_R: return LogicalKey::controlRight;
    case GDK_KEY_Shift_L: return LogicalKey::shiftLeft;
    case GDK_KEY_Shift_R: return LogicalKey::shiftRight;
    case GDK_KEY_Alt_L: return LogicalKey::altLeft;
    case GDK_KEY_Alt_R: return LogicalKey::altRight;
    case GDK_KEY_Meta_L: case GDK_KEY_Super_L: return LogicalKey::metaLeft;
    case GDK_KEY_Meta_R: case GDK_KEY_Super_R: return LogicalKey::metaRight;
    default: break;
  }
  // GDK numbers F1 to F24 without gaps, and LogicalKey must list them in the same order. F5 is
  // offset 4, so it becomes f1 + 4.
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) {
    return static_cast<LogicalKey>(static_cast<unsigned>(LogicalKey::f1) + (keyval - GDK_KEY_F1));
  }
  return LogicalKey::other;
}

}  // namespace

// Describes a key by its logical name or, when it has none, by the character it types.
KeyDownEvent keyDownEventOf(const KeyStroke& stroke) {
  KeyDownEvent event;
  event.key = logicalKeyOf(stroke.keyval);
  if (event.key == LogicalKey::other) {
    const gunichar c = gdk_keyval_to_unicode(stroke.rawKeyval != 0 ? stroke.rawKeyval : stroke.keyval);
    // Leaves the label empty for control characters, for Delete's 0x7F and for the 0 that GDK
    // returns when a key has no character.
    if (c >= 0x20 && c != 0x7F) {
      char buffer[8] = {};
      const int length = g_unichar_to_utf8(c, buffer);
      // g_unichar_to_utf8 writes no terminator, so the length is needed: é, for example, gives two
      // bytes.
      event.label.assign(buffer, static_cast<std::size_t>(length));
    }
  }
  // A stroke tells which modifiers are down but not on which side, so the left key stands for
  // either.
  HeldKeys held;
  if (stroke.has(kKeyModifierControl)) held = held.with(LogicalKey::controlLeft);
  if (stroke.has(kKeyModifierShift)) held = held.with(LogicalKey::shiftLeft);
  if (stroke.has(kKeyModifierAlt)) held = held.with(LogicalKey::altLeft);
  if (event.key != LogicalKey::other) held = held.with(event.key);
  event.held = held;
  return event;
}

// A read-only field doesn't count, since it takes no typing. No window or no focus gives false.
bool primaryFocusIsEditableText(Gtk::Widget& place) {
  auto* window = dynamic_cast<Gtk::Window*>(place.get_toplevel());
  if (window == nullptr) return false;
  Gtk::Widget* focus = window->get_focus();
  if (focus == nullptr) return false;
  if (auto* editable = dynamic_cast<Gtk::Editable*>(focus)) return editable->get_editable();
  if (auto* text = dynamic_cast<Gtk::TextView*>(focus)) return text->get_editable();
  return false;
}

bool searchTabIsActive(Container& container, int tabId) {
  return tabId == 0 || container.read(workspaceTabsProvider).activeTabId == tabId;
}

CopyChordShortcutLayer::CopyChordShortcutLayer(Container& container, int tabId, Gtk::Widget& place, Actions actions)
    : container_(container), tabId_(tabId), place_(place), actions_(std::move(actions)) {
  // While the profiles are loading or have failed the list is empty, even if an error still
  // carries older values. Profile chords then match nothing, but the default copy still works.
  lifetime_.hold(container_.listen(
      copyProfilesProvider,
      [this](const AsyncValue<std::vector<CopyProfile>>& value) {
        const std::vector<CopyProfile>* list = value.valueOrNull();
        profiles_ = list != nullptr && !value.hasError() ? *list : std::vector<CopyProfile>{};
      },
      ListenOptions::immediately()));
  lifetime_.connect(place_.signal_hierarchy_changed(), [this](Gtk::Widget*) { attach(); });
  attach();
}

// Ends a wait while the toast and the timer slot still exist.
CopyChordShortcutLayer::~CopyChordShortcutLayer() { cancelPending(); }

// Tried at construction and again on hierarchy changes, until place has both a layer stack and a
// window; after that it does nothing.
void CopyChordShortcutLayer::attach() {
  if (attached_) return;
  LayerStack* stack = LayerStack::find(place_);
  auto* window = dynamic_cast<Gtk::Window*>(place_.get_toplevel());
  if (stack == nullptr || window == nullptr) return;
  attached_ = true;
  // gtkmm runs this handler after the window's own, so the focus check already sees the new
  // widget.
  lifetime_.put(focusWatch_, window->signal_set_focus().connect([this](Gtk::Widget*) {
    if (pending() && primaryFocusIsEditableText(place_)) cancelPending();
  }));
}

// Returns true when the key is used up. The order of the checks decides who wins: a waiting chord,
// then the text field's clipboard keys, then the profiles, then the default copy.
bool CopyChordShortcutLayer::handleKey(const KeyStroke& stroke) {
  if (stroke.kind != KeyEventKind::down || !searchTabIsActive(container_, tabId_)) return false;
  const bool editing = primaryFocusIsEditableText(place_);
  const CopyShortcutChord chord = chordFromKeyEvent(keyDownEventOf(stroke));
  if (pendingChord_) {
    if (stroke.keyval == GDK_KEY_Escape) {
      cancelPending();
      return true;
    }
    // Matching must come before cancelPending(), which clears the candidates; the match is a copy
    // and survives that. The wait is over before the copy action runs.
    const std::optional<CopyProfile> matched = matchSecondStroke(pendingCandidates_, chord);
    cancelPending();
    if (matched && actions_.copyWithProfile) actions_.copyWithProfile(*matched);
    return true;
  }
  // Leaves these chords to the text field even if a profile uses one. Other profile chords do work
  // while typing.
  if (editing && isTextEditingClipboardChord(chord)) return false;
  if (chord.isEmpty()) return false;
  const CopyShortcutLookup lookup = lookupCopyShortcut(profiles_, chord);
  if (const auto* direct = std::get_if<CopyShortcutDirect>(&lookup)) {
    if (actions_.copyWithProfile) actions_.copyWithProfile(direct->profile);
    return true;
  }
  if (const auto* waiting = std::get_if<CopyShortcutPending>(&lookup)) {
    startPending(waiting->firstChord, waiting->candidates);
    return true;
  }
  if (editing) return false;
  if (chordsMatch(chord, CopyShortcutChord{true, false, false, "C"})) {
    if (actions_.copyDefault) actions_.copyDefault();
    return true;
  }
  return false;
}

// Takes the candidates by value, so the clearing of an earlier wait can't empty them. The toast
// reads pendingCandidates_ because the parameter has been moved from by then.
void CopyChordShortcutLayer::startPending(const CopyShortcutChord& chord, std::vector<CopyProfile> candidates) {
  cancelPending();
  pendingChord_ = chord;
  pendingCandidates_ = std::move(candidates);
  // Made for the first wait and kept for later ones.
  if (!toasts_) toasts_ = std::make_unique<CopyChordToastOverlay>(place_);
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  toasts_->show(makeCopyChordPendingToast(l10n.searchCopyChordPendingChord(formatCopyShortcutChord(chord)),
                                          l10n.searchCopyChordPendingOptions(formatSecondStrokeOptions(pendingCandidates_))));
  lifetime_.put(pendingTimer_, Glib::signal_timeout().connect(
                                   [this] {
                                     cancelPending();
                                     // Makes the timer fire once.
                                     return false;
                                   },
                                   kPendingChordMs));
}

// The single way out of a wait. It is also called when nothing is waiting, so each step must do no
// harm then.
void CopyChordShortcutLayer::cancelPending() {
  lifetime_.end(pendingTimer_);
  pendingChord_.reset();
  pendingCandidates_.clear();
  if (toasts_) toasts_->dismiss();
}

}  // namespace lumenar
