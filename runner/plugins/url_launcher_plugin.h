#pragma once

// The URL-launching plugin, on the channel "com.lumenar/url_launcher":
// "launch" with the address as a string answers true when the address was
// opened and false when it could not be. Only http, https, mailto and file
// addresses are opened; anything else gets the error "unsupported_url" and
// nothing runs. The address goes to the desktop's default handler, else to
// "xdg-open" as one argument of an argument vector, never through a shell;
// the answer then waits for xdg-open to end (a child watch: the window keeps
// running) and is true only when it exits with status 0.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "embedding/embedding_view.h"
#include "platform/method_codec.h"

namespace lumenar {

// Why the address may not be opened, or none when it may.
std::optional<std::string> refuseUrl(std::string_view url);

// Opens an address and answers, once, whether that worked.
using UrlLaunch = std::function<void(const std::string& url, std::function<void(bool)> done)>;

// Answers a call: at once with an error for a refused call, otherwise with
// the launch's outcome when it comes.
void handleUrlLauncherCall(const MethodCall& call, const UrlLaunch& launch,
                           std::function<void(MethodResponse)> answer);

// The environment a started handler gets: this process's, with LANGUAGE as
// it was when the program started. The library points LANGUAGE at the
// interface language for the toolkit's texts; a browser started from here
// must keep the desktop's language. Free with g_strfreev.
char** desktopLaunchEnvironment();

// The default handler through GIO (true once it is started), else
// "xdg-open": true when it exits with status 0, false when it fails or
// cannot be started. done runs on the loop, never inside this call for
// xdg-open.
void launchUrlWithDesktop(const std::string& url, std::function<void(bool)> done);

void url_launcher_plugin_register_with_registrar(const PluginRegistrar& registrar);

}  // namespace lumenar
