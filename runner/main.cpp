// The desktop program: starts the single-instance application and returns its
// exit status.

#include "lumenar_application.h"

int main(int argc, char** argv) {
  lumenar::LumenarApplication* application = lumenar::lumenar_application_new();
  int status = g_application_run(G_APPLICATION(application), argc, argv);
  if (lumenar::lumenar_application_start_failed(application)) status = 1;
  lumenar::lumenar_application_stop_library(application);
  g_object_unref(application);
  return status;
}
