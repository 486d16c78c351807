#include "lumenar_application.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <pango/pangocairo.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app_lifecycle.h"
#include "embedding/app_library.h"
#include "embedding/embedding_view.h"
#include "gl_probe.h"
#include "gtk_decoration_layout.h"
#include "platform/bundle_layout.h"
#include "plugin_registrant.h"
#include "window_icon.h"

namespace lumenar {

struct LumenarApplication {
  GtkApplication parent_instance;
  // The arguments for the library: the command line without the program's
  // name; none until the command line is handled.
  gchar** entryArguments;
  gboolean startFailed;
  // Loaded on a thread of its own while GTK starts, once the single
  // instance has registered; kept until the process ends. Read through
  // loadedLibrary, on the main thread only.
  AppLibrary* library;
  std::thread* libraryLoad;
};

struct LumenarApplicationClass {
  GtkApplicationClass parent_class;
};

G_DEFINE_TYPE(LumenarApplication, lumenar_application, GTK_TYPE_APPLICATION)

namespace {

LumenarApplication* self(GApplication* application) { return reinterpret_cast<LumenarApplication*>(application); }

std::vector<std::string> entryArgumentsOf(LumenarApplication* application) {
  std::vector<std::string> arguments;
  for (gchar** a = application->entryArguments; a && *a; ++a) arguments.emplace_back(*a);
  return arguments;
}

void first_frame_cb(LumenarApplication* application, EmbeddingView* view) {
  (void)application;
  if (!view->widget()) return;
  GtkWidget* top = gtk_widget_get_toplevel(view->widget());
  if (GTK_IS_WINDOW(top)) gtk_widget_show(top);
}

void reportStartFailure(LumenarApplication* application, GtkWindow* window, const std::string& reason) {
  g_printerr("lumenar: %s\n", reason.c_str());
  application->startFailed = TRUE;
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE,
                                             "Lumenar cannot start");
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", reason.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), kWindowTitle);
  // Added before the main window goes, so that the application keeps running
  // until the user has read the message.
  gtk_window_set_application(GTK_WINDOW(dialog), GTK_APPLICATION(application));
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_destroy(GTK_WIDGET(window));
  gtk_widget_show(dialog);
}

std::string bundleDir() { return executableDir().value_or(std::string(".")); }

// Loading the library (its toolkit bindings above all) takes about as long
// as GTK's start; then it reads ahead (the Bible catalog) while the window is
// built. The dynamic loader holds its lock for the whole load, and a thread
// started or a module opened meanwhile waits for it: the session bus (whose
// connection starts a thread) and the icon's image loader come first.
void startLibraryLoad(LumenarApplication* application) {
  if (application->libraryLoad) return;
  application->libraryLoad = new std::thread([library = application->library] {
    *library = loadAppLibrary(EmbeddingProject::forBundle(bundleDir(), {}).libraryPath);
    if (library->readAhead) library->readAhead();
  });
}

// The library once its load has ended (at once after the first call); none
// in a process that never started, which hands its arguments to the running
// instance.
AppLibrary& loadedLibrary(LumenarApplication* application) {
  if (application->libraryLoad) {
    application->libraryLoad->join();
    delete application->libraryLoad;
    application->libraryLoad = nullptr;
  }
  return *application->library;
}

bool windowManagerDrawsTitleBar(GtkWindow* window) {
#ifdef GDK_WINDOWING_X11
  GdkScreen* screen = gtk_window_get_screen(window);
  if (GDK_IS_X11_SCREEN(screen)) return !useHeaderBar(true, gdk_x11_screen_get_window_manager_name(screen));
#else
  (void)window;
#endif
  return !useHeaderBar(false, nullptr);
}

}  // namespace

bool useHeaderBar(bool x11Screen, const char* windowManagerName) {
  if (!x11Screen) return true;
  return windowManagerName && std::strcmp(windowManagerName, "GNOME Shell") == 0;
}

static gboolean lumenar_application_local_command_line(GApplication* application, gchar*** arguments,
                                                       int* exit_status) {
  LumenarApplication* app = self(application);
  g_clear_pointer(&app->entryArguments, g_strfreev);
  app->entryArguments = g_strdupv(**arguments ? *arguments + 1 : *arguments);

  GError* error = nullptr;
  if (!g_application_register(application, nullptr, &error)) {
    g_warning("Failed to register: %s", error->message);
    g_error_free(error);
    *exit_status = 1;
    return TRUE;
  }
  // In a second process this activates the running instance instead, which
  // presents its window; this process's arguments go nowhere.
  g_application_activate(application);
  *exit_status = 0;
  return TRUE;
}

