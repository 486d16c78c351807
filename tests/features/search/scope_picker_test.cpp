/*
 * Checks the scope picker's logic without a window: labels, chips, edits of the query, and panel
 * geometry. The query text holds the committed scope, while a picker state carries the draft, the
 * drag and the range anchor. An edits object is built from one query, and its methods take a state
 * and return a step with the next state, perhaps a rewritten query, and whether to commit. The
 * caller has to store both and build new edits from the new query before the next event, as these
 * tests do. The last tests cover layout, wrapping and sweep points as plain arithmetic.
 */
#include "features/search/models/scope_picker.h"

#include <gtest/gtest.h>

#include <numeric>

#include "core/bible_catalog/default_book_table.h"
#include "core/search/scope_selection.h"

namespace lumenar {
namespace {

const AppLocalizations kEn(AppLocale::en);
const AppLocalizations kFr(AppLocale::fr);
const AppLocalizations kPt(AppLocale::pt);
const AppLocalizations kPtBr(AppLocale::ptBr);

// Both ends are included, so 40 to 66 gives 27 numbers. A last value below first - 1 would turn
// into a huge unsigned size.
std::vector<std::int64_t> range(std::int64_t first, std::int64_t last) {
  std::vector<std::int64_t> uids(static_cast<std::size_t>(last - first + 1));
  std::iota(uids.begin(), uids.end(), first);
  return uids;
}

BookListView books() { return defaultBookTable(); }

TEST(ScopeButtonLabel, NamesTheQueryScope) {
  struct Case {
    const AppLocalizations* l10n;
    std::u16string query;
    const char* expected;
  };
  // Up to three books are named and four are counted, as Gen-Lev and Gen-Num show. Names follow
  // the table's order, so "Lev;Gen" reads "Gen, Lev", and a full testament goes by its own short
  // name in the interface language.
  const Case cases[] = {
      {&kEn, u"love", "Scope: whole Bible"},
      {&kEn, u"love @NT", "Scope: NT"},
      {&kFr, u"love @OT", "Portée : AT"},
      {&kPt, u"love @OT", "Escopo: AC"},
      {&kPt, u"love", "Escopo: bíblia inteira"},
      {&kPtBr, u"love @NT", "Escopo: NT"},
      {&kPtBr, u"love @Gen-Num", "Escopo: 4 livros"},
      {&kEn, u"love @Lev;Gen", "Scope: Gen, Lev"},
      {&kEn, u"love @Gen-Lev", "Scope: Gen, Ex, Lev"},
      {&kEn, u"love @Gen-Num", "Scope: 4 books"},
      {&kFr, u"love @Gen-Num", "Portée : 4 livres"},
  };
  for (const Case& c : cases) {
    const ScopePickerEdits edits(c.query, books(), std::nullopt);
    EXPECT_EQ(searchScopeButtonLabel(*c.l10n, edits.committedSelection(), books()), c.expected);
  }
  EXPECT_FALSE(scopeButtonVisible({}));
  EXPECT_TRUE(scopeButtonVisible(books()));
}

TEST(ScopePicker, ContentShowsTestamentColumnsAndWhatIsChosen) {
  // The columns still list books missing from this set, which is why they hold 39 and 27 chips
  // with just three books present.
  const SelectableBookUids present = std::vector<std::int64_t>{1, 2, 40};
  const ScopePickerContent content =
      scopePickerContent(kEn, SearchScopeSelection::ot(range(1, 39)), books(), present);
  ASSERT_EQ(content.presets.size(), 3u);
  EXPECT_EQ(content.presets[0], (ScopePresetChip{SearchScopeKind::all, "Whole Bible", false}));
  EXPECT_EQ(content.presets[1], (ScopePresetChip{SearchScopeKind::ot, "OT", true}));
  EXPECT_EQ(content.oldTestament.title, "OT");
  ASSERT_EQ(content.oldTestament.books.size(), 39u);
  ASSERT_EQ(content.newTestament.books.size(), 27u);
  EXPECT_EQ(content.oldTestament.books[0], (ScopeBookChip{1, u"Gen", true, true}));
  // Leviticus is in the chosen Old Testament range, yet its chip is not selected because the
  // edition lacks it.
  EXPECT_EQ(content.oldTestament.books[2], (ScopeBookChip{3, u"Lev", false, false})) << "absent books are dimmed";
  EXPECT_FALSE(content.newTestament.books[0].selected);

  EXPECT_FALSE(isScopeBookSelected(1, SearchScopeSelection::all(), std::nullopt)) << "no chip under the whole Bible";
  EXPECT_TRUE(isScopeBookSelected(40, SearchScopeSelection::nt(range(40, 66)), std::nullopt));
  EXPECT_TRUE(isScopeBookSelected(19, SearchScopeSelection::books({19}), std::nullopt));
  EXPECT_FALSE(isScopeBookSelected(19, SearchScopeSelection::books({19}), present));
}

TEST(ScopePicker, OpeningStartsFromTheQueryAndAPresetRewritesIt) {
  const ScopePickerEdits edits(u"love @NT", books(), std::nullopt);
  const ScopePickerState open = edits.open({}, std::nullopt);
  EXPECT_TRUE(open.open);
  EXPECT_EQ(open.draft->kind, SearchScopeKind::nt);
  EXPECT_EQ(open.openButtonWidth, 148) << "a button not laid out yet";
  // The 300 is ignored, as the width was fixed when the picker first opened.
  EXPECT_EQ(edits.open(open, 300.0), open) << "opening twice changes nothing";
  EXPECT_EQ(edits.open({}, 210.0).openButtonWidth, 210);

  const ScopePickerStep step = edits.preset(open, SearchScopeKind::ot);
  EXPECT_EQ(step.rewrittenQuery, u"love @OT");
  EXPECT_TRUE(step.commit);
  EXPECT_EQ(step.state.draft->kind, SearchScopeKind::ot);
  // The second preset needs edits built on the rewritten query, and choosing the whole Bible drops
  // the scope and leaves the search word.
  EXPECT_EQ(ScopePickerEdits(*step.rewrittenQuery, books(), std::nullopt).preset(step.state, SearchScopeKind::all).rewrittenQuery,
            u"love");
  EXPECT_EQ(ScopePickerEdits::close(), ScopePickerState{});
}

TEST(ScopePicker, ASweepSetsEveryChipItPassesAndCommitsOnceAtRelease) {
  std::u16string query = u"love";
  ScopePickerState state = ScopePickerEdits(query, books(), std::nullopt).open({}, std::nullopt);
  int rewrites = 0;
  int commits = 0;
  // Plays the caller's part: each event sees the query and state left by the one before. An event
  // that changes nothing carries no rewritten query, so the old one is kept.
  auto run = [&](auto event) {
    const ScopePickerEdits edits(query, books(), std::nullopt);
    ScopePickerStep step = event(edits);
    if (step.rewrittenQuery) {
      query = *step.rewrittenQuery;
      ++rewrites;
    }
    commits += step.commit ? 1 : 0;
    state = step.state;
  };
  run([&](const ScopePickerEdits& e) { return e.bookPressed(state, 40, false); });
  // The press on 40 gives the first rewrite and 41, 42, 43 and 44 give four more. The second visit
  // to 41 must not toggle it back.
  for (std::int64_t uid : {41, 42, 41, 43, 44}) {
    run([&](const ScopePickerEdits& e) { return e.bookEntered(state, uid); });
  }
  EXPECT_EQ(commits, 0) << "nothing commits during the sweep";
  run([&](const ScopePickerEdits& e) { return e.pointerReleased(state); });
  EXPECT_EQ(rewrites, 5) << "once per chip, a chip entered twice counts once";
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(query, u"love @Mt-Acts");
  EXPECT_FALSE(state.dragging);
  run([&](const ScopePickerEdits& e) { return e.pointerReleased(state); });
  EXPECT_EQ(commits, 1) << "a release without a sweep commits nothing";

  // A sweep that starts on a chosen chip unchooses what it passes.
  run([&](const ScopePickerEdits& e) { return e.bookPressed(state, 41, false); });
  run([&](const ScopePickerEdits& e) { return e.bookEntered(state, 42); });
  run([&](const ScopePickerEdits& e) { return e.pointerReleased(state); });
  EXPECT_EQ(query, u"love @Mt;Jn-Acts");
}

TEST(ScopePicker, ShiftPressFillsARangeFromTheAnchor) {
  const ScopePickerEdits start(u"love", books(), std::nullopt);
  ScopePickerState state = start.open({}, std::nullopt);
  ScopePickerStep step = start.bookPressed(state, 1, false);
  // The release ends the drag but keeps the anchor at Genesis, which the Shift+press below relies
  // on.
  step = start.pointerReleased(step.state);
  const std::u16string afterPress = u"love @Gen";
  ASSERT_EQ(ScopePickerEdits(afterPress, books(), std::nullopt).activeSelection(step.state),
            SearchScopeSelection::books({1}));

  step = ScopePickerEdits(afterPress, books(), std::nullopt).bookPressed(step.state, 4, true);
  EXPECT_EQ(step.rewrittenQuery, u"love @Gen-Num");
  EXPECT_TRUE(step.commit) << "a Shift+press commits at once";
  EXPECT_EQ(step.state.rangeAnchor, 4);
  // Books 4 to 6 join the chosen 1 to 4, giving 1 to 6.
  step = ScopePickerEdits(*step.rewrittenQuery, books(), std::nullopt).bookPressed(step.state, 6, true);
  EXPECT_EQ(step.rewrittenQuery, u"love @Gen-Josh") << "the next range starts at the second book";

  // Without an anchor a Shift+press toggles the one book.
  const ScopePickerEdits fresh(u"love", books(), std::nullopt);
  EXPECT_EQ(fresh.bookPressed(fresh.open({}, std::nullopt), 19, true).rewrittenQuery, u"love @Ps");
}

// Space toggles the one book under the keyboard, whatever was picked
// before; Shift+Space fills the range from the last book toggled. Each
// commits.
TEST(ScopePicker, SpaceTogglesOneBookAndShiftSpaceARange) {
  std::u16string query = u"love";
  ScopePickerState state = ScopePickerEdits(query, books(), std::nullopt).open({}, std::nullopt);
  // The anchor moves to the toggled book each time, whether the book was added, taken out or ended
  // a range.
  auto toggle = [&](std::int64_t uid, bool extend) {
    const ScopePickerStep step = ScopePickerEdits(query, books(), std::nullopt).bookToggled(state, uid, extend);
    EXPECT_TRUE(step.commit) << uid;
    EXPECT_EQ(step.state.rangeAnchor, uid);
    if (step.rewrittenQuery) query = *step.rewrittenQuery;
    state = step.state;
  };
  toggle(1, false);
  EXPECT_EQ(query, u"love @Gen");
  toggle(5, false);
  EXPECT_EQ(query, u"love @Gen;Dt") << "the books between stay out";
  toggle(3, true);
  EXPECT_EQ(query, u"love @Gen;Lev-Dt") << "from Deuteronomy back to Leviticus";
  toggle(1, false);
  EXPECT_EQ(query, u"love @Lev-Dt");
  // The anchor is 1, the book just taken out, so 1 and 2 are added to 3, 4 and 5.
  toggle(2, true);
  EXPECT_EQ(query, u"love @Gen-Dt") << "a range adds both its ends, even one just taken out";

  const ScopePickerEdits lacking(u"love", books(), range(40, 66));
  const ScopePickerState open = lacking.open({}, std::nullopt);
  EXPECT_FALSE(lacking.bookToggled(open, 1, false).rewrittenQuery) << "a book the edition lacks";
}

TEST(ScopePicker, BooksTheEditionLacksIgnorePressesAndSweeps) {
  const SelectableBookUids present = range(40, 66);
  const ScopePickerEdits edits(u"love", books(), present);
  const ScopePickerState open = edits.open({}, std::nullopt);
  const ScopePickerStep press = edits.bookPressed(open, 1, false);
  // An unchanged state means that no drag began and no anchor was set.
  EXPECT_EQ(press.state, open);
  EXPECT_FALSE(press.rewrittenQuery);
  const ScopePickerStep sweep = edits.bookPressed(open, 40, false);
  // The sweep began on a present book and is still running, but passing an absent one rewrites
  // nothing.
  EXPECT_FALSE(ScopePickerEdits(*sweep.rewrittenQuery, books(), present).bookEntered(sweep.state, 2).rewrittenQuery);
}

TEST(ScopePicker, OneBookAtATimeBecomesTheTestamentPreset) {
  std::u16string query = u"love";
  ScopePickerState state = ScopePickerEdits(query, books(), std::nullopt).open({}, std::nullopt);
  // Each press adds one book and each release ends its drag, so the next press starts afresh. With
  // book 39 the set equals the whole testament, and the query switches from a list of books to the
  // preset.
  for (std::int64_t uid = 1; uid <= 39; ++uid) {
    const ScopePickerStep step = ScopePickerEdits(query, books(), std::nullopt).bookPressed(state, uid, false);
    query = *step.rewrittenQuery;
    state = ScopePickerEdits(query, books(), std::nullopt).pointerReleased(step.state).state;
  }
  EXPECT_EQ(query, u"love @OT");
  EXPECT_EQ(searchScopeButtonLabel(kEn, *state.draft, books()), "Scope: OT");
}

TEST(ScopePicker, ThePanelFitsBelowTheButtonInsideTheWindow) {
  ScopeOverlayGeometry g;
  g.buttonX = 100;
  g.buttonY = 50;
  g.buttonWidth = 150;
  g.buttonHeight = 32;
  g.windowWidth = 1000;
  g.windowHeight = 700;
  g.presetTextWidths[0] = 80;
  g.presetTextWidths[1] = 20;
  g.presetTextWidths[2] = 20;
  ScopeOverlayLayout layout = layoutScopeOverlay(g);
  // The height is 700 less the button's bottom edge at 82, the gap of 4 and a margin of 8, which
  // makes 606. One row of presets takes 32 + 8 + 6 = 46 of that from the books.
  EXPECT_EQ(layout, (ScopeOverlayLayout{true, 0, 4, 360, 606, 606 - 46, 168}));

  // The geometry is reused from here on, so values not set again, such as the button's height,
  // still hold.
  g.buttonX = 800;  // 800 + 360 > 992: the right edges line up
  layout = layoutScopeOverlay(g);
  EXPECT_FALSE(layout.alignLeft);
  EXPECT_EQ(layout.width, 360);

  g.windowWidth = 300;  // neither fits: the window's width less 16, 8 from its left edge
  g.buttonX = 120;
  layout = layoutScopeOverlay(g);
  EXPECT_TRUE(layout.alignLeft);
  // The offset counts from the button's left edge: 8 - 120 = -112.
  EXPECT_EQ(layout.offsetX, -112);
  EXPECT_EQ(layout.width, 284);

  // Long preset labels: a wider panel, at most 400; chips that do not fit wrap.
  g.windowWidth = 1000;
  g.buttonX = 100;
  g.presetTextWidths[0] = 150;
  g.presetTextWidths[1] = 150;
  g.presetTextWidths[2] = 150;
  layout = layoutScopeOverlay(g);
  EXPECT_EQ(layout.width, 400);
  // The second row costs its own 32 and a gap of 4, so 82 is taken off instead of 46.
  EXPECT_EQ(layout.booksMaxHeight, 606 - (32 * 2 + 8 + 4 + 6)) << "two rows of presets";
}

TEST(ScopePicker, ChipsWrapIntoRowsOfTheColumnsWidth) {
  struct Case {
    std::vector<double> widths;
    double available;
    std::vector<std::size_t> rows;
  };
  // The result is the number of chips in each row. No chips give no rows, and a chip that is too
  // wide leaves no empty row before it.
  const std::vector<Case> cases = {
      {{}, 100, {}},
      {{30, 30, 30}, 100, {3}},          // 30 + 4 + 30 + 4 + 30 = 98
      {{30, 30, 34}, 100, {2, 1}},       // the third would end at 102
      {{120, 20, 20}, 100, {1, 2}},      // wider than the row: a row of its own
      {{20, 120, 20}, 100, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrapIntoRows(c.widths, c.available, 4), c.rows);
  }
}

TEST(ScopePicker, ASweepPassesEveryPointOnItsWayAtMostAStepApart) {
  struct Case {
    Point from;
    Point to;
    std::vector<Point> points;
  };
  // The starting point is left out and the target always comes last. The last case is 10 long, so
  // steps of 2 make five points, each 1.2 less in x and 1.6 less in y.
  const std::vector<Case> cases = {
      {{0, 0}, {0, 0}, {{0, 0}}},                      // no move: the point itself
      {{0, 0}, {1.5, 0}, {{1.5, 0}}},                  // within a step
      {{0, 0}, {6, 0}, {{2, 0}, {4, 0}, {6, 0}}},      // a jump over two chips' worth
      {{10, 10}, {4, 2}, {{8.8, 8.4}, {7.6, 6.8}, {6.4, 5.2}, {5.2, 3.6}, {4, 2}}},  // back and up: 10 long
  };
  for (const Case& c : cases) {
    const std::vector<Point> points = sweepPointsBetween(c.from, c.to, 2);
    // The loop indexes both lists by the same number, so a difference in size has to stop the test
    // here.
    ASSERT_EQ(points.size(), c.points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].x, c.points[i].x, 1e-9) << i;
      EXPECT_NEAR(points[i].y, c.points[i].y, 1e-9) << i;
    }
  }
}

}  // namespace
}  // namespace lumenar
