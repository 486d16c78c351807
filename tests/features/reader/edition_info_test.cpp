/*
 * Checks the data behind the edition dialog and the edition picker without opening a window.
 * Markdown from an edition becomes blocks and runs, link targets become actions, and edition
 * metadata becomes button states, dialog content and menu entries. The two describe functions
 * flatten parsed Markdown into short strings, which both the parser tests and the dialog test
 * compare. EditionInfoDialogRegistry and EditionSelectorPrompts keep state between calls, so in
 * their tests the order of the calls matters. The fixture at the end loads three small edition
 * files, so the menu and the prompts work on metadata read from disk.
 */
#include "features/reader/models/edition_info_model.h"

#include <gtest/gtest.h>

#include "features/reader/models/edition_markdown.h"
#include "features/reader/models/edition_selector_model.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

// "text" plain, "**text**" strong, "_text_" emphasis, "`text`" code,
// "[text](->url)" a browser link, "[text](#id)" a page link.
std::string describe(const MarkdownBlock& block) {
  std::string out;
  if (block.kind == MarkdownBlockKind::heading) out += "h" + std::to_string(block.headingLevel) + " ";
  if (block.kind == MarkdownBlockKind::codeBlock) out += "code ";
  if (block.kind == MarkdownBlockKind::thematicBreak) out += "---";
  if (block.quoteDepth) out += std::string(block.quoteDepth, '>') + " ";
  // Depth comes before the marker, so "11. one" is the item "1." at depth 1 and "2• inner" is a
  // bullet at depth 2. A block inside a list without its own marker still shows its depth.
  if (!block.listMarker.empty() || block.listDepth) out += std::to_string(block.listDepth) + block.listMarker + " ";
  for (const MarkdownRun& run : block.runs) {
    std::string text = run.text;
    // Wrapping goes from the inside out: code, emphasis, strong, then link. A strong code run
    // therefore reads "**`verses`**".
    if (run.code) text = "`" + text + "`";
    if (run.emphasis) text = "_" + text + "_";
    if (run.strong) text = "**" + text + "**";
    if (run.link) {
      text = "[" + text + "](" + (run.link->kind == EditionLinkKind::browser ? "->" : "#") + run.link->target + ")";
    }
    out += text;
  }
  return out;
}

// Gives one string per block in document order; a line break inside a block stays inside its
// string.
std::vector<std::string> describe(const MarkdownDocument& document) {
  std::vector<std::string> lines;
  for (const MarkdownBlock& block : document.blocks) lines.push_back(describe(block));
  return lines;
}

TEST(EditionMarkdown, BlocksAndStyledRuns) {
  const MarkdownDocument document = parseEditionMarkdown(
      "# Terms\n\nYou *may* copy **up to 500 `verses`**,\nfreely.  \nSee below.\n\n"
      "> quoted\n\n1. one\n2. two\n   - inner\n\n```\nraw <b>\n```\n\n***\n");
  // The four stars in the second line are two neighbouring strong runs, "up to 500 " and the code
  // run "verses", each with its own pair. A plain newline in a paragraph becomes a space, while
  // two spaces before it keep the break. The code block's text is also a code run, so it gets both
  // the prefix and the backticks.
  EXPECT_EQ(describe(document), (std::vector<std::string>{
                                    "h1 Terms",
                                    "You _may_ copy **up to 500 ****`verses`**, freely.\nSee below.",
                                    "> quoted",
                                    "11. one",
                                    "12. two",
                                    "2• inner",
                                    "code `raw <b>`",
                                    "---",
                                }));
  // Empty or blank text gives no blocks at all, not one empty block.
  EXPECT_TRUE(parseEditionMarkdown("").blocks.empty());
  EXPECT_TRUE(parseEditionMarkdown(" \n\n ").blocks.empty());
}

