/*
 * Restarts the program by handing over between two processes. The old one spawns its own
 * executable with its process id in the environment, and queues its quit only if the spawn worked.
 * The new one must call relaunchWaitBeforeStart before it registers, and there waits for that id
 * to end and then for the application's bus name to come free. Both waits are bounded, so startup
 * goes on even if the old process hangs.
 */
#include "app_lifecycle.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>

#include "platform/channel_names.h"

namespace lumenar {

namespace {

constexpr int kWaitSteps = 200;  // of 50 ms: ten seconds at most per wait
constexpr unsigned kWaitStepMicroseconds = 50 * 1000;

// Signal 0 delivers nothing and only tests whether the id exists. A refusal with EPERM still means
// a live process, so ESRCH alone counts as gone.
bool processGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// A failed call or a timeout reads as "no owner", which ends the caller's wait.
bool busNameHasOwner(GDBusConnection* bus, const char* name) {
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                                G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

}  // namespace

MethodResponse handleAppLifecycleCall(const MethodCall& call, const RelaunchSpawner& spawn,
                                      const std::function<void()>& quit) {
  if (call.method != "relaunch") return MethodResponse::notImplemented();
  if (std::optional<std::string> failure = spawn()) return MethodResponse::error("relaunch_failed", *failure);
  // Runs before the reply is returned, so `quit` must only schedule the end, as the idle callback
  // in app_lifecycle_attach does.
  quit();
  return MethodResponse::success();
}

std::optional<std::string> spawnRelaunchedProgram() {
  gchar* executable = g_file_read_link("/proc/self/exe", nullptr);
  if (!executable) return std::string("The program's own executable cannot be found.");
  gchar** environment = g_get_environ();
  const std::string pid = std::to_string(::getpid());
  // Changes a copy, leaving this process's own environment as it was. The call may move the array,
  // hence the reassignment.
  environment = g_environ_setenv(environment, kRelaunchAfterPidVariable, pid.c_str(), TRUE);
  gchar* argv[] = {executable, nullptr};
  GError* error = nullptr;
  // Without DO_NOT_REAP_CHILD GLib detaches the child: it is reaped at once
  // and outlives this process. The call returns once the program is running.
  const gboolean started = g_spawn_async(nullptr, argv, environment, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error);
  g_strfreev(environment);
  g_free(executable);
  if (started) return std::nullopt;
  std::string message = error ? error->message : "The program could not be started again.";
  g_clear_error(&error);
  return message;
}

void app_lifecycle_attach(HostMessenger& messenger, GApplication* application) {
  setMethodHandler(messenger, kAppLifecycleChannel, [application](const MethodCall& call) {
    return handleAppLifecycleCall(call, &spawnRelaunchedProgram, [application] {
      // After the reply has been delivered; quitting releases the single
      // instance for the new process.
      g_idle_add(
          [](gpointer app) -> gboolean {
            g_application_quit(G_APPLICATION(app));
            return G_SOURCE_REMOVE;
          },
          application);
    });
  });
}

void relaunchWaitBeforeStart(const char* applicationId) {
  const char* value = g_getenv(kRelaunchAfterPidVariable);
  if (!value) return;
  const std::string_view text(value);
  long parent = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), parent);
  // Comes after parsing, because `text` views the environment's own memory, and before the early
  // returns, so that later child processes never inherit the id.
  g_unsetenv(kRelaunchAfterPidVariable);
  // To kill(), 0 and negative ids mean process groups, and process 1 does not end: "0", "-5" or
  // "abc" skips both waits.
  if (parsed.ec != std::errc() || parent <= 1) return;
  for (int i = 0; i < kWaitSteps && !processGone(static_cast<pid_t>(parent)); ++i) g_usleep(kWaitStepMicroseconds);
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return;
  for (int i = 0; i < kWaitSteps && busNameHasOwner(bus, applicationId); ++i) g_usleep(kWaitStepMicroseconds);
  g_object_unref(bus);
}

}  // namespace lumenar
