#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "core/formatting/copy_profile/copy_profile_store.h"
#include "core/formatting/typographic_profile/typographic_profile_store.h"
#include "core/ormax/file_bytes.h"
#include "core/ormax/ormax_test_support.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

// The profile files shipped in the factory content must be exactly what a
// first start writes, so a new data folder reads the same either way.
TEST(FactoryProfiles, ShippedFilesEqualWhatTheFirstLoadWrites) {
  TempFolder dir;
  const std::string copyPath = dir.path("db.copyprofile.ormax");
  const std::string typoPath = dir.path("db.typographicprofile.ormax");
  std::optional<ProfileFileIssue> issue;
  loadCopyProfilesFile(copyPath, std::chrono::system_clock::now(), issue);
  loadTypographicProfilesFile(typoPath, std::chrono::system_clock::now(), issue);
  ASSERT_FALSE(issue.has_value());

  const std::string shipped = std::string(LUMENAR_SOURCE_DIR) + "/assets/content/conf/";
  EXPECT_EQ(readFileBytes(shipped + "db.copyprofile.ormax"), readFileBytes(copyPath));
  EXPECT_EQ(readFileBytes(shipped + "db.typographicprofile.ormax"), readFileBytes(typoPath));
}

}  // namespace
}  // namespace lumenar
