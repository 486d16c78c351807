/*
 * Translates GDK key symbols and stroke modifiers into toolkit-free keys for the shortcut logic.
 * Both paths share one lookup: a press becomes an event with its key, typed text and held keys,
 * and a stroke of a known key updates the process-wide tracker. The event builder takes the held
 * set as an argument and leaves the tracker alone.
 */
#include "features/app_shell/widgets/workspace_key_events.h"

#include <gdk/gdk.h>

#include <array>
#include <utility>

#include "core/shortcuts/held_keys_tracker.h"

namespace lumenar {

namespace {

using K = LogicalKey;

// Rows may share a key: the keypad's Enter counts as Enter, and Super counts as Meta.
constexpr std::array<std::pair<std::uint32_t, LogicalKey>, 30> kNamedKeys = {{
    {GDK_KEY_Tab, K::tab},
    {GDK_KEY_ISO_Left_Tab, K::tab},
    {GDK_KEY_KP_Tab, K::tab},
    {GDK_KEY_space, K::space},
    {GDK_KEY_Return, K::enter},
    {GDK_KEY_KP_Enter, K::enter},
    {GDK_KEY_Escape, K::escape},
    {GDK_KEY_BackSpace, K::backspace},
    {GDK_KEY_Delete, K::deleteKey},
    {GDK_KEY_Insert, K::insert},
    {GDK_KEY_Home, K::home},
    {GDK_KEY_End, K::end},
    {GDK_KEY_Page_Up, K::pageUp},
    {GDK_KEY_Page_Down, K::pageDown},
    {GDK_KEY_KP_Page_Up, K::pageUp},
    {GDK_KEY_KP_Page_Down, K::pageDown},
    {GDK_KEY_Up, K::arrowUp},
    {GDK_KEY_Down, K::arrowDown},
    {GDK_KEY_Left, K::arrowLeft},
    {GDK_KEY_Right, K::arrowRight},
    {GDK_KEY_Control_L, K::controlLeft},
    {GDK_KEY_Control_R, K::controlRight},
    {GDK_KEY_Shift_L, K::shiftLeft},
    {GDK_KEY_Shift_R, K::shiftRight},
    {GDK_KEY_Alt_L, K::altLeft},
    {GDK_KEY_Alt_R, K::altRight},
    {GDK_KEY_Meta_L, K::metaLeft},
    {GDK_KEY_Meta_R, K::metaRight},
    {GDK_KEY_Super_L, K::metaLeft},
    {GDK_KEY_Super_R, K::metaRight},
}};

constexpr std::array<LogicalKey, 8> kModifierKeys = {K::controlLeft, K::controlRight, K::shiftLeft, K::shiftRight,
                                                     K::altLeft,     K::altRight,     K::metaLeft,  K::metaRight};

// Empty for symbols without a character and for control characters. The length is passed on
// because g_unichar_to_utf8 writes no terminator.
std::string typedText(std::uint32_t keyval) {
  const gunichar c = gdk_keyval_to_unicode(keyval);
  if (c == 0 || g_unichar_iscntrl(c)) return {};
  std::array<char, 8> utf8{};
  const int length = g_unichar_to_utf8(c, utf8.data());
  return std::string(utf8.data(), static_cast<std::size_t>(length));
}

}  // namespace

LogicalKey logicalKeyOf(std::uint32_t keyval) {
  // The symbols are consecutive, so the offset carries over: F5 is F1 + 4 and gives K::f1 + 4.
  // LogicalKey must keep its function keys in that order.
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) {
    return static_cast<LogicalKey>(static_cast<unsigned>(K::f1) + (keyval - GDK_KEY_F1));
  }
  for (const auto& [symbol, key] : kNamedKeys) {
    if (symbol == keyval) return key;
  }
  return K::other;
}

KeyDownEvent keyDownEventOf(const KeyStroke& stroke, const HeldKeys& hardware) {
  KeyDownEvent event;
  event.key = logicalKeyOf(stroke.rawKeyval);
  if (event.key == K::other) event.label = typedText(stroke.rawKeyval);
  HeldKeys held = hardware;
  // Both sides of each modifier are cleared, then the stroke's flags restore the left one: a held
  // right Control ends up as controlLeft.
  for (LogicalKey key : kModifierKeys) held = held.without(key);
  if (stroke.has(kKeyModifierControl)) held = held.with(K::controlLeft);
  if (stroke.has(kKeyModifierShift)) held = held.with(K::shiftLeft);
  if (stroke.has(kKeyModifierAlt)) held = held.with(K::altLeft);
  if (stroke.has(kKeyModifierSuper)) held = held.with(K::metaLeft);
  event.held = held;
  return event;
}

void trackHardwareKey(const KeyStroke& stroke) {
  const LogicalKey key = logicalKeyOf(stroke.rawKeyval);
  // Printable keys share `other`, so tracking them would let the release of one clear another that
  // is still down.
  if (key == K::other) return;
  if (stroke.kind == KeyEventKind::up) {
    HeldKeysTracker::hardware().release(key);
  } else {
    HeldKeysTracker::hardware().press(key);
  }
}

}  // namespace lumenar
