#pragma once

// The URL-launching plugin, on the channel "com.lumenar/url_launcher":
// "launch" with the address as a string answers true when a handler was
// started and false when none could be. Only http, https, mailto and file
// addresses are opened; anything else gets the error "unsupported_url" and
// nothing runs. The address goes to the desktop's default handler, else to
// "xdg-open" as one argument of an argument vector: never through a shell.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "embedding/embedding_view.h"
#include "platform/method_codec.h"

namespace lumenar {

// Why the address may not be opened, or none when it may.
std::optional<std::string> refuseUrl(std::string_view url);

MethodResponse handleUrlLauncherCall(const MethodCall& call, const std::function<bool(const std::string&)>& launch);

// The environment a started handler gets: this process's, with LANGUAGE as
// it was when the program started. The library points LANGUAGE at the
// interface language for the toolkit's texts; a browser started from here
// must keep the desktop's language. Free with g_strfreev.
char** desktopLaunchEnvironment();

// The default handler through GIO, else "xdg-open"; false when neither starts.
bool launchUrlWithDesktop(const std::string& url);

void url_launcher_plugin_register_with_registrar(const PluginRegistrar& registrar);

}  // namespace lumenar
