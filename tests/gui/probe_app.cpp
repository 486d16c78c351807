// A stand-in application library for the GUI tests: the program loads it
// like libapp.so. It fills the view, reports its first frame, then drives
// every channel and plugin through the library's clients, prints one line per
// answer, and closes the window through the window manager.

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform_services.h"

namespace lumenar {
namespace {

// Flushes after each line, since stdout going to a pipe is block-buffered: a reader waiting for an
// answer would otherwise see nothing until the buffer fills or the program exits.
void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Drops the fraction toward zero, so 899.6 prints as 899, without the six decimals std::to_string
// gives a double.
std::string number(double v) { return std::to_string(static_cast<long long>(v)); }

std::string boundsText(const Rect& b) {
  return number(b.x) + "," + number(b.y) + " " + number(b.width) + "x" + number(b.height);
}

// Gets the code by calling value() and catching what it throws. A PlatformException gives its
// code, another exception its text, and an outcome that holds a value gives "none".
template <class T>
std::string failureCode(const CallOutcome<T>& outcome) {
  try {
    outcome.value();
  } catch (const PlatformException& e) {
    return e.code();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "none";
}

// Runs the steps as a chain: the callback of one answer prints its line and starts the next step,
// so the order of the output is fixed. The layout change and the resize go on from an event
// instead. A step that gets no answer stops the chain.
class Probe {
 public:
  Probe(const LumenarEmbedding& embedding) : services_(embedding), view_(embedding.view) {}

  void start() {
    std::string args;
    for (const std::string& a : services_.arguments()) args += (args.empty() ? "" : " ") + a;
    say("args=" + args);

    GtkWidget* label = gtk_label_new("probe");
    gtk_widget_show(label);
    gtk_container_add(GTK_CONTAINER(view_), label);

    // Held by the program until the first frame.
    services_.windowManager().show();
    windowEvents_ = services_.windowManager().listen([this](const WindowEvent& e) { onEvent(e); });
    // Runs from the main loop, after lumenar_app_main_v1 has returned, and once, because it
    // returns G_SOURCE_REMOVE.
    g_idle_add(
        [](gpointer self) -> gboolean {
          static_cast<Probe*>(self)->services_.reportFirstFrame();
          static_cast<Probe*>(self)->layout();
          return G_SOURCE_REMOVE;
        },
        this);
  }

 private:
  void layout() {
    services_.decorationLayout().getLayout([this](CallOutcome<std::optional<std::string>> o) {
      say("layout=" + (o.ok() && o.value() ? *o.value() : std::string("none")));
      layoutChange();
    });
  }

  // The desktop changes its button layout: the change arrives as an event.
  void layoutChange() {
    layoutChanges_ = services_.decorationLayout().layoutChanges([this](const std::string& layout) {
      // A second event would start display() again and run the rest of the chain twice.
      if (layoutChangeSeen_) return;
      layoutChangeSeen_ = true;
      say("layout-event=" + layout);
      display();
    });
    // Set after subscribing, so that the change finds a listener.
    g_object_set(gtk_settings_get_default(), "gtk-decoration-layout", "close,minimize,maximize:", nullptr);
  }

  void display() {
    services_.screenInfo().getPrimaryDisplay([this](CallOutcome<std::optional<Rect>> o) {
      bool usable = o.ok() && o.value() && o.value()->width > 0 && o.value()->height > 0;
      say(std::string("display=") + (usable ? "yes" : "no"));
      icon();
    });
  }

  void icon() {
    services_.windowIcon().setIcon(services_.bundleDir() + "/app_icon.png", [this](CallOutcome<Done> o) {
      say(std::string("icon=") + (o.ok() ? "done" : "failed"));
      bounds();
    });
  }

  void bounds() {
    // Raised before the call, so that a resized event arriving during it still counts. The first
    // match lowers it, and later resizes do not ask for the bounds again.
    waitingForResized_ = true;
    services_.windowManager().setBounds({100, 80, 900, 600});
  }

  void onEvent(const WindowEvent& e) {
    if (e.kind == WindowEventKind::resized && waitingForResized_) {
      waitingForResized_ = false;
      say("resized");
      services_.windowManager().getBounds([this](CallOutcome<Rect> o) {
        say("bounds=" + (o.ok() ? boundsText(o.value()) : failureCode(o)));
        title();
      });
    } else if (e.kind == WindowEventKind::close) {
      say("close-event " + boundsText(e.bounds));
    }
  }

  void title() {
    services_.windowManager().setTitle("Probe \xe2\x80\x94 Lumenar", [this](CallOutcome<Done>) {
      GtkWidget* top = gtk_widget_get_toplevel(view_);
      say(std::string("title=") + (GTK_IS_WINDOW(top) ? gtk_window_get_title(GTK_WINDOW(top)) : "?"));
      services_.windowManager().isMaximized([this](CallOutcome<bool> o) {
        say(std::string("maximized=") + (o.ok() ? (o.value() ? "true" : "false") : failureCode(o)));
        refusedUrl();
      });
    });
  }

  void refusedUrl() {
    // The answer is expected to be a failure, whose code is printed; "none" would mean the
    // launcher returned a value, true or false.
    services_.urlLauncher().launch("javascript:alert(1)", [this](CallOutcome<bool> o) {
      say("refused=" + failureCode(o));
      launchedUrl();
    });
  }

  void launchedUrl() {
    // The URL carries ; $( ) & ` and |, which a shell would interpret, so it arrives whole only if
    // no shell reads it unquoted.
    services_.urlLauncher().launch("https://example.org/a;b$(id)&c=`id`|x", [this](CallOutcome<bool> o) {
      say(std::string("launched=") + (o.ok() ? (o.value() ? "true" : "false") : failureCode(o)));
      services_.windowManager().close();
    });
  }

  PlatformServices services_;
  GtkWidget* view_;
  bool waitingForResized_ = false;
  bool layoutChangeSeen_ = false;
  Subscription windowEvents_;
  Subscription layoutChanges_;
};

}  // namespace
}  // namespace lumenar

extern "C" __attribute__((visibility("default"))) int lumenar_app_main_v1(const LumenarEmbedding* embedding) {
  // Ends a run whose chain has stalled: after 15 seconds the process exits with status 3.
  g_timeout_add_seconds(15, [](gpointer) -> gboolean {
    lumenar::say("probe: timed out");
    std::exit(3);
  }, nullptr);
  // Not deleted here, because the idle source and the callbacks hold a plain pointer to it after
  // this function returns.
  auto* probe = new lumenar::Probe(*embedding);
  probe->start();
  return 0;
}
