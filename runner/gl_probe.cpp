/*
 * Sets one environment variable for a short time; the returned bool tells the second function
 * whether to remove it.
 */
#include "gl_probe.h"

#include <glib.h>

namespace lumenar {

namespace {

constexpr const char* kGdkGlVariable = "GDK_GL";

}  // namespace

bool gl_probe_skip_begin() {
  if (g_getenv(kGdkGlVariable)) return false;
  return g_setenv(kGdkGlVariable, "disable", FALSE);
}

void gl_probe_skip_end(bool begun) {
  if (begun) g_unsetenv(kGdkGlVariable);
}

}  // namespace lumenar
