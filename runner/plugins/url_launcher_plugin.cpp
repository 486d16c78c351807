/*
 * Checks an address, then tries two ways of opening it and reports the outcome through a callback.
 * A call's responder is stored under a number before the call is handled; the answer, which may
 * come at once or much later from the main loop, looks it up, replies and removes it. Only an
 * address that refuseUrl accepts reaches the launch function, which tries the default handler
 * first and xdg-open second. Both ways start the other program with the LANGUAGE value saved at
 * startup.
 */
#include "plugins/url_launcher_plugin.h"

#include <gtk/gtk.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/channel_names.h"

namespace lumenar {

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Taken before the library is loaded.
const std::optional<std::string> kStartupLanguage = [] {
  const char* value = g_getenv("LANGUAGE");
  return value ? std::optional<std::string>(value) : std::nullopt;
}();

// Launches still running hold their responder here, so that none outlives
// the messenger: dropped with the plugin, they send the empty reply.
class UrlLauncherRegistration final : public Plugin {
 public:
  explicit UrlLauncherRegistration(HostMessenger& messenger)
      : messenger_(messenger), pending_(std::make_shared<Pending>()) {
    // The handler and the answer callback hold weak pointers. A strong one in a running launch
    // would keep the responders alive after the plugin is gone.
    setDeferredMethodHandler(messenger_, kUrlLauncherChannel,
                             [pending = std::weak_ptr<Pending>(pending_)](const MethodCall& call,
                                                                          HostMessenger::Responder responder) {
                               std::shared_ptr<Pending> held = pending.lock();
                               if (!held) return;
                               const int id = held->nextId++;
                               // Must come before the call is handled: a refused call is answered
                               // inside handleUrlLauncherCall, and its answer has to find the
                               // responder here.
                               held->responders.emplace(id, std::move(responder));
                               handleUrlLauncherCall(call, &launchUrlWithDesktop, [pending, id](MethodResponse response) {
                                 std::shared_ptr<Pending> held = pending.lock();
                                 if (!held) return;
                                 auto found = held->responders.find(id);
                                 // A second answer for the same call finds no entry and is
                                 // dropped.
                                 if (found == held->responders.end()) return;
                                 replyWithResponse(found->second, response);
                                 held->responders.erase(found);
                               });
                             });
  }
  ~UrlLauncherRegistration() override { messenger_.setHandler(kUrlLauncherChannel, {}); }

 private:
  struct Pending {
    int nextId = 0;
    // Keyed by call number, because several launches can be waiting and may end in any order.
    std::map<int, HostMessenger::Responder> responders;
  };

  HostMessenger& messenger_;
  std::shared_ptr<Pending> pending_;
};

}  // namespace

std::optional<std::string> refuseUrl(std::string_view url) {
  if (url.empty()) return "The address is empty.";
  for (char c : url) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as a control
    // character without this cast.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return "The address contains spaces or control characters.";
  }
  // A scheme: a letter, then letters, digits, "+", "-" or ".", up to ":".
  std::size_t colon = url.find(':');
  // A colon in first place leaves no scheme, so ":x" is refused here.
  bool schemeOk = colon != std::string_view::npos && colon > 0 && isAsciiLetter(url[0]);
  for (std::size_t i = 1; schemeOk && i < colon; ++i) {
    char c = url[i];
    schemeOk = isAsciiLetter(c) || isAsciiDigit(c) || c == '+' || c == '-' || c == '.';
  }
  if (!schemeOk) return "The address has no scheme.";
  std::string scheme;
  for (char c : url.substr(0, colon)) scheme.push_back(lower(c));
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "mailto") {
    if (rest.empty()) return "The mail address is empty.";
    return std::nullopt;
  }
  // "localhost:8080" ends here, since "localhost" is well formed as a scheme but is not in the
  // list.
  if (scheme != "http" && scheme != "https" && scheme != "file") {
    return "Only http, https, mailto and file addresses can be opened.";
  }
  if (rest.substr(0, 2) != "//") return "The address must start with " + scheme + "://.";
  if (scheme != "file") {
    std::string_view authority = rest.substr(2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (authority.empty()) return "The address has no host.";
  }
  return std::nullopt;
}

