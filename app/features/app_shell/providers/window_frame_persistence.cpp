/*
 * Puts the saved frame back before the window is shown, then writes it again as the window
 * changes. Events arrive in onEvent: most restart a delay timer, whose save asks the window
 * manager for the state and bounds, while a close saves from the event itself. lastRestored_
 * carries the unmaximized frame from save to save, so that a maximized window can still record
 * where it returns to. saving_ keeps the delayed saves from overlapping, and closed_ ends them
 * once the close save has begun.
 */
#include "features/app_shell/providers/window_frame_persistence.h"

#include <exception>
#include <utility>

#include "features/app_shell/providers/desktop_title_bar_provider.h"
#include "features/app_shell/providers/platform_tasks.h"
#include "l10n/save_failure_message.h"

namespace lumenar {

namespace {

// The maximized flag is false because callers pass bounds only after learning that the window is
// not maximized.
WindowFrameState frameOf(const Rect& bounds) {
  return WindowFrameState{bounds.x, bounds.y, bounds.width, bounds.height, false};
}

Rect boundsOf(const WindowFrameState& frame) {
  return Rect{frame.x, frame.y, frame.width, frame.height};
}

Task<Rect> primaryDisplayBounds(ScreenInfoClient* screenInfo) {
  Rect display = kUnknownDisplayBounds;
  std::optional<Rect> primary;
  // Lambdas are named before co_await: GCC 12 mishandles temporaries there.
  auto ask = [screenInfo](Reply<std::optional<Rect>> done) {
    screenInfo->getPrimaryDisplay(std::move(done));
  };
  try {
    primary = co_await platformCall<std::optional<Rect>>(std::move(ask));
  } catch (const std::exception&) {
    // Without screen information the defaults stand in for the display.
  }
  // The position counts even when the size is unusable: a display reported at 1920, 0 with size 0
  // x 0 becomes 1920, 0, 1280 x 720.
  if (primary) {
    display.x = primary->x;
    display.y = primary->y;
    if (primary->width > 0 && primary->height > 0) {
      display.width = primary->width;
      display.height = primary->height;
    }
  }
  co_return display;
}

void reportSaveError(std::exception_ptr error) { logSaveFailure("the window frame was not saved", error); }

}  // namespace

// The task shares ownership of the store across its waits, but the two clients are plain pointers
// and must outlive it.
Task<void> bootstrapDesktopWindow(std::shared_ptr<PrefsStore> store, WindowManagerClient* windowManager,
                                  ScreenInfoClient* screenInfo) {
  const std::optional<WindowFrameState> saved = WindowFrameStore(*store).read();
  const bool useSystemTitleBar = useSystemTitleBarFromPrefs(*store);
  co_await applyDesktopTitleBarStyle(*windowManager, useSystemTitleBar);
  if (saved) {
    const Rect display = co_await primaryDisplayBounds(screenInfo);
    // When no usable frame comes back, the window keeps the bounds it has and is still shown
    // below.
    if (auto frame = normalizeWindowFrame(*saved, display)) {
      const Rect bounds = boundsOf(*frame);
      auto setBounds = [windowManager, bounds](Reply<Done> done) {
        windowManager->setBounds(bounds, std::move(done));
      };
      co_await platformCommand(std::move(setBounds));
      // Maximized only after the bounds are set, so that the restored frame is the one the window
      // returns to.
      if (frame->maximized) {
        auto maximize = [windowManager](Reply<Done> done) { windowManager->maximize(std::move(done)); };
        co_await platformCommand(std::move(maximize));
      }
    }
  }
  auto show = [windowManager](Reply<Done> done) { windowManager->show(std::move(done)); };
  co_await platformCommand(std::move(show));
  auto focus = [windowManager](Reply<Done> done) { windowManager->focus(std::move(done)); };
  co_await platformCommand(std::move(focus));
  co_await applyDesktopTitleBarStyle(*windowManager, useSystemTitleBar);
}

// store_ is built from *prefs_, so prefs_ must stay declared before it.
WindowFramePersistence::WindowFramePersistence(EventLoop& loop, std::shared_ptr<PrefsStore> store,
                                               WindowManagerClient& windowManager)
    : loop_(loop), prefs_(std::move(store)), store_(*prefs_), windowManager_(windowManager) {
  lastRestored_ = store_.read();
  lifetime_.hold(windowManager_.listen([this](const WindowEvent& event) { onEvent(event); }));
  // With nothing stored, the present bounds become the frame to return to, unless the window is
  // maximized. lastRestored_ is tested again in both replies because a save may have filled it in
  // the meantime, and that newer frame must stay.
  if (lastRestored_) return;
  windowManager_.isMaximized(lifetime_.guarded([this](CallOutcome<bool> maximized) {
    if (!maximized.ok() || maximized.value() || lastRestored_) return;
    windowManager_.getBounds(lifetime_.guarded([this](CallOutcome<Rect> bounds) {
      if (!bounds.ok() || lastRestored_) return;
      lastRestored_ = frameOf(bounds.value());
    }));
  }));
}

void WindowFramePersistence::onEvent(const WindowEvent& event) {
  switch (event.kind) {
    case WindowEventKind::moved:
    case WindowEventKind::maximize:
    case WindowEventKind::unmaximize:
      scheduleSave();
      break;
    // Bounds in the middle of a resize are not saved; the save waits for the resized event.
    case WindowEventKind::resize:
      beginWashFreeze();
      break;
    case WindowEventKind::resized:
      endWashFreeze();
      scheduleSave();
      break;
    case WindowEventKind::close:
      persistOnClose(event);
      break;
  }
}

void WindowFramePersistence::scheduleSave() {
  if (closed_) return;
  // The new timer takes the place of the earlier one in the slot: moves at 0, 100 and 300 ms give
  // a single save at 700 ms.
  lifetime_.put(saveTimer_, loop_.postDelayed(kWindowFrameSaveDelay, [this] { persistFrame(); }));
}

void WindowFramePersistence::persistFrame() {
  // A save requested while one runs is dropped, not queued.
  if (saving_ || closed_) return;
  // Each way out of the replies below goes through finishSave; one that did not would leave this
  // set and block every later delayed save.
  saving_ = true;
  windowManager_.isMaximized(lifetime_.guarded([this](CallOutcome<bool> maximized) {
    if (closed_) return finishSave(nullptr);
    if (!maximized.ok()) return finishSave(maximized.failure());
    if (maximized.value()) {
      try {
        writeMaximized();
      } catch (...) {
        return finishSave(std::current_exception());
      }
      return finishSave(nullptr);
    }
    windowManager_.getBounds(lifetime_.guarded([this](CallOutcome<Rect> bounds) {
      if (closed_) return finishSave(nullptr);
      if (!bounds.ok()) return finishSave(bounds.failure());
      try {
        // Remembered before the write, so that even after a failed write a later maximize knows
        // this frame.
        lastRestored_ = frameOf(bounds.value());
        store_.write(*lastRestored_);
      } catch (...) {
        return finishSave(std::current_exception());
      }
      finishSave(nullptr);
    }));
  }));
}

void WindowFramePersistence::writeMaximized() {
  // A maximized window keeps the frame it returns to; without one known
  // nothing is written.
  std::optional<WindowFrameState> frame = lastRestored_ ? lastRestored_ : store_.read();
  // A window last at 100, 80 with 900 x 600 is stored with those numbers and the maximized flag;
  // lastRestored_ itself stays unmaximized.
  if (frame) store_.write(frame->copyWith(true));
}

void WindowFramePersistence::finishSave(std::exception_ptr error) {
  saving_ = false;
  if (error) reportSaveError(error);
}

void WindowFramePersistence::persistOnClose(const WindowEvent& event) {
  // Written here, before the listener returns: the program closes the window
  // only then, and the process may end right after, before any reply to a
  // question to the window manager could arrive. The event carries the
  // window's bounds and state as they were at the close.
  lifetime_.end(saveTimer_);
  closed_ = true;
  try {
    if (event.maximized) {
      writeMaximized();
    } else if (event.bounds.width > 0 && event.bounds.height > 0) {
      // Bounds without a positive width and height are no frame to restore, so what was stored
      // before stays.
      lastRestored_ = frameOf(event.bounds);
      store_.write(*lastRestored_);
    }
  } catch (...) {
    // The error ends here, in the log, so that the listener returns normally to the window's
    // close.
    reportSaveError(std::current_exception());
  }
}

void WindowFramePersistence::beginWashFreeze() {
  // Each resize event restarts this timer, which lifts the freeze when no resized event comes. A
  // resize that pauses for longer than 150 ms simply freezes again at its next event.
  lifetime_.put(freezeTimer_, loop_.postDelayed(kWashFreezeTimeout, [this] { endWashFreeze(); }));
  setFrozen(true);
}

void WindowFramePersistence::endWashFreeze() {
  lifetime_.end(freezeTimer_);
  setFrozen(false);
}

void WindowFramePersistence::setFrozen(bool frozen) {
  // Resize events come in rows, and this test turns a row into one notification. The field changes
  // before the listeners are called, so one that reads washFrozen() sees the new value.
  if (washFrozen_ == frozen) return;
  washFrozen_ = frozen;
  washFreeze_.notify(frozen);
}

}  // namespace lumenar
