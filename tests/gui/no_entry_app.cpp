// A library that loads but lacks the entry point, for the start-up failure
// test.
extern "C" __attribute__((visibility("default"))) int lumenar_app_main_v0() { return 0; }
