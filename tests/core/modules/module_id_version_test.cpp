/*
 * Covers the functions that read module ids, compare versions and build download addresses. An id
 * splits into a kind and a rest, from which a language tag may be read; versions compare as
 * numbers where they can and as text otherwise. A module's relative file path has to pass a check
 * before it is joined to the base address. The functions share no state here, so each table row
 * stands alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/modules/download_path.h"
#include "core/modules/module_catalog.h"
#include "core/modules/module_id.h"
#include "core/modules/module_version.h"

namespace lumenar {
namespace {

// The colon belongs to the prefix, so `bible-books:fr` does not match `bible:`. Outer blanks are
// dropped, the prefix must be in lower case, the rest keeps its case, and an empty rest gives no
// id.
TEST(ModuleId, ParsesByTheFirstMatchingPrefix) {
  struct Case {
    std::string text;
    std::optional<ParsedModuleId> parsed;
  };
  const std::vector<Case> cases = {
      {"bible:fr.abc", ParsedModuleId{ModuleKind::bible, "fr.abc"}},
      {"  bible-books:fr ", ParsedModuleId{ModuleKind::bibleBooks, "fr"}},
      {"bible-notes:KJV", ParsedModuleId{ModuleKind::bibleNotes, "KJV"}},
      {"bible:", std::nullopt},
      {"bible-books:", std::nullopt},
      {"Bible:fr", std::nullopt},
      {"books:fr", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseModuleId(c.text), c.parsed) << c.text;
  // Building an id does not trim as parsing does: the blank before `x` stays.
  EXPECT_EQ(moduleId(ModuleKind::bibleBooks, " x"), "bible-books: x");
}

// The tag is the part of the rest before the first dot, in lower case. Its first part must be two
// letters, so `eng` and `f` give nothing, and neither does a second part of one or nine
// characters.
TEST(ModuleId, LanguageTagsAndBookStems) {
  EXPECT_EQ(languageTagFromModuleId("bible:pt-BR.xyz"), "pt-br");
  EXPECT_EQ(languageTagFromModuleId("bible:fr"), "fr");
  EXPECT_EQ(languageTagFromModuleId("bible-books:de-CH"), "de-ch");
  EXPECT_EQ(languageTagFromModuleId("bible:eng.x1"), std::nullopt);
  EXPECT_EQ(languageTagFromModuleId("bible:f"), std::nullopt);
  EXPECT_EQ(languageTagFromModuleId("bible:fr-x"), std::nullopt);
  EXPECT_EQ(languageTagFromModuleId("bible:fr-abcdefghi"), std::nullopt);
  EXPECT_EQ(languageTagFromModuleId("nope"), std::nullopt);

  EXPECT_EQ(bibleBooksStemFromInstallName("bible-books.fr-ca.ormax"), "fr-ca");
  // Prefix and suffix need 18 characters together. This name has exactly 18 and yields an empty
  // stem, which differs from no stem; the next has 17, so the two would have to share a dot.
  EXPECT_EQ(bibleBooksStemFromInstallName("bible-books..ormax"), "");
  EXPECT_EQ(bibleBooksStemFromInstallName("bible-books.ormax"), std::nullopt);
  EXPECT_EQ(bibleBooksStemFromInstallName("Bible-books.fr.ormax"), std::nullopt);
  EXPECT_EQ(bibleBooksStemFromInstallName("bible-books.fr.ORMAX"), std::nullopt);
}

TEST(ModuleVersion, ComparesDottedNumbersByValueAndOthersAsText) {
  struct Case {
    std::string a;
    std::string b;
    int order;
  };
  // Absent places count as zero, so `1.0` equals `1` and a blank text equals `0.0`. `1..2` is no
  // number list and is compared as text, where `.` sorts before `2`. `+1` equals `1` only because
  // a sign is read as part of the number.
  const std::vector<Case> cases = {
      {"1.10", "1.9", 1}, {"1.0", "1", 0},      {"", "0", 0},        {" ", "0.0", 0},   {"2", "10", -1},
      {"1.0a", "1.0b", -1}, {"1..2", "1.2", -1}, {"b", "a", 1},     {"-1", "0", -1},  {"+1", "1", 0},
  };
  for (const Case& c : cases) {
    const int order = compareModuleVersions(c.a, c.b);
    // Only the sign of the result is relied on, so it is reduced to -1, 0 or 1 first.
    EXPECT_EQ(order < 0 ? -1 : (order > 0 ? 1 : 0), c.order) << c.a << " vs " << c.b;
  }
  EXPECT_EQ(tryParseDottedNumericTuple("1..2"), std::nullopt);
  EXPECT_EQ(tryParseDottedNumericTuple("2024.3.1"), (std::vector<std::int64_t>{2024, 3, 1}));
}

TEST(ModuleVersion, CatalogIsNewer) {
  struct Case {
    std::string catalog;
    std::string installed;
    bool newer;
  };
  // An empty installed version counts as zero: `1.0` is newer than it, `0` is not. For versions
  // that are not numeric there is no order, so `2024-01` is offered over `2024-02`.
  const std::vector<Case> cases = {
      {"1.0", "", true},          {"0", "", false},        {"2", "2.0", false},  {"2.1", "2.0", true},
      {"1.9", "1.10", false},     {"2024-01", "2024-02", true},  // texts that differ count as newer
      {"abc", "abc", false},      {"1", "0", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isCatalogVersionNewer(c.catalog, c.installed), c.newer) << c.catalog << " over " << c.installed;
  }
}

// The two sources differ in strictness. A catalogue version that is a boolean or null throws,
// while an absent, blank or unsuitable header field falls back to `0`, so that a file without a
// usable version can still be compared.
TEST(ModuleVersion, FromCatalogAndFromDocuments) {
  EXPECT_THROW(parseCatalogModuleVersion(nlohmann::json(true)), FormatException);
  EXPECT_THROW(parseCatalogModuleVersion(nlohmann::json()), FormatException);
  EXPECT_EQ(parseCatalogModuleVersion(nlohmann::json(" 3 ")), "3");

  const PlainValue text(" 2.1 ");
  const PlainValue blank("  ");
  const PlainValue real(1.0);
  const PlainValue number(3);
  const PlainValue list(PlainList{});
  EXPECT_EQ(moduleVersionFromOrmaxHeaderField(nullptr), "0");
  EXPECT_EQ(moduleVersionFromOrmaxHeaderField(&text), "2.1");
  EXPECT_EQ(moduleVersionFromOrmaxHeaderField(&blank), "0");
  EXPECT_EQ(moduleVersionFromOrmaxHeaderField(&real), "1.0");
  EXPECT_EQ(moduleVersionFromOrmaxHeaderField(&number), "3");
  EXPECT_EQ(moduleVersionFromOrmaxHeaderField(&list), "0");
}

TEST(DownloadPath, SafePaths) {
  struct Case {
    std::string path;
    bool safe;
  };
  // Outer blanks are ignored before judging, so `  /x.gz` still counts as absolute. A `.` segment
  // is allowed, but a `..` segment, an empty one (`fr//x.gz`, `x/`) or a backslash is not.
  const std::vector<Case> cases = {
      {"fr/fr.abc.ormax.gz", true}, {"fr/./x.gz", true},   {" x.gz ", true},       {"fr//x.gz", false},
      {"../x.gz", false},           {"fr/..", false},      {"fr\\x.gz", false},    {"https://h/x.gz", false},
      {"/x.gz", false},             {"  /x.gz", false},    {"", false},            {"x/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isSafeModuleDownloadPath(c.path), c.safe) << c.path;
}

TEST(DownloadPath, JoinsTheFileToTheBasePath) {
  EXPECT_EQ(moduleDownloadUri("https://download.example/modules/", "fr/fr.abc.ormax.gz"),
            "https://download.example/modules/fr/fr.abc.ormax.gz");
  EXPECT_EQ(moduleDownloadUri("https://download.example/modules", "x.gz"), "https://download.example/modules/x.gz");
  EXPECT_EQ(moduleDownloadUri("https://127.0.0.1:4443/m/?k=v", "a b.gz"), "https://127.0.0.1:4443/m/a%20b.gz?k=v")
      << "the port and the query stay; a blank is encoded";

  struct Failure {
    std::string base;
    std::string file;
    std::string message;
  };
  const std::vector<Failure> failures = {
      {"http://download.example/modules/", "x.gz", "Module base URL must use HTTPS: http://download.example/modules/"},
      {"download.example/modules/", "x.gz", "Module base URL must use HTTPS: download.example/modules/"},
      {"https://download.example/modules/", "../x.gz", "Unsafe module download path: ../x.gz"},
  };
  for (const Failure& f : failures) {
    try {
      // Reaching the line after this call means nothing was thrown, which has to be reported as a
      // failure explicitly.
      moduleDownloadUri(f.base, f.file);
      ADD_FAILURE() << f.base << " " << f.file;
    } catch (const InvalidArgumentError& error) {
      EXPECT_EQ(std::string(error.what()), f.message);
    }
  }
  // Only `file` is filled in, because the address is made from the base and that one field.
  CatalogModule module;
  module.file = "de/x.gz";
  EXPECT_EQ(downloadUriForModule(module, "https://h/modules/"), "https://h/modules/de/x.gz");
}

}  // namespace
}  // namespace lumenar
