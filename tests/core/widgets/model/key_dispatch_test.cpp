/*
 * Checks the bookkeeping behind key presses: telling a first press from a repeat, offering a key
 * to handlers in the order they were added, and asking a stroke about its modifiers. Handlers stay
 * registered until their Subscription is cancelled, and may add, cancel or offer keys while one is
 * being handled.
 */
#include "core/widgets/model/key_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumenar {
namespace {

TEST(KeyRepeatTrackerTest, APressOfAHeldKeyIsARepeat) {
  KeyRepeatTracker keys;
  EXPECT_EQ(keys.press(9), KeyEventKind::down);
  EXPECT_EQ(keys.press(9), KeyEventKind::repeat);
  EXPECT_EQ(keys.press(9), KeyEventKind::repeat);
  EXPECT_EQ(keys.press(37), KeyEventKind::down) << "another key held beside it is its own";
  // Only key 9 is let go; key 37 stays held, as the check after the next press shows.
  keys.release(9);
  EXPECT_EQ(keys.press(9), KeyEventKind::down);
  EXPECT_TRUE(keys.held(37));

  // Releases that went to another window while this one had no keyboard.
  keys.releaseAll();
  // Without releaseAll both presses would count as repeats, since the tracker never saw the keys
  // go up.
  EXPECT_EQ(keys.press(9), KeyEventKind::down);
  EXPECT_EQ(keys.press(37), KeyEventKind::down);
}

TEST(KeyHandlerRegistryTest, EveryHandlerSeesEveryKeyAndAnyClaimClaims) {
  KeyHandlerRegistry registry;
  std::vector<std::string> seen;
  Subscription hooks = registry.add([&](const KeyStroke& k) {
    seen.push_back("hooks " + std::to_string(k.keyval));
    return k.keyval == 'p';
  });
  Subscription layer = registry.add([&](const KeyStroke& k) {
    seen.push_back("layer " + std::to_string(k.keyval));
    return false;
  });
  EXPECT_TRUE(registry.offer(KeyStroke{.keyval = 'p'}));
  EXPECT_FALSE(registry.offer(KeyStroke{.keyval = 'q'}));
  // 112 and 113 are the codes of p and q. The layer handler sees p although hooks has already
  // claimed it.
  EXPECT_EQ(seen, (std::vector<std::string>{"hooks 112", "layer 112", "hooks 113", "layer 113"}))
      << "a claim keeps the key from the focused control, not from the later handlers";

  hooks.cancel();
  seen.clear();
  EXPECT_FALSE(registry.offer(KeyStroke{.keyval = 'p'}));
  EXPECT_EQ(seen, std::vector<std::string>{"layer 112"});
}

TEST(KeyHandlerRegistryTest, HandlersAddedOrRemovedDuringAKeyAndKeysOfferedFromAHandler) {
  KeyHandlerRegistry registry;
  std::vector<std::string> seen;
  // Both are declared ahead of the first handler because it captures them by reference and changes
  // them while it runs.
  Subscription later;
  Subscription second;
  Subscription first = registry.add([&](const KeyStroke& k) {
    seen.push_back("first");
    // The condition also ends the recursion: the z offered below runs this handler again, which
    // then skips the block.
    if (k.keyval == 'a') {
      second.cancel();
      later = registry.add([&](const KeyStroke&) {
        seen.push_back("later");
        return false;
      });
      // A handler that offers a key of its own leaves the outer claim alone.
      EXPECT_FALSE(registry.offer(KeyStroke{.keyval = 'z'}));
    }
    return k.keyval == 'a';
  });
  second = registry.add([&](const KeyStroke&) {
    seen.push_back("second");
    return false;
  });
  EXPECT_TRUE(registry.offer(KeyStroke{.keyval = 'a'}));
  // The inner key reached the handler added just before it; the outer one
  // reached neither the removed handler nor the added one.
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "first", "later"}));
  seen.clear();
  // From the next key on, the added handler takes part and the cancelled one stays out.
  EXPECT_FALSE(registry.offer(KeyStroke{.keyval = 'b'}));
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "later"}));
}

TEST(KeyStrokeTest, ModifierQuestions) {
  const KeyStroke stroke{.keyval = 'c', .modifiers = kKeyModifierControl | kKeyModifierShift};
  EXPECT_TRUE(stroke.has(kKeyModifierControl));
  EXPECT_FALSE(stroke.has(kKeyModifierAlt));
  // has asks whether a modifier is among those held, only whether the held ones are exactly those
  // given. Control alone fails here because Shift is down too.
  EXPECT_TRUE(stroke.only(kKeyModifierControl | kKeyModifierShift));
  EXPECT_FALSE(stroke.only(kKeyModifierControl));
}

}  // namespace
}  // namespace lumenar
