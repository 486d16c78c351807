// Entry point of the application library: the program looks this symbol up
// after loading libapp.so. The window and its embedding come later; for now
// the library only reports the entry-point version it speaks.
extern "C" __attribute__((visibility("default"))) int lumenar_app_entry_version() {
  return 1;
}
