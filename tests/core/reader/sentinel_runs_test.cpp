/*
 * Checks how text holding private-use sentinel characters is cut into runs that carry styles and
 * note markers. Both tests feed strings to the splitter and compare the result in the one-line
 * form that describe gives, so cut points, run order and style order are all pinned at once.
 */
#include "core/reader/sentinel_runs.h"

#include <gtest/gtest.h>

#include "core/base/utf16.h"

namespace lumenar {
namespace {

// "text" plain, "wj+em(text)" styled, "^a" a note marker (with its styles
// after ":" when any).
std::string describe(const std::vector<SentinelRun>& runs) {
  std::string out;
  for (const SentinelRun& run : runs) {
    std::string names;
    for (const std::string& s : run.styles) names += (names.empty() ? "" : "+") + s;
    if (!out.empty()) out += "|";
    if (run.isNote()) {
      out += "^" + run.note->label + (names.empty() ? "" : ":" + names);
    } else {
      out += names.empty() ? utf16ToUtf8(run.text) : names + "(" + utf16ToUtf8(run.text) + ")";
    }
  }
  return out;
}

constexpr char16_t kAddOpen = 0xE020, kAddClose = 0xE021, kEmOpen = 0xE022, kEmClose = 0xE023, kWjOpen = 0xE024,
                   kWjClose = 0xE025;

TEST(SentinelRunsTest, StylesOpenAndCloseInOrder) {
  struct Case {
    const char* name;
    std::u16string text;
    const char* runs;
  };
  // A closing that matches nothing still ends a run, which is why x and y stay apart. In the
  // nested case the closing takes away the last add of add+em+add and leaves add+em, still in
  // opening order.
  const Case cases[] = {
      {"empty", u"", ""},
      {"no sentinel", u"plain", "plain"},
      {"one style", std::u16string{kAddOpen} + u"abc" + kAddClose, "add(abc)"},
      {"em inside wj merges wj first",
       u"a" + std::u16string{kWjOpen} + u"b" + kEmOpen + u"c" + kEmClose + u"d" + kWjClose,
       "a|wj(b)|wj+em(c)|wj(d)"},
      {"a closing without an opening is dropped", u"x" + std::u16string{kEmClose} + u"y", "x|y"},
      {"the most recent opening of a name closes",
       std::u16string{kAddOpen} + u"a" + kEmOpen + kAddOpen + u"b" + kAddClose + u"c", "add(a)|add+em+add(b)|add+em(c)"},
      // A combining mark joins the sentinel into one cluster: it is text.
      {"a sentinel in a cluster stays text", std::u16string{kAddOpen, 0x0301} + u"b",
       "\xee\x80\xa0\xcc\x81"
       "b"},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(runsFromStyleSentinels(c.text)), c.runs) << c.name;
}

TEST(SentinelRunsTest, NoteMarkersKeepTheOpenStyles) {
  PlacedNote a;
  a.label = "a";
  a.index = 0;
  PlacedNote b;
  b.label = "b";
  b.index = 1;
  const std::vector<PlacedNote> notes{a, b};
  // A note's marker is 0xE000 plus its index, so 0xE001 is b. It comes twice, once with wj open
  // and once after wj has closed, and only the first of the two runs carries the style. No note
  // has index 5, hence the 0xE005 left as text.
  const std::u16string text = std::u16string{0xE000} + u"Verily " + kWjOpen + u"I say" + char16_t(0xE001) +
                              u" unto you" + kWjClose + char16_t(0xE005) + char16_t(0xE001);
  EXPECT_EQ(describe(runsFromSentinels(text, notes)),
            "^a|Verily |wj(I say)|^b:wj|wj( unto you)|\xee\x80\x85|^b")
      << "a sentinel of no placed note stays text";
  // Without style sentinels they are ordinary characters.
  EXPECT_EQ(describe(runsFromSentinels(std::u16string{kAddOpen} + u"x", {}, false)), "\xee\x80\xa0x");
}

}  // namespace
}  // namespace lumenar
