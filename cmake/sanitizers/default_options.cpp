// The sanitizers' defaults for every program of a sanitizer build, so that a
// plain ctest run behaves like a CI run: stop at the first finding, show a
// stack, and skip the leaks that the desktop libraries keep on purpose
// (suppressions.txt beside this file says which, and the end of this file
// leaves out what their constructors keep). Options given in
// ASAN_OPTIONS, UBSAN_OPTIONS, LSAN_OPTIONS or TSAN_OPTIONS still win.
//
// The runtimes look these hooks up in the executable, so they must stay
// visible even though the build hides every other symbol.

#define LUMENAR_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used))

LUMENAR_SANITIZER_HOOK const char* __asan_default_options() {
  return "detect_stack_use_after_return=1";
}

LUMENAR_SANITIZER_HOOK const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// The fast unwinder: the desktop libraries have no frame pointers, so a
// leak's stack that enters them ends there. To read it on to the code that
// called them, run the one test again with LSAN_OPTIONS=fast_unwind_on_malloc=0
// (several times slower).
LUMENAR_SANITIZER_HOOK const char* __lsan_default_options() {
  return "suppressions=" LUMENAR_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

LUMENAR_SANITIZER_HOOK const char* __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }

// What the libraries' constructors allocate while they are loaded, before
// main, is left out of the leak check: GLib's first block of quark names
// among it, which GLib leaves behind on purpose once more quarks exist than
// it holds (lock-free readers may still use it), as every process that
// starts GTK does. No code of ours runs by then, so nothing of ours is left
// out. No suppression could name it: GLib has no frame pointers, so the
// block's stack ends at g_malloc, and the slow unwinder, which would read on
// to GLib's constructor, slows every allocation several times. The
// executable's first initialiser runs after those of the libraries it loads.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define LUMENAR_LEAK_CHECK 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define LUMENAR_LEAK_CHECK 1
#endif

#ifdef LUMENAR_LEAK_CHECK
#include <sanitizer/lsan_interface.h>

namespace {

void leaveOutTheLibraries() { __lsan_disable(); }
__attribute__((section(".preinit_array"), used)) void (*beforeTheLibraries)() = leaveOutTheLibraries;

__attribute__((constructor(101))) void afterTheLibraries() { __lsan_enable(); }

}  // namespace
#endif
