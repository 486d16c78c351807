/*
 * Decides which keys of the window belong to the search query and carries them out on the entry.
 * handleKey() returns true for a key it has claimed and false for one that others may still use.
 * Changing the text is separate from placing the caret or selection: the wanted selection is
 * stored in pendingSelectionIntent_ and applied a frame later, once the entry has the focus.
 */
#include "features/search/widgets/query_focus_layer.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <memory>

#include "core/widgets/layer_stack.h"
#include "features/search/widgets/copy_chord_layer.h"

namespace lumenar {

SearchQueryFocusLayer::SearchQueryFocusLayer(Container& container, int tabId, Gtk::Entry& query,
                                             std::function<void()> selectAllResults)
    : container_(container), tabId_(tabId), query_(query), selectAllResults_(std::move(selectAllResults)) {
  lifetime_.connect(query_.signal_focus_in_event(), [this](GdkEventFocus*) {
    onQueryFocusIn();
    return false;
  });
}

bool SearchQueryFocusLayer::handleKey(const KeyStroke& stroke) {
  if (stroke.kind != KeyEventKind::down || !searchTabIsActive(container_, tabId_)) return false;
  LayerStack* stack = LayerStack::find(query_);
  if (stack != nullptr && stack->shortcutsBlocked()) return false;
  const bool editing = primaryFocusIsEditableText(query_);
  const bool queryFocused = query_.has_focus();
  const bool primaryOnly = stroke.only(kKeyModifierControl);
  if (primaryOnly && stroke.keyval == GDK_KEY_f) {
    // Another text field keeps its own Control+F; in the query field the chord selects the text
    // again.
    if (editing && !queryFocused) return false;
    focusQueryAndSelectAll();
    return true;
  }
  if (primaryOnly && stroke.keyval == GDK_KEY_a) {
    if (editing) return false;
    if (selectAllResults_) selectAllResults_();
    return true;
  }
  // From here on a focused text field, the query field included, handles its own keys.
  if (editing) return false;
  if (primaryOnly && stroke.keyval == GDK_KEY_v) {
    pasteReplaceQuery();
    return true;
  }
  if (stroke.modifiers != kKeyModifierNone) return false;
  // Keys without a character, such as F5 or the arrows, give 0 and fail the range test below.
  const gunichar c = gdk_keyval_to_unicode(stroke.rawKeyval != 0 ? stroke.rawKeyval : stroke.keyval);
  // One UTF-16 code unit, printable, not a space.
  if (c < 0x20 || c == 0x7F || c == 0x20 || c > 0xFFFF || g_unichar_isspace(c)) return false;
  const Glib::ustring text(1, c);
  if (awaitingQueryFocus_ && !queryFocused) {
    appendToQuery(text);
  } else {
    replaceQueryAndFocus(text);
    awaitingQueryFocus_ = true;
  }
  return true;
}

void SearchQueryFocusLayer::onQueryFocusIn() {
  awaitingQueryFocus_ = false;
  schedulePendingSelectionApply();
}

void SearchQueryFocusLayer::requestQueryFocusWithIntent(QueryFocusSelectionIntent intent) {
  // Stored before the focus is grabbed, since the focus-in handler reads it.
  pendingSelectionIntent_ = intent;
  // A plain grab_focus() would select the whole text, and the next typed character would overwrite
  // it.
  query_.grab_focus_without_selecting();
  // Needed when the entry already has the focus and no focus-in event follows. If both paths
  // schedule, the second finds the intent cleared.
  schedulePendingSelectionApply();
}

void SearchQueryFocusLayer::schedulePendingSelectionApply() {
  if (pendingSelectionIntent_ == QueryFocusSelectionIntent::none) return;
  lifetime_.afterNextFrame(query_, [this] {
    // Without the focus the intent stays pending for a later focus-in.
    if (query_.has_focus()) applyPendingSelection();
  });
}

void SearchQueryFocusLayer::applyPendingSelection() {
  // Glib::ustring counts characters, as select_region() does: "é" counts as 1, not as its two
  // bytes.
  const int length = static_cast<int>(query_.get_text().size());
  switch (pendingSelectionIntent_) {
    case QueryFocusSelectionIntent::none: return;
    case QueryFocusSelectionIntent::caretAtEnd: query_.select_region(length, length); break;
    case QueryFocusSelectionIntent::selectAll: query_.select_region(0, length); break;
  }
  pendingSelectionIntent_ = QueryFocusSelectionIntent::none;
}

void SearchQueryFocusLayer::replaceQueryAndFocus(const Glib::ustring& text) {
  query_.set_text(text);
  query_.set_position(-1);
  requestQueryFocusWithIntent(QueryFocusSelectionIntent::caretAtEnd);
}

void SearchQueryFocusLayer::appendToQuery(const Glib::ustring& text) {
  query_.set_text(query_.get_text() + text);
  query_.set_position(-1);
}

void SearchQueryFocusLayer::focusQueryAndSelectAll() {
  query_.select_region(0, -1);
  requestQueryFocusWithIntent(QueryFocusSelectionIntent::selectAll);
}

// The clipboard answers later through a callback, so the request carries a guard that tells
// whether this layer still exists. Null text leaves the query alone and only focuses it; an empty
// string clears it.
void SearchQueryFocusLayer::pasteReplaceQuery() {
  // The C call tells no text (null) from an empty one, which gtkmm does not.
  struct Reply {
    LifetimeGuard guard;
    SearchQueryFocusLayer* layer;
  };
  GtkClipboard* clipboard = gtk_clipboard_get_for_display(query_.get_display()->gobj(), GDK_SELECTION_CLIPBOARD);
  gtk_clipboard_request_text(
      clipboard,
      [](GtkClipboard*, const gchar* text, gpointer data) {
        // Takes ownership first, so the reply is freed on the early return too.
        std::unique_ptr<Reply> reply(static_cast<Reply*>(data));
        if (!reply->guard.alive()) return;
        if (text == nullptr) {
          reply->layer->requestQueryFocusWithIntent(QueryFocusSelectionIntent::caretAtEnd);
        } else {
          reply->layer->replaceQueryAndFocus(text);
        }
      },
      new Reply{lifetime_.guard(), this});
}

}  // namespace lumenar
