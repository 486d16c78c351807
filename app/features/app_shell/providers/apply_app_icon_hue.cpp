/*
 * Copies an icon image into the cache, has the window use it and remembers its id. applyAppIconHue
 * compares the id with the process-wide last one, awaits applyDesktopIcon and records the id only
 * on success. Errors are caught inside applyDesktopIcon and come back as false.
 */
#include "features/app_shell/providers/apply_app_icon_hue.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "core/ormax/file_bytes.h"
#include "core/paths/lumenar_data_paths.h"
#include "core/theme/model/app_icon_hue.h"
#include "features/app_shell/providers/platform_tasks.h"

namespace lumenar {

namespace {

// One for the whole process: the window has one icon.
std::optional<std::string>& lastApplied() {
  static std::optional<std::string> id;
  return id;
}

void reportFailure(const std::exception_ptr& error) {
  std::string message = "Unknown error.";
  // Rethrowing is how the type behind an exception_ptr is reached; anything not derived from
  // std::exception keeps the default message.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  std::fprintf(stderr, "applyAppIconHue desktop PNG: %s\n", message.c_str());
}

// Copies the image into the cache and asks the program to use it; true when
// that worked.
Task<bool> applyDesktopIcon(WindowIconClient& windowIcon, std::string assetsDir, LumenarDataPath dataPath,
                            std::string id) {
  std::exception_ptr failure;
  try {
    const std::string bytes = readFileBytes(LumenarDataPaths::join(assetsDir, appIconPngAsset(id)));
    // The folder must exist before the file is written; one that is already there is no error.
    std::filesystem::create_directories(dataPath.cache());
    const std::string path = appIconCachePath(dataPath, id);
    writeFileBytesAtomically(path, bytes);
    // Capturing by reference works because path lives in the coroutine's frame, which stays in
    // place during the co_await below.
    auto setIcon = [&windowIcon, &path](Reply<Done> done) { windowIcon.setIcon(path, std::move(done)); };
    co_await platformCommand(std::move(setIcon));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    reportFailure(failure);
    co_return false;
  }
  co_return true;
}

}  // namespace

std::string appIconCachePath(const LumenarDataPath& dataPath, const std::string& id) {
  return LumenarDataPaths::join(dataPath.cache(), "app-icon-" + id + ".png");
}

Task<void> applyAppIconHue(WindowIconClient& windowIcon, std::string assetsDir, LumenarDataPath dataPath,
                           std::string id) {
  // Before the first success the optional is empty and equals no id, so the apply goes ahead.
  if (lastApplied() == id) co_return;
  // The id is passed as a copy because it is still needed after the await, to be recorded.
  const bool applied = co_await applyDesktopIcon(windowIcon, std::move(assetsDir), std::move(dataPath), id);
  if (applied) lastApplied() = std::move(id);
}

std::optional<std::string> lastAppliedAppIconHueId() { return lastApplied(); }

void resetLastAppliedAppIconHueId() { lastApplied().reset(); }

}  // namespace lumenar
