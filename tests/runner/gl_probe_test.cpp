/*
 * Checks that GDK_GL is "disable" between gl_probe_skip_begin and gl_probe_skip_end and unset
 * again afterwards, unless it already had a value. The result of begin must be handed to end,
 * since it tells whether there is anything to undo.
 */
#include "gl_probe.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <optional>
#include <string>

namespace lumenar {
namespace {

std::optional<std::string> gdkGl() {
  const char* value = g_getenv("GDK_GL");
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// Leaves GDK_GL as the test found it.
class GlProbeTest : public testing::Test {
 protected:
  void SetUp() override { saved_ = gdkGl(); }
  void TearDown() override {
    if (saved_) {
      g_setenv("GDK_GL", saved_->c_str(), TRUE);
    } else {
      g_unsetenv("GDK_GL");
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(GlProbeTest, DisablesTheProbeForGtksStartOnlyAndRemovesItAfter) {
  g_unsetenv("GDK_GL");
  const bool begun = gl_probe_skip_begin();
  EXPECT_TRUE(begun);
  EXPECT_EQ(gdkGl(), "disable");
  gl_probe_skip_end(begun);
  EXPECT_EQ(gdkGl(), std::nullopt) << "programs started later see the environment as it was";
}

TEST_F(GlProbeTest, AValueTheUserSetIsKept) {
  // An empty value counts as set. With "disable" the variable looks just as begin would have left
  // it, so only the false it returned keeps end from removing the user's own setting.
  for (const char* value : {"always", "", "disable"}) {
    g_setenv("GDK_GL", value, TRUE);
    const bool begun = gl_probe_skip_begin();
    EXPECT_FALSE(begun) << value;
    gl_probe_skip_end(begun);
    EXPECT_EQ(gdkGl(), value);
  }
}

}  // namespace
}  // namespace lumenar
