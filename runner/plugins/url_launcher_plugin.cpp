#include "plugins/url_launcher_plugin.h"

#include <gtk/gtk.h>

#include <array>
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

class UrlLauncherRegistration final : public Plugin {
 public:
  explicit UrlLauncherRegistration(HostMessenger& messenger) : messenger_(messenger) {
    setMethodHandler(messenger_, kUrlLauncherChannel,
                     [](const MethodCall& call) { return handleUrlLauncherCall(call, &launchUrlWithDesktop); });
  }
  ~UrlLauncherRegistration() override { messenger_.setHandler(kUrlLauncherChannel, {}); }

 private:
  HostMessenger& messenger_;
};

}  // namespace

std::optional<std::string> refuseUrl(std::string_view url) {
  if (url.empty()) return "The address is empty.";
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return "The address contains spaces or control characters.";
  }
  // A scheme: a letter, then letters, digits, "+", "-" or ".", up to ":".
  std::size_t colon = url.find(':');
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

MethodResponse handleUrlLauncherCall(const MethodCall& call, const std::function<bool(const std::string&)>& launch) {
  if (call.method != "launch") return MethodResponse::notImplemented();
  const std::string* url = call.argument.stringValue();
  if (!url) return MethodResponse::error("bad_arguments", "launch takes the address as a string");
  if (std::optional<std::string> why = refuseUrl(*url)) return MethodResponse::error("unsupported_url", *why);
  return MethodResponse::success(launch(*url));
}

char** desktopLaunchEnvironment() {
  gchar** environment = g_get_environ();
  if (kStartupLanguage) return g_environ_setenv(environment, "LANGUAGE", kStartupLanguage->c_str(), TRUE);
  return g_environ_unsetenv(environment, "LANGUAGE");
}

bool launchUrlWithDesktop(const std::string& url) {
  GError* error = nullptr;
  GdkDisplay* display = gdk_display_get_default();
  GAppLaunchContext* context =
      display ? G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display)) : g_app_launch_context_new();
  if (kStartupLanguage) {
    g_app_launch_context_setenv(context, "LANGUAGE", kStartupLanguage->c_str());
  } else {
    g_app_launch_context_unsetenv(context, "LANGUAGE");
  }
  gboolean launched = g_app_info_launch_default_for_uri(url.c_str(), context, &error);
  g_clear_object(&context);
  g_clear_error(&error);
  if (launched) return true;
  // The desktop's open command, found on PATH, with the address as its only
  // argument.
  std::array<gchar*, 3> argv{const_cast<gchar*>("xdg-open"), const_cast<gchar*>(url.c_str()), nullptr};
  gchar** environment = desktopLaunchEnvironment();
  launched =
      g_spawn_async(nullptr, argv.data(), environment, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error);
  g_strfreev(environment);
  if (!launched) {
    g_printerr("lumenar: cannot open %s: %s\n", url.c_str(), error ? error->message : "unknown error");
    g_clear_error(&error);
  }
  return launched;
}

void url_launcher_plugin_register_with_registrar(const PluginRegistrar& registrar) {
  registrar.addPlugin(std::make_unique<UrlLauncherRegistration>(registrar.messenger()));
}

}  // namespace lumenar
