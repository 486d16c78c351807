// The floor of the start-up benchmark: a bare GTK 3 program that starts the
// way the real one does (a single-instance application on the session bus,
// a 1280 x 720 window, GTK's GL probe skipped) and shows one label. It writes
// "mapped" on standard error when the window maps and "first-frame" once it
// has been painted, the lines the benchmark waits for.

#include <gtk/gtk.h>

#include <cstdio>

namespace {

void reportAfterPaint(GdkFrameClock* clock, gpointer) {
  std::fprintf(stderr, "floor first-frame\n");
  std::fflush(stderr);
  g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(&reportAfterPaint), nullptr);
}

gboolean reportMapped(GtkWidget*, GdkEvent*, gpointer) {
  std::fprintf(stderr, "floor mapped\n");
  std::fflush(stderr);
  return FALSE;
}

void activate(GtkApplication* application, gpointer) {
  GtkWidget* window = gtk_application_window_new(application);
  gtk_window_set_title(GTK_WINDOW(window), "Start-up floor");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 720);
  gtk_container_add(GTK_CONTAINER(window), gtk_label_new("Search"));
  g_signal_connect(window, "map-event", G_CALLBACK(&reportMapped), nullptr);
  gtk_widget_realize(window);
  g_signal_connect(gdk_window_get_frame_clock(gtk_widget_get_window(window)), "after-paint",
                   G_CALLBACK(&reportAfterPaint), nullptr);
  gtk_widget_show_all(window);
}

}  // namespace

int main(int argc, char** argv) {
  g_setenv("GDK_GL", "disable", FALSE);
  GtkApplication* application = gtk_application_new("org.lumenar.StartupFloor", G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(application, "activate", G_CALLBACK(&activate), nullptr);
  const int status = g_application_run(G_APPLICATION(application), argc, argv);
  g_object_unref(application);
  return status;
}
