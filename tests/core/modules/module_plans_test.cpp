/*
 * Checks the planning functions that compare a catalogue with an inventory of installed modules:
 * what to install and in which order, what an uninstall takes with it or why it is blocked, and
 * which rows a manager list shows. Small builders make catalogue and inventory entries from a
 * short id, so kind, file name and keys agree unless a test sets them apart. The plans are lists
 * of ids computed from these in-memory values; no file is touched. Plans and row lists are
 * compared with their order, which is part of what is promised.
 */
#include "core/modules/module_plans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumenar {
namespace {

// Each kind's files named apart, as a bibles folder names them.
std::string fileNameFor(const ParsedModuleId& id) {
  // There is no default branch, so a compiler can warn when a kind is added without a file name
  // here; the return after the switch serves values outside the enum.
  switch (id.kind) {
    case ModuleKind::bible:
      return id.rest + ".ormax";
    case ModuleKind::bibleBooks:
      return "bible-books." + id.rest + ".ormax";
    case ModuleKind::bibleNotes:
      return "notes." + id.rest + ".ormax";
  }
  return "";
}

// The id must parse, since the optional is dereferenced unchecked. The default version `1` is the
// same as in entry(), so an installed module counts as current unless a test raises one side, and
// the install name matches entry()'s file name.
CatalogModule module(const std::string& id, const std::string& version = "1",
                     std::vector<std::string> required = {}) {
  CatalogModule m;
  m.id = id;
  m.kind = parseModuleId(id)->kind;
  // With an empty name, a row has to take its display name from elsewhere, which the order
  // expected in the manager rows relies on.
  m.name = "";
  m.version = version;
  m.minAppVersion = "1.0.0";
  m.file = parseModuleId(id)->rest + ".gz";
  m.installName = fileNameFor(*parseModuleId(id));
  m.bytes = 100;
  m.sha256 = std::string(64, '0');
  m.requiredIds = std::move(required);
  return m;
}

// An empty `language` leaves the field unset instead of storing an empty text. A given `fileName`
// replaces the one derived from the id, which lets a test pair an id with a foreign file. Editions
// carry their key and notes the abbreviation of their edition, both taken from the id's rest.
LocalModuleEntry entry(const std::string& id, const std::string& version = "1", const std::string& language = "en",
                       const std::string& fileName = "") {
  LocalModuleEntry e;
  const ParsedModuleId parsed = *parseModuleId(id);
  e.id = id;
  e.kind = parsed.kind;
  e.fileName = !fileName.empty() ? fileName : fileNameFor(parsed);
  e.path = "/bibles/" + e.fileName;
  e.version = version;
  e.bytes = 10;
  e.displayName = e.fileName;
  if (!language.empty()) e.language = language;
  if (parsed.kind == ModuleKind::bible) e.editionKey = parsed.rest;
  if (parsed.kind == ModuleKind::bibleNotes) e.notesBibleAbbr = parsed.rest;
  return e;
}

LocalModuleInventory inventoryOf(std::vector<LocalModuleEntry> entries) {
  return LocalModuleInventory::fromEntries(std::move(entries));
}

std::vector<std::string> idsOf(const std::vector<ModuleManagerRow>& rows) {
  std::vector<std::string> ids;
  for (const auto& row : rows) ids.push_back(row.id);
  return ids;
}

// Throws for an absent id, so a lost row fails the test with its name. The result refers into
// `rows`, which must outlive it.
const ModuleManagerRow& rowOf(const std::vector<ModuleManagerRow>& rows, const std::string& id) {
  for (const auto& row : rows)
    if (row.id == id) return row;
  throw std::logic_error("no row " + id);
}

TEST(InstallPlan, RequirementsComeFirstAndCurrentModulesAreLeftOut) {
  const ModuleCatalogIndex catalog{{module("bible:A", "1", {"bible:B", "bible-books:C"}),
                                    module("bible:B", "2", {"bible-books:C"}), module("bible-books:C")}};
  struct Case {
    const char* label;
    LocalModuleInventory installed;
    std::vector<std::string> plan;
  };
  // A needs B and C, and B needs C: C is reached twice but planned once, ahead of both. In the
  // third row A itself is current, yet its requirements are still walked, so B (installed 1,
  // catalogue 2) is planned alone.
  const std::vector<Case> cases = {
      {"nothing installed", {}, {"bible-books:C", "bible:B", "bible:A"}},
      {"C current", inventoryOf({entry("bible-books:C")}), {"bible:B", "bible:A"}},
      {"A and C current, B outdated",
       inventoryOf({entry("bible:A"), entry("bible:B", "1"), entry("bible-books:C")}),
       {"bible:B"}},
      {"all current", inventoryOf({entry("bible:A"), entry("bible:B", "2"), entry("bible-books:C")}), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(planModuleInstall(catalog, c.installed, "bible:A"), c.plan) << c.label;
}

TEST(InstallPlan, CyclesEndAndMissingModulesFail) {
  const ModuleCatalogIndex cycle{{module("bible:A", "1", {"bible:B"}), module("bible:B", "1", {"bible:A"})}};
  // Coming back to A while A is still being walked ends that branch instead of failing, so B is
  // placed first and the requested module last.
  EXPECT_EQ(planModuleInstall(cycle, {}, "bible:A"), (std::vector<std::string>{"bible:B", "bible:A"}));

  const ModuleCatalogIndex gap{{module("bible:A", "1", {"bible:missing"})}};
  struct Case {
    std::string id;
    std::string message;
  };
  // The same one-module catalogue yields both messages: one for a requested id it does not hold,
  // one for a requirement it does not hold.
  for (const Case& c : std::vector<Case>{{"bible:none", "Unknown module: bible:none"},
                                         {"bible:A", "Missing required module: bible:missing"}}) {
    try {
      planModuleInstall(gap, {}, c.id);
      ADD_FAILURE() << c.id;
    } catch (const ModulePlanException& error) {
      EXPECT_EQ(error.message(), c.message);
    }
  }
}

// bible:m0 requires bible:m1, which requires bible:m2, ... up to the last;
// with `loopBack` the last requires bible:m0 again.
ModuleCatalogIndex requirementChain(std::size_t length, bool loopBack = false) {
  ModuleCatalogIndex catalog;
  for (std::size_t i = 0; i < length; ++i) {
    std::vector<std::string> required;
    // The last module gets no onward requirement, so the chain ends inside the catalogue and the
    // only possible refusal is for its depth.
    if (i + 1 < length) required.push_back("bible:m" + std::to_string(i + 1));
    if (i + 1 == length && loopBack) required.push_back("bible:m0");
    catalog.modules.push_back(module("bible:m" + std::to_string(i), "1", std::move(required)));
  }
  return catalog;
}

TEST(InstallPlan, LongChainsOfRequirementsAreWalkedWithoutRecursionAndRefusedPastTheLimit) {
  // The last of the chain comes first in the plan, the requested module last.
  const std::vector<std::string> longest = planModuleInstall(requirementChain(kMaxModuleRequirementDepth), {}, "bible:m0");
  // The limit counts the requested module too: 256 modules, m0 to m255, are still accepted.
  ASSERT_EQ(longest.size(), kMaxModuleRequirementDepth);
  EXPECT_EQ(longest.front(), "bible:m255");
  EXPECT_EQ(longest.back(), "bible:m0");
  EXPECT_EQ(planModuleInstall(requirementChain(200, true), {}, "bible:m0").size(), 200u) << "a long cycle ends";

  // 257 is the first refused length. 100000 would strain the call stack if each requirement took a
  // recursive call, and it must give the same message, which names the requested module and not
  // the one where the walk stopped.
  for (std::size_t length : {kMaxModuleRequirementDepth + 1, std::size_t{100000}}) {
    try {
      planModuleInstall(requirementChain(length), {}, "bible:m0");
      ADD_FAILURE() << length;
    } catch (const ModulePlanException& error) {
      EXPECT_EQ(error.message(), "Module requirements nest deeper than 256 levels: bible:m0") << length;
    }
  }
  // The same chain entered further down is short enough.
  EXPECT_EQ(planModuleInstall(requirementChain(kMaxModuleRequirementDepth + 1), {}, "bible:m1").size(),
            kMaxModuleRequirementDepth);
}

TEST(InstallPlan, AnInstalledFileIsFoundByItsInstallName) {
  const ModuleCatalogIndex catalog{{module("bible:new-id")}};
  // The id differs from the catalogue's, but `new-id.ormax` is the install name of `bible:new-id`.
  // The file therefore counts as that module, and with equal versions there is nothing to install.
  const LocalModuleInventory installed = inventoryOf({entry("bible:OLD", "1", "en", "new-id.ormax")});
  EXPECT_TRUE(planModuleInstall(catalog, installed, "bible:new-id").empty());
  const auto rows = buildModuleManagerRows(&catalog, installed);
  EXPECT_EQ(idsOf(rows), std::vector<std::string>{"bible:new-id"}) << "no local-only row for the matched file";
  EXPECT_EQ(rows[0].action, ModuleRowAction::remove);
}

TEST(UninstallPlan, BlockedCases) {
  // One French edition and the table it needs: the edition is blocked for being the last one, the
  // table for still being in use. A null catalogue is accepted.
  const LocalModuleInventory one = inventoryOf({entry("bible:fr.a", "1", "fr"), entry("bible-books:fr")});
  EXPECT_EQ(planModuleUninstall(nullptr, one, "bible:none").blockedReason, "Module not installed");
  EXPECT_EQ(planModuleUninstall(nullptr, one, "bible:fr.a").blockedReason, "last_bible");
  // A blocked plan must be empty in both lists, so that a caller acting on them without looking at
  // the reason would delete nothing.
  const ModuleUninstallPlan shared = planModuleUninstall(nullptr, one, "bible-books:fr");
  EXPECT_EQ(shared.blockedReason, "shared_books");
  EXPECT_TRUE(shared.idsToDelete.empty());
  EXPECT_TRUE(shared.purgeBibleAbbrs.empty());
}

TEST(UninstallPlan, AnEditionTakesItsNotesAndTheBookTablesNobodyNeeds) {
  const LocalModuleInventory installed =
      inventoryOf({entry("bible:fr.a", "1", "fr"), entry("bible:de.b", "1", "de"), entry("bible-notes:fr.a"),
                   entry("bible-books:fr"), entry("bible-books:de"), entry("bible-books:es")});
  // Once fr.a is gone only de.b remains, which needs the German table. The French table loses its
  // last user and goes; the Spanish one had no user to begin with and goes as well. The list is in
  // text order, where `-` comes before `:`, so the edition itself is last.
  const ModuleUninstallPlan plan = planModuleUninstall(nullptr, installed, "bible:fr.a");
  EXPECT_FALSE(plan.blockedReason);
  EXPECT_EQ(plan.idsToDelete,
            (std::vector<std::string>{"bible-books:es", "bible-books:fr", "bible-notes:fr.a", "bible:fr.a"}));
  // The purge list holds the edition's abbreviation, not its module id.
  EXPECT_EQ(plan.purgeBibleAbbrs, std::vector<std::string>{"fr.a"});

  // Removing notes also takes the book tables that no edition needs.
  const ModuleUninstallPlan notes = planModuleUninstall(nullptr, installed, "bible-notes:fr.a");
  // The French edition stays here, so its table stays too, and nothing is purged because no
  // edition is removed.
  EXPECT_EQ(notes.idsToDelete, (std::vector<std::string>{"bible-books:es", "bible-notes:fr.a"}));
  EXPECT_TRUE(notes.purgeBibleAbbrs.empty());
}

TEST(ManagerRows, ActionsUsersAndLinks) {
  CatalogModule notes = module("bible-notes:fr.a");
  notes.links = "bible:fr.a";
  CatalogModule embedded = module("bible:de.b", "2");
  embedded.embeddedNotes = true;
  embedded.name = "German";
  // The Spanish edition lists the French table in its requirements: it needs
  // it whatever its language.
  const ModuleCatalogIndex catalog{{module("bible:fr.a"), embedded, module("bible:es.c", "1", {"bible-books:fr"}),
                                    module("bible-books:fr"), module("bible-books:it"), notes, module("bible:pt")}};
  const LocalModuleInventory installed =
      inventoryOf({entry("bible:fr.a", "1", "fr"), entry("bible:de.b", "1", "de"), entry("bible:es.c", "1", "es"),
                   entry("bible:nolang", "1", ""), entry("bible-books:fr"), entry("bible-books:it"),
                   entry("bible-notes:zz")});
  const auto rows = buildModuleManagerRows(&catalog, installed);
  // An uninstalled module without a name is sorted by its id, so `bible:pt` comes before
  // `es.c.ormax`. The name `German` sorts as `german`, after `fr.a.ormax`; compared with its
  // capital it would come before `es.c.ormax`, and by file name it would come first but one.
  EXPECT_EQ(idsOf(rows), (std::vector<std::string>{"bible:pt", "bible:es.c", "bible:fr.a", "bible:de.b",
                                                   "bible:nolang", "bible-books:fr", "bible-books:it",
                                                   "bible-notes:fr.a", "bible-notes:zz"}))
      << "by kind, then by display name in lower case";

  EXPECT_EQ(rowOf(rows, "bible:de.b").action, ModuleRowAction::update);
  EXPECT_EQ(rowOf(rows, "bible:de.b").noteKey, "embedded_notes");
  EXPECT_EQ(rowOf(rows, "bible:pt").action, ModuleRowAction::install);
  EXPECT_EQ(rowOf(rows, "bible:pt").language, "pt") << "from the id when nothing is installed";
  EXPECT_EQ(rowOf(rows, "bible:fr.a").action, ModuleRowAction::remove);
  EXPECT_EQ(rowOf(rows, "bible-books:fr").action, ModuleRowAction::noneShared);
  // fr.a uses the table through its language and es.c through its requirements, so both ways have
  // to be counted; missing either would show too few users.
  EXPECT_EQ(rowOf(rows, "bible-books:fr").usedByBibleIds, (std::vector<std::string>{"bible:es.c", "bible:fr.a"}));
  EXPECT_EQ(rowOf(rows, "bible-books:it").action, ModuleRowAction::remove);
  EXPECT_TRUE(rowOf(rows, "bible-books:it").usedByBibleIds.empty()) << "an edition without a language needs none";
  EXPECT_EQ(rowOf(rows, "bible-notes:fr.a").linkedBibleIds, std::vector<std::string>{"bible:fr.a"});
  EXPECT_EQ(rowOf(rows, "bible-notes:zz").action, ModuleRowAction::removeLocalOnly);
  // No catalogue entry exists to supply `links`, so the link has to come from what the installed
  // notes say about themselves.
  EXPECT_EQ(rowOf(rows, "bible-notes:zz").linkedBibleIds, std::vector<std::string>{"bible:zz"});
  EXPECT_FALSE(rowOf(rows, "bible-notes:zz").catalog);
}

TEST(ManagerRows, WithoutACatalogEveryInstalledFileIsLocalOnly) {
  // Both files carry one id. The inventory keeps both, and the later entry stands for the id in
  // either row, in the same way as the later duplicate wins in a catalogue.
  const LocalModuleInventory twice = LocalModuleInventory::fromEntries(
      {entry("bible:K", "1", "en", "a.ormax"), entry("bible:K", "2", "en", "b.ormax")});
  const auto rows = buildModuleManagerRows(nullptr, twice);
  ASSERT_EQ(rows.size(), 2u) << "one row per file of the duplicated id";
  for (const auto& row : rows) {
    EXPECT_EQ(row.action, ModuleRowAction::removeLocalOnly);
    EXPECT_EQ(row.local->fileName, "b.ormax") << "both show the later file";
  }
}

TEST(ManagerRows, SortingKeepsRowsWithoutLanguageOrSizeLast) {
  ModuleManagerRow a;
  a.id = "bible:a";
  a.displayName = "alpha";
  a.language = "fr";
  a.local = entry("bible:a");
  a.local->bytes = 300;
  ModuleManagerRow b = a;
  b.id = "bible:b";
  b.displayName = "Beta";
  b.language = "";
  b.local->bytes = 100;
  ModuleManagerRow c = a;
  c.id = "bible:c";
  c.displayName = "gamma";
  c.language = "de";
  // Without an installed file and without a catalogue entry this row has no size at all, which is
  // not the same as size zero.
  c.local.reset();
  ModuleManagerRow d = a;
  d.id = "bible:d";
  d.displayName = "delta";
  // In capitals on purpose: the expected order de, EN, fr holds only if case is ignored.
  d.language = "EN";
  d.local->bytes = 200;
  d.local->version = "1.10";
  a.local->version = "1.9";
  const std::vector<ModuleManagerRow> rows = {a, b, c, d};
  struct Case {
    ModuleManagerSortColumn column;
    bool ascending;
    std::vector<std::string> ids;
  };
  // Sizes are b 100, d 200, a 300, and c has none. Descending order reverses only the rows that
  // have a value: c stays last by size, and b, with its empty language, stays last by language.
  // The rows are all of one kind, so the last case is a complete tie, which falls back to the name
  // in ascending order even when descending is asked for.
  const std::vector<Case> cases = {
      {ModuleManagerSortColumn::name, true, {"bible:a", "bible:b", "bible:d", "bible:c"}},
      {ModuleManagerSortColumn::name, false, {"bible:c", "bible:d", "bible:b", "bible:a"}},
      {ModuleManagerSortColumn::language, true, {"bible:c", "bible:d", "bible:a", "bible:b"}},
      {ModuleManagerSortColumn::language, false, {"bible:a", "bible:d", "bible:c", "bible:b"}},
      {ModuleManagerSortColumn::size, true, {"bible:b", "bible:d", "bible:a", "bible:c"}},
      {ModuleManagerSortColumn::size, false, {"bible:a", "bible:d", "bible:b", "bible:c"}},
      {ModuleManagerSortColumn::kind, false, {"bible:a", "bible:b", "bible:d", "bible:c"}},
  };
  for (const Case& c : cases) {
    // A scoped enum cannot be streamed, so the column is shown as its number.
    EXPECT_EQ(idsOf(sortModuleManagerRows(rows, c.ascending, c.column)), c.ids)
        << static_cast<int>(c.column) << (c.ascending ? " ascending" : " descending");
  }
}

}  // namespace
}  // namespace lumenar