TEST(EditionMarkdown, NothingFromTheSourceActsOnItsOwn) {
  const MarkdownDocument document = parseEditionMarkdown(
      "Go <span onclick=\"x()\">there</span> now.\n\n"
      "<div>\n<script>alert(1)</script>\n</div>\n\n"
      "![the logo](https://evil.example/track.png) stays text.\n\n"
      "[site](https://example.org/a) [intro](page:intro) [mail](mailto:a@b.c) [js](javascript:alert(1)) "
      "[rel](other.html) <https://auto.example>\n");
  // Inline tags vanish and their text stays, an HTML block is kept as literal text, and an image
  // shrinks to its alternative text. Links with a mailto, javascript or relative target lose the
  // link but keep their words as plain text.
  EXPECT_EQ(describe(document), (std::vector<std::string>{
                                    "Go there now.",
                                    "<div>\n<script>alert(1)</script>\n</div>",
                                    "the logo stays text.",
                                    "[site](->https://example.org/a) [intro](#intro) mail js rel "
                                    "[https://auto.example](->https://auto.example)",
                                }));
}

TEST(EditionLinks, WhatATargetDoes) {
  struct Case {
    const char* target;
    std::optional<EditionLink> link;
  };
  // The scheme matches in either case. A browser target is kept exactly as written, but a page
  // target is reduced to its id: "page:/intro/" and "Page: intro " both give "intro". With no
  // scheme, another scheme, or one that starts with a digit, there is no link.
  const Case cases[] = {
      {"https://example.org/x?y#z", EditionLink{EditionLinkKind::browser, "https://example.org/x?y#z"}},
      {"HTTP://example.org", EditionLink{EditionLinkKind::browser, "HTTP://example.org"}},
      {"page:intro", EditionLink{EditionLinkKind::page, "intro"}},
      {"page://intro", EditionLink{EditionLinkKind::page, "intro"}},
      {"page:/intro/", EditionLink{EditionLinkKind::page, "intro"}},
      {"Page: intro ", EditionLink{EditionLinkKind::page, "intro"}},
      {"ftp://example.org", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"intro", std::nullopt},
      {"", std::nullopt},
      {"1page:intro", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(classifyEditionLink(c.target), c.link) << c.target;

  const std::vector<BiblePage> pages{{"intro", "Introduction", "x"}, {"notes", "Notes", "y"}};
  // The last number is the position in pages, so "notes" gives 1.
  EXPECT_EQ(editionLinkAction(EditionLink{EditionLinkKind::page, "notes"}, pages),
            (EditionLinkAction{EditionLinkAction::Kind::selectPage, "", 1}));
  // "Notes" is the title of the second page, yet titles are not searched, and a capital letter is
  // enough to miss the id. The result is the default action, the same as for no link.
  EXPECT_EQ(editionLinkAction(EditionLink{EditionLinkKind::page, "Notes"}, pages), EditionLinkAction{})
      << "ids match exactly";
  EXPECT_EQ(editionLinkAction(EditionLink{EditionLinkKind::browser, "https://a.b"}, pages),
            (EditionLinkAction{EditionLinkAction::Kind::openBrowser, "https://a.b", 0}));
  EXPECT_EQ(editionLinkAction(std::nullopt, pages), EditionLinkAction{});
}

TEST(EditionInfo, PublisherAddressLabels) {
  // The label leaves out scheme, user, port, query and fragment, and one closing slash: the path
  // "/a/b//" ends as "/a/b/". Text that is not an address comes back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"https://www.example.org/bibles/", "www.example.org/bibles"},
      {"https://www.example.org/", "www.example.org"},
      {"https://www.example.org", "www.example.org"},
      {"http://user@example.org:8080/a/b//?q=1#top", "example.org/a/b/"},
      {"not an address", "not an address"},
  };
  for (const auto& [address, label] : cases) EXPECT_EQ(publisherWebDisplayLabel(address), label) << address;
}

BibleMeta meta(std::string key) {
  BibleMeta m;
  m.abbr = std::move(key);
  // Built from m.abbr because key has already been moved from. meta("A") gives the name "A name".
  m.name = m.abbr + " name";
  return m;
}

TEST(EditionInfo, TheButtonFollowsWhatTheEditionSays) {
  const AppLocalizations en(AppLocale::en);
  EXPECT_EQ(editionInfoButtonState(nullptr, en), EditionInfoButtonState{});
  // One edition gains fields step by step, so what is set earlier still counts in the later
  // checks.
  BibleMeta plain = meta("A");
  plain.title = "A title";
  EXPECT_EQ(editionInfoButtonState(&plain, en),
            (EditionInfoButtonState{true, EditionInfoIcon::info, false, false, std::nullopt}))
      << "a title and a name are not worth a dialog";
  // An author is enough to make the dialog worth opening: the fourth value turns true and a label
  // appears.
  plain.author = "Someone";
  EXPECT_EQ(editionInfoButtonState(&plain, en),
            (EditionInfoButtonState{true, EditionInfoIcon::info, false, true, "About this Bible"}));
  plain.usageConditions = "  ";
  EXPECT_EQ(editionInfoPaletteIcon(plain), EditionInfoIcon::info) << "blank conditions";
  plain.usageConditions = "Ask first.";
  // Usage conditions win over the author that is still set: both the icon and the label change.
  EXPECT_EQ(editionInfoButtonState(&plain, en),
            (EditionInfoButtonState{true, EditionInfoIcon::copyright, true, true, "Usage limits"}));
}

TEST(EditionInfo, DialogContentAndWhereItOpens) {
  const AppLocalizations en(AppLocale::en);
  BibleMeta m = meta("A");
  // Blank on purpose, with a long title beside it; the dialog's heading below is still the
  // edition's name.
  m.title = "  ";
  m.titleLong = "The Long Title";
  m.author = "Bible Society";
  // Differs from the author only in case, so the dialog shows one joint section, in the author's
  // spelling.
  m.publisher = "BIBLE SOCIETY";
  m.publisherWeb = "https://bibles.example/a/";
  m.copyright = "© 2020 *Bible Society*";
  m.copyrightPublication = " Printed 2020. ";
  m.usageConditions = "Ask [first](page:rules).";
  m.pages = {{"rules", "Rules", "No resale."}, {"about", "About", "Made with care."}};

  // The second argument holds the keys of dismissed notices. With none, the usage conditions open
  // first; once "A" is dismissed, the first page opens instead, and without pages the choice falls
  // back to the usage conditions.
  EXPECT_EQ(initialEditionDialogSelection(m, {}), EditionDialogSelection::usageConditions()) << "pending";
  EXPECT_EQ(initialEditionDialogSelection(m, {"A"}), (EditionDialogSelection{false, 0})) << "dismissed, with pages";
  BibleMeta noPages = m;
  noPages.pages.clear();
  EXPECT_EQ(initialEditionDialogSelection(noPages, {"A"}), EditionDialogSelection::usageConditions());

  const EditionInfoContent usage = editionInfoContent(m, EditionDialogSelection::usageConditions(), en);
  EXPECT_EQ(usage.title, "A name");
  EXPECT_EQ(usage.sections, (std::vector<EditionInfoSection>{{"Author and publisher", "Bible Society"}}));
  EXPECT_EQ(usage.publisherWebLabel, "bibles.example/a");
  EXPECT_TRUE(usage.gapAfterIdentity);
  EXPECT_TRUE(usage.gapBeforePages);
  EXPECT_EQ(usage.publicationNotice, "Printed 2020.");
  // The usage button comes first, then the pages in their stored order, with the page index as
  // selection. The last value marks the button of the current selection.
  EXPECT_EQ(usage.pageButtons,
            (std::vector<EditionInfoPageButton>{{"Usage limits", EditionDialogSelection::usageConditions(), true},
                                                {"Rules", {false, 0}, false},
                                                {"About", {false, 1}, false}}));
  // Asserted rather than expected, because the next line dereferences it.
  ASSERT_TRUE(usage.selectedText);
  EXPECT_EQ(describe(*usage.selectedText), (std::vector<std::string>{"Ask [first](#rules)."}));
  EXPECT_TRUE(usage.showsUsageFooter);

  const EditionInfoContent about = editionInfoContent(m, {false, 1}, en);
  EXPECT_EQ(describe(*about.selectedText), (std::vector<std::string>{"Made with care."}));
  // The footer belongs to the usage conditions, so it goes away when a page is selected, although
  // the edition still has conditions.
  EXPECT_FALSE(about.showsUsageFooter);
  EXPECT_FALSE(editionInfoContent(m, {false, 7}, en).selectedText) << "an index past the pages shows nothing";

  BibleMeta two = meta("B");
  two.author = "Ann";
  two.publisher = "Press";
  // Author and publisher differ here, so they get a section each. This edition has no web address,
  // notice, conditions or pages, which leaves both gaps and buttons without a purpose.
  const EditionInfoContent split = editionInfoContent(two, EditionDialogSelection::usageConditions(), en);
  EXPECT_EQ(split.sections, (std::vector<EditionInfoSection>{{"Author", "Ann"}, {"Publisher", "Press"}}));
  EXPECT_FALSE(split.gapAfterIdentity) << "nothing follows the identity";
  EXPECT_TRUE(split.pageButtons.empty());
  EXPECT_FALSE(split.showsUsageFooter);
}

// The registry has a single slot. Registering B over A replaces the entry without calling A's
// close callback, so closedA is still 0 at the end.
TEST(EditionInfo, OneRegisteredDialogThatOthersClose) {
  EditionInfoDialogRegistry registry;
  int closedA = 0;
  EXPECT_FALSE(registry.dismissUnless("A"));
  registry.registerOpen("A", [&] { ++closedA; });
  EXPECT_FALSE(registry.dismissUnless("A")) << "its own edition";
  int closedB = 0;
  registry.registerOpen("B", [&] { ++closedB; });
  // The slot now holds B, so clearing by A's key does nothing. Without that key check, a dialog
  // that closes late would wipe out its successor's entry.
  registry.clear("A");
  EXPECT_EQ(registry.openEditionKey(), "B") << "a dialog going away leaves a newer registration";
  // An empty key matches no open edition, so B is closed through its callback and the slot is
  // emptied. The result says whether a dialog was closed, which is why the last call returns
  // false.
  EXPECT_TRUE(registry.dismissUnless(""));
  EXPECT_EQ(closedB, 1);
  EXPECT_EQ(closedA, 0);
  EXPECT_EQ(registry.openEditionKey(), std::nullopt);
  EXPECT_FALSE(registry.dismissUnless("C"));
}

class EditionSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Builds the smallest edition file the tests need. An empty name leaves the whole line out,
    // and extra lines must be indented by two spaces and end in a newline, because the closing
    // "---" follows directly.
    auto doc = [](const std::string& abbr, const std::string& name, const std::string& extra = "") {
      return "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: " + abbr + "\n" +
             (name.empty() ? "" : "  name: " + name + "\n") + "  language: en\n" + extra + "---\n1:1:1 x\n";
    };
    folder_.write("bibles/bible.a.ormax", doc("A", "First"));
    folder_.write("bibles/bible.b.ormax", doc("B", "", "  usage_conditions: Ask first.\n"));
    folder_.write("bibles/bible.c.ormax", doc("C", "Third", "  usage_conditions: Credit us.\n"));
    // Runs after the writes because the catalog takes in the folder's files at this moment.
    catalog_ = BibleCatalog::loadFromBiblesDirectoryNow(folder_.path("bibles"));
  }
  // The result of byAbbr is used unchecked, so key must be one of the three loaded editions. The
  // pointer refers to metadata owned by the loaded edition, not to a copy.
  const BibleMeta* metaOf(const std::string& key) const { return &catalog_.byAbbr(key)->meta(); }

  TempFolder folder_;
  BibleCatalog catalog_;
};