static void lumenar_application_startup(GApplication* application) {
  if (auto dir = executableDir()) {
    std::string icon = programResourceFolder(*dir) + "/app_icon.png";
    if (g_file_test(icon.c_str(), G_FILE_TEST_EXISTS)) gtk_window_set_default_icon_from_file(icon.c_str(), nullptr);
  }
  startLibraryLoad(self(application));
  G_APPLICATION_CLASS(lumenar_application_parent_class)->startup(application);
}

static void lumenar_application_activate(GApplication* application) {
  LumenarApplication* app = self(application);
  if (GList* windows = gtk_application_get_windows(GTK_APPLICATION(application))) {
    gtk_window_present(GTK_WINDOW(windows->data));
    return;
  }

  GtkWindow* window = GTK_WINDOW(gtk_application_window_new(GTK_APPLICATION(application)));
  // The plain title names the window for the window manager in both cases.
  gtk_window_set_title(window, kWindowTitle);
  if (!windowManagerDrawsTitleBar(window)) {
    GtkWidget* header = gtk_header_bar_new();
    gtk_widget_show(header);
    gtk_header_bar_set_title(GTK_HEADER_BAR(header), kWindowTitle);
    gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(header), TRUE);
    gtk_window_set_titlebar(window, header);
  }
  gtk_window_set_default_size(window, 1280, 720);
  window_icon_set_main_window(window);

  EmbeddingProject project = EmbeddingProject::forBundle(bundleDir(), entryArgumentsOf(app));
  // The view lives as long as the process: the library keeps pointers into
  // its messenger and strings until it ends.
  auto* view = new EmbeddingView(std::move(project));
  gtk_widget_show(view->widget());
  gtk_container_add(GTK_CONTAINER(window), view->widget());
  // The window is not shown before that frame.
  view->onFirstFrame([app, view] { first_frame_cb(app, view); });
  gtk_widget_realize(view->widget());

  register_native_plugins(*view);
  gtk_decoration_layout_attach(view->messenger());
  window_icon_attach(view->messenger());
  app_lifecycle_attach(view->messenger(), G_APPLICATION(application));

  std::string failure = view->run(loadedLibrary(app));
  if (!failure.empty()) reportStartFailure(app, window, failure);
}

static void lumenar_application_shutdown(GApplication* application) {
  G_APPLICATION_CLASS(lumenar_application_parent_class)->shutdown(application);
}

static void lumenar_application_dispose(GObject* object) {
  LumenarApplication* app = reinterpret_cast<LumenarApplication*>(object);
  g_clear_pointer(&app->entryArguments, g_strfreev);
  G_OBJECT_CLASS(lumenar_application_parent_class)->dispose(object);
}

static void lumenar_application_class_init(LumenarApplicationClass* klass) {
  G_APPLICATION_CLASS(klass)->activate = lumenar_application_activate;
  G_APPLICATION_CLASS(klass)->local_command_line = lumenar_application_local_command_line;
  G_APPLICATION_CLASS(klass)->startup = lumenar_application_startup;
  G_APPLICATION_CLASS(klass)->shutdown = lumenar_application_shutdown;
  G_OBJECT_CLASS(klass)->dispose = lumenar_application_dispose;
}

static void lumenar_application_init(LumenarApplication*) {}

LumenarApplication* lumenar_application_new() {
  g_set_prgname(kApplicationId);
  // Before any thread runs, which may read the environment: GTK reads its
  // variables here (GDK_GL among them) without opening the display yet,
  // which the single instance does later.
  const bool glProbeSkipped = gl_probe_skip_begin();
  gtk_parse_args(nullptr, nullptr);
  gl_probe_skip_end(glProbeSkipped);
  // A process started by a relaunch waits for the one it replaces before it
  // reads anything of the data folder.
  relaunchWaitBeforeStart(kApplicationId);
  auto* application = reinterpret_cast<LumenarApplication*>(
      g_object_new(lumenar_application_get_type(), "application-id", kApplicationId, nullptr));
  // The first text the window draws waits for fontconfig to read its
  // configuration, which Pango starts on a thread of its own when the font
  // map is made: made now, that read runs while the instance registers.
  pango_cairo_font_map_get_default();
  application->library = new AppLibrary();
  return application;
}

bool lumenar_application_start_failed(LumenarApplication* application) { return application->startFailed; }

void lumenar_application_stop_library(LumenarApplication* application) {
  AppLibrary& library = loadedLibrary(application);
  if (library.stop) library.stop();
}

}  // namespace lumenar
