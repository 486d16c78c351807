#pragma once

// Keeps the main window's frame in the preferences: restores it before the
// window is first shown (bootstrapDesktopWindow) and saves it again 400 ms
// after the last move, end of a resize, maximize or unmaximize, and at once,
// synchronously, when the window closes. It also raises the freeze of the
// colour wash while the window is being resized.

#include <functional>
#include <memory>
#include <optional>

#include "core/state/task.h"
#include "features/app_shell/models/window_frame.h"
#include "features/settings/repositories/prefs_store.h"
#include "core/base/event_loop.h"
#include "core/base/lifetime.h"
#include "core/base/listener_list.h"
#include "platform/screen_info_client.h"
#include "platform/window_manager_client.h"

namespace lumenar {

inline constexpr std::chrono::milliseconds kWindowFrameSaveDelay{400};
inline constexpr std::chrono::milliseconds kWashFreezeTimeout{150};

// Before the first frame: gives the window its title-bar style, the saved
// frame clamped onto the primary display (maximized again when it was), then
// shows and focuses it and applies the title-bar style once more. An unknown
// display counts as 0, 0, 1280 x 720. Fails with the window manager's error.
Task<void> bootstrapDesktopWindow(std::shared_ptr<PrefsStore> store, WindowManagerClient* windowManager,
                                  ScreenInfoClient* screenInfo);

class WindowFramePersistence {
 public:
  // Starts listening to the window's events at once; the last restored frame
  // starts as the stored one, or the window's bounds when none is stored and
  // the window is not maximized.
  WindowFramePersistence(EventLoop& loop, std::shared_ptr<PrefsStore> store, WindowManagerClient& windowManager);
  WindowFramePersistence(const WindowFramePersistence&) = delete;
  WindowFramePersistence& operator=(const WindowFramePersistence&) = delete;

  // True from the first resize event until the resized event or 150 ms after
  // the last resize event.
  bool washFrozen() const { return washFrozen_; }
  // Calls the listener with the new flag whenever it changes, for as long as
  // the subscription lives.
  Subscription listenWashFreeze(std::function<void(bool)> listener) { return washFreeze_.add(std::move(listener)); }

  // The latest frame known for the window while not maximized.
  const std::optional<WindowFrameState>& lastRestoredFrame() const { return lastRestored_; }

 private:
  void onEvent(const WindowEvent& event);
  void scheduleSave();
  void persistFrame();
  void persistOnClose(const WindowEvent& event);
  void writeMaximized();
  void finishSave(std::exception_ptr error);
  void beginWashFreeze();
  void endWashFreeze();
  void setFrozen(bool frozen);

  EventLoop& loop_;
  std::shared_ptr<PrefsStore> prefs_;
  WindowFrameStore store_;
  WindowManagerClient& windowManager_;
  std::optional<WindowFrameState> lastRestored_;
  bool saving_ = false;
  // After the close save nothing more is written: a save still waiting for
  // the window manager would only write an older frame.
  bool closed_ = false;
  bool washFrozen_ = false;
  ListenerList<bool> washFreeze_;
  Lifetime::Slot saveTimer_;
  Lifetime::Slot freezeTimer_;
  Lifetime lifetime_;
};

}  // namespace lumenar