TEST_F(EditionSelectorTest, MenuAndChoices) {
  using E = EditionMenuEntry;
  const std::vector<std::string> ids = catalog_.editionIds();
  // B has no name in its file, so its key serves as the label. The manage entry uses a reserved
  // value in the same field as the edition keys, and editionMenuChoice turns it back into its own
  // kind.
  EXPECT_EQ(editionSelectorMenu(catalog_, ids, std::string("B"), "Manage Bibles"),
            (std::vector<E>{{E::Kind::edition, "First", "A", false},
                            {E::Kind::edition, "B", "B", true},
                            {E::Kind::edition, "Third", "C", false},
                            {E::Kind::divider, "", "", false},
                            {E::Kind::manage, "Manage Bibles", "__manage_bibles__", false}}));
  // A remembered key that is no longer among the ids falls back to the first edition.
  EXPECT_EQ(editionSelectorEffectiveAbbr(ids, std::string("gone")), "A");
  EXPECT_EQ(editionSelectorLabel(catalog_, "unknown"), "unknown");
  // No value means no choice was made, which gives the default result.
  EXPECT_EQ(editionMenuChoice(std::nullopt), EditionMenuChoice{});
  EXPECT_EQ(editionMenuChoice(std::string("__manage_bibles__")), (EditionMenuChoice{EditionMenuChoice::Kind::manage, ""}));
  EXPECT_EQ(editionMenuChoice(std::string("B")), (EditionMenuChoice{EditionMenuChoice::Kind::select, "B"}));
}

