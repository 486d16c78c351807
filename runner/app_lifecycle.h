#pragma once

// The lifecycle channel "com.lumenar/app_lifecycle". "relaunch" starts the
// program's own executable again, detached, and ends this process with
// status 0 once the new one has started; it answers an error, and this
// process goes on, when the new one cannot be started.
//
// The new process must become the running program, not a second start that
// only activates this one: it is told this process's id and, before it
// registers its single instance, waits until this process has ended and the
// instance's name is free on the session bus (relaunchWaitBeforeStart). This
// process quits its application first, which releases the name.

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "embedding/host_messenger.h"

namespace lumenar {

// The environment variable that carries the id of the process to wait for.
inline constexpr const char* kRelaunchAfterPidVariable = "LUMENAR_RELAUNCH_AFTER_PID";

// Starts the executable detached with the variable set to this process's id;
// none on success, else why it failed.
using RelaunchSpawner = std::function<std::optional<std::string>()>;

// Serves one call: on "relaunch" spawns and, when that worked, calls `quit`
// (after the reply has gone).
MethodResponse handleAppLifecycleCall(const MethodCall& call, const RelaunchSpawner& spawn,
                                      const std::function<void()>& quit);

std::optional<std::string> spawnRelaunchedProgram();

void app_lifecycle_attach(HostMessenger& messenger, GApplication* application);

// In a relaunched process, before the application registers: waits (a few
// seconds at most) until the process that started it has ended and the
// single instance's name has no owner, then clears the variable. Does
// nothing in an ordinary start.
void relaunchWaitBeforeStart(const char* applicationId);

}  // namespace lumenar
