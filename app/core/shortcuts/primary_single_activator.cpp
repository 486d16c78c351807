/*
 * Builds Control bindings and tests key-down events against them, by logical key for named keys
 * and by label for printable ones.
 */
#include "core/shortcuts/primary_single_activator.h"

#include "core/shortcuts/primary_modifier.h"

namespace lumenar {

namespace {

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool isAsciiLetterOrDigit(char c) {
  const char u = asciiUpper(c);
  return (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

bool onlyPrimaryHeld(const HeldKeys& held) {
  return primaryModifierIsPressed(held) && !held.contains(LogicalKey::shiftLeft) &&
         !held.contains(LogicalKey::shiftRight) && !held.contains(LogicalKey::altLeft) &&
         !held.contains(LogicalKey::altRight) && !held.contains(LogicalKey::metaLeft) &&
         !held.contains(LogicalKey::metaRight);
}

}  // namespace

bool PrimarySingleActivator::accepts(const KeyDownEvent& event) const {
  if (event.key != key || !onlyPrimaryHeld(event.held)) return false;
  // For a named key the label plays no part; only `other` goes on to compare it.
  if (key != LogicalKey::other) return true;
  // Only the label is upper-cased here, so `character` must already be in upper case. Sizes count
  // UTF-8 bytes: "é" has two and fails.
  return character.size() == 1 && event.label.size() == 1 && asciiUpper(event.label[0]) == character[0];
}

PrimarySingleActivator primarySingleActivator(LogicalKey key) { return {key, {}}; }

PrimarySingleActivator primarySingleActivator(std::string_view character) {
  // The empty character returned here can never pass the size test in accepts.
  if (character.size() != 1 || !isAsciiLetterOrDigit(character[0])) return {LogicalKey::other, {}};
  return {LogicalKey::other, std::string(1, asciiUpper(character[0]))};
}

}  // namespace lumenar
