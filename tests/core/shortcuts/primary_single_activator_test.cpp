/*
 * Checks which key presses the result of primarySingleActivator accepts, whether it is built from
 * a named key or from a text. The first test runs one table of events against an activator of each
 * kind. The second covers inputs that bind nothing, so that the activator accepts no event tried
 * on it. An event is given as its key, the text it carries and the modifier keys held.
 */
#include "core/shortcuts/primary_single_activator.h"

#include <gtest/gtest.h>

#include <string>

namespace lumenar {
namespace {

using K = LogicalKey;

TEST(PrimarySingleActivator, ControlAloneWithTheKey) {
  const auto tab = primarySingleActivator(K::tab);
  const auto k = primarySingleActivator("k");
  EXPECT_EQ(k, primarySingleActivator("K"));
  struct Case {
    // A pointer, so that rows for both activators share one table.
    const PrimarySingleActivator* activator;
    KeyDownEvent event;
    bool accepted;
  };
  const Case cases[] = {
      {&tab, {K::tab, "", {K::controlLeft}}, true},
      {&tab, {K::tab, "", {K::controlRight}}, true},
      {&tab, {K::tab, "", {}}, false},
      {&tab, {K::tab, "", {K::controlLeft, K::shiftLeft}}, false},
      {&tab, {K::tab, "", {K::controlLeft, K::altRight}}, false},
      {&tab, {K::tab, "", {K::controlLeft, K::metaLeft}}, false},
      {&tab, {K::tab, "", {K::metaLeft}}, false},
      {&tab, {K::space, " ", {K::controlLeft}}, false},
      // Printable keys by what they type, either case.
      {&k, {K::other, "k", {K::controlLeft}}, true},
      {&k, {K::other, "K", {K::controlRight}}, true},
      {&k, {K::other, "j", {K::controlLeft}}, false},
      {&k, {K::other, "k", {K::controlLeft, K::shiftRight}}, false},
      {&k, {K::other, "k", {}}, false},
      {&k, {K::other, "kk", {K::controlLeft}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.event.key)) + " '" + c.event.label + "'");
    EXPECT_EQ(c.activator->accepts(c.event), c.accepted);
  }
}

TEST(PrimarySingleActivator, OnlyOneAsciiLetterOrDigitBinds) {
  // Carries K::other and an empty text, so an activator that bound nothing would wrongly accept it
  // if it merely compared its own key or text for equality.
  const KeyDownEvent anyOther{K::other, "", {K::controlLeft}};
  for (const char* text : {"", "é", "+", "ab"}) {
    SCOPED_TRACE(text);
    const auto activator = primarySingleActivator(text);
    EXPECT_FALSE(activator.accepts(anyOther));
    EXPECT_FALSE(activator.accepts({K::other, text, {K::controlLeft}}));
  }
  EXPECT_TRUE(primarySingleActivator("7").accepts({K::other, "7", {K::controlLeft}}));
  EXPECT_FALSE(primarySingleActivator(K::other).accepts(anyOther));
}

}  // namespace
}  // namespace lumenar