TEST_F(EditionSelectorTest, APendingNoticeShowsOncePerVisiblePeriodAndOnEveryPick) {
  using Step = EditionSelectorPrompts::Step;
  EditionSelectorPrompts prompts;
  const DismissedUsageNotices none;
  // In a step, the first value is the edition whose dialog may stay open while others close, and
  // the second is the edition whose dialog should open, if there is one. An empty step asks for
  // neither.
  EXPECT_EQ(prompts.shownCheck(true, true, metaOf("B"), none), (Step{"B", "B"})) << "after the first frame";
  EXPECT_EQ(prompts.shownCheck(false, true, metaOf("B"), none), Step{}) << "its own dialog is still open";
  prompts.dialogClosed("B", true);
  EXPECT_EQ(prompts.shownCheck(false, true, metaOf("B"), none), Step{}) << "closed without dismissing: not again";
  // A pick ignores the once-per-period rule, so the notice returns although the previous check
  // stayed quiet.
  EXPECT_EQ(prompts.picked(metaOf("B"), none), (Step{"B", "B"})) << "picked again: shown again";
  prompts.dialogClosed("B", true);

  // The tab goes inactive, its edition changes meanwhile, and it comes back.
  EXPECT_EQ(prompts.shownCheck(false, false, metaOf("C"), none), Step{});
  // C has conditions that were not dismissed, but the hidden check above asked for nothing; its
  // dialog waits until the tab is visible.
  EXPECT_EQ(prompts.shownCheck(false, true, metaOf("C"), none), (Step{"C", "C"}));
  prompts.dialogClosed("C", false);

  // Another edition comes into view: another edition's dialog closes, and the
  // new one's opens only when pending.
  EXPECT_EQ(prompts.shownCheck(false, true, metaOf("A"), none), (Step{"A", std::nullopt}));
  // B has conditions, but its key is in the dismissed set, so other dialogs close and none opens.
  EXPECT_EQ(prompts.shownCheck(false, true, metaOf("B"), {"B"}), (Step{"B", std::nullopt})) << "dismissed";
  EXPECT_EQ(prompts.picked(nullptr, none), (Step{"", std::nullopt})) << "no edition: any dialog closes";
}

}  // namespace
}  // namespace lumenar
