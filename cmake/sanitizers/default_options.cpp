// The sanitizers' defaults for every program of a sanitizer build, so that a
// plain ctest run behaves like a CI run: stop at the first finding, show a
// stack, and skip the leaks that the desktop libraries keep on purpose
// (suppressions.txt beside this file says which). Options given in
// ASAN_OPTIONS, UBSAN_OPTIONS, LSAN_OPTIONS or TSAN_OPTIONS still win.
//
// The runtimes look these hooks up in the executable, so they must stay
// visible even though the build hides every other symbol.

#define LUMENAR_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used))

LUMENAR_SANITIZER_HOOK const char* __asan_default_options() {
  return "detect_stack_use_after_return=1";
}

LUMENAR_SANITIZER_HOOK const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// The suppressions name frames of GLib, GTK and fontconfig, which are built
// without frame pointers: the fast unwinder loses its way in their frames,
// so a leak's stack would seldom show the names they match. The slow
// unwinder reads the unwind tables instead. A common flag: ASan reads it
// from here too. Builds without the desktop libraries keep the fast one.
#ifdef LUMENAR_SANITIZER_SLOW_UNWIND
#define LUMENAR_SANITIZER_UNWIND ":fast_unwind_on_malloc=0"
#else
#define LUMENAR_SANITIZER_UNWIND ""
#endif

LUMENAR_SANITIZER_HOOK const char* __lsan_default_options() {
  return "suppressions=" LUMENAR_LSAN_SUPPRESSIONS ":print_suppressions=0" LUMENAR_SANITIZER_UNWIND;
}

LUMENAR_SANITIZER_HOOK const char* __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }
