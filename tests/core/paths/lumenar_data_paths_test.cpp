/*
 * Checks that LumenarDataPaths::join puts one slash between its two arguments as they are, without
 * trimming slashes, resolving dots or treating empty parts specially.
 */
#include "core/paths/lumenar_data_paths.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(LumenarDataPaths, JoinAddsOneSlashAndNothingElse) {
  EXPECT_EQ(LumenarDataPaths::join("/home/u/Lumenar", "conf"), "/home/u/Lumenar/conf");
  EXPECT_EQ(LumenarDataPaths::join("/home/u/Lumenar/", "conf"), "/home/u/Lumenar//conf");
  EXPECT_EQ(LumenarDataPaths::join("root", "a/../b"), "root/a/../b");
  EXPECT_EQ(LumenarDataPaths::join("", "conf"), "/conf");
  EXPECT_EQ(LumenarDataPaths::join("root", ""), "root/");
}

}  // namespace
}  // namespace lumenar
