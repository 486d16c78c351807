/*
 * Checks how a HeldKeysTracker follows presses and releases, and that primaryModifierIsPressed
 * without arguments reads the shared hardware tracker.
 */
#include "core/shortcuts/held_keys_tracker.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

using K = LogicalKey;

TEST(HeldKeysTracker, RepeatsAndTheHeldSet) {
  HeldKeysTracker keys;
  // press returns whether the key was already held, so a first press gives false and only a repeat
  // gives true.
  EXPECT_FALSE(keys.press(K::controlLeft));
  EXPECT_FALSE(keys.press(K::tab));
  EXPECT_TRUE(keys.press(K::tab));  // held: an auto-repeat
  EXPECT_EQ(keys.held(), (HeldKeys{K::controlLeft, K::tab}));
  keys.release(K::tab);
  // After its release, the key counts as newly pressed again.
  EXPECT_FALSE(keys.press(K::tab));
  keys.release(K::shiftLeft);  // never pressed: harmless
  keys.clear();
  EXPECT_TRUE(keys.held().empty());
}

TEST(HeldKeysTracker, PrimaryModifierOfTheHardwareKeyboard) {
  HeldKeysTracker& hardware = HeldKeysTracker::hardware();
  // The hardware tracker is one object for the whole process, so it is cleared here and again at
  // the end to keep held keys from leaking between tests.
  hardware.clear();
  EXPECT_FALSE(primaryModifierIsPressed());
  hardware.press(K::metaLeft);
  hardware.press(K::altRight);
  EXPECT_FALSE(primaryModifierIsPressed());
  hardware.press(K::controlRight);
  EXPECT_TRUE(primaryModifierIsPressed());
  hardware.release(K::controlRight);
  EXPECT_FALSE(primaryModifierIsPressed());
  hardware.clear();
}

}  // namespace
}  // namespace lumenar