// Each refusal answers and returns before launch is reached, so the launch function can count on
// an address that passed refuseUrl.
void handleUrlLauncherCall(const MethodCall& call, const UrlLaunch& launch,
                           std::function<void(MethodResponse)> answer) {
  if (call.method != "launch") return answer(MethodResponse::notImplemented());
  const std::string* url = call.argument.stringValue();
  if (!url) return answer(MethodResponse::error("bad_arguments", "launch takes the address as a string"));
  if (std::optional<std::string> why = refuseUrl(*url)) return answer(MethodResponse::error("unsupported_url", *why));
  launch(*url, [answer = std::move(answer)](bool opened) { answer(MethodResponse::success(opened)); });
}

char** desktopLaunchEnvironment() {
  gchar** environment = g_get_environ();
  // GLib's setter takes over the array and may return a different one, so only the returned
  // pointer may be used or freed.
  if (kStartupLanguage) return g_environ_setenv(environment, "LANGUAGE", kStartupLanguage->c_str(), TRUE);
  return g_environ_unsetenv(environment, "LANGUAGE");
}

namespace {

bool launchWithDefaultHandler(const std::string& url) {
  GError* error = nullptr;
  GdkDisplay* display = gdk_display_get_default();
  // Without a display a plain context still carries the environment. Changes made on the context
  // reach the started program only, not this process.
  GAppLaunchContext* context =
      display ? G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display)) : g_app_launch_context_new();
  if (kStartupLanguage) {
    g_app_launch_context_setenv(context, "LANGUAGE", kStartupLanguage->c_str());
  } else {
    g_app_launch_context_unsetenv(context, "LANGUAGE");
  }
  // The error text is dropped because a failure here just leads the caller on to xdg-open.
  const gboolean launched = g_app_info_launch_default_for_uri(url.c_str(), context, &error);
  g_clear_object(&context);
  g_clear_error(&error);
  return launched;
}

// The desktop's open command, found on PATH, with the address as its only
// argument and nothing to read; done gets whether it exited with status 0.
void launchWithOpenCommand(const std::string& url, std::function<void(bool)> done) {
  // GLib wants non-const strings but does not change them. The pointers need to last only until
  // g_spawn_async returns.
  std::array<gchar*, 3> argv{const_cast<gchar*>("xdg-open"), const_cast<gchar*>(url.c_str()), nullptr};
  gchar** environment = desktopLaunchEnvironment();
  GError* error = nullptr;
  GPid pid = 0;
  // DO_NOT_REAP_CHILD leaves the exit status for the child watch below; without it GLib would
  // collect the child itself.
  const gboolean started = g_spawn_async(nullptr, argv.data(), environment,
                                         static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                                         nullptr, nullptr, &pid, &error);
  g_strfreev(environment);
  if (!started) {
    g_printerr("lumenar: cannot open %s: %s\n", url.c_str(), error ? error->message : "unknown error");
    g_clear_error(&error);
    // Reports the failure from the main loop, so that done is not run inside this call. The
    // callback sits on the heap until then, and the last function frees it.
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
          (*static_cast<std::function<void(bool)>*>(data))(false);
          return G_SOURCE_REMOVE;
        },
        new std::function<void(bool)>(std::move(done)),
        [](gpointer data) { delete static_cast<std::function<void(bool)>*>(data); });
    return;
  }
  // A child ended by a signal counts as a failure, just like a non-zero exit status. The heap copy
  // of done is freed when the watch is removed.
  g_child_watch_add_full(
      G_PRIORITY_DEFAULT, pid,
      [](GPid child, gint status, gpointer data) {
        g_spawn_close_pid(child);
        (*static_cast<std::function<void(bool)>*>(data))(g_spawn_check_wait_status(status, nullptr));
      },
      new std::function<void(bool)>(std::move(done)),
      [](gpointer data) { delete static_cast<std::function<void(bool)>*>(data); });
}

}  // namespace

void launchUrlWithDesktop(const std::string& url, std::function<void(bool)> done) {
  if (launchWithDefaultHandler(url)) {
    // Here done runs before this function returns, so callers must have their state ready
    // beforehand.
    done(true);
    return;
  }
  launchWithOpenCommand(url, std::move(done));
}

void url_launcher_plugin_register_with_registrar(const PluginRegistrar& registrar) {
  registrar.addPlugin(std::make_unique<UrlLauncherRegistration>(registrar.messenger()));
}

}  // namespace lumenar
