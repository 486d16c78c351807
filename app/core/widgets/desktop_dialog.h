#pragma once

// The application's dialogs: layers of the window's LayerStack, never
// windows of their own, each over a dimming barrier, in one frame (corner
// radius 28, a thin outline-variant border, 24 pixels from the window's
// edges).
//
//   Completion<std::optional<bool>> answer = DesktopDialogShell::showCompact<bool>(
//       *this, [](DesktopDialogRoute& dialog) -> Gtk::Widget& { return *Gtk::make_managed<ConfirmBox>(dialog); });
//   answer.then(lifetime_.guarded([this](const std::optional<bool>& yes) { if (yes.value_or(false)) erase(); }));
//
//   // inside ConfirmBox
//   lifetime_.connect(yes_.signal_clicked(), [this] { DesktopDialogRoute::of(*this).close(true); });
//
// A compact dialog is centred, as wide as its content up to 480 pixels. A
// management dialog hangs from the top centre, as wide as the window allows
// up to 900 pixels, and holds a page stack (desktop_management.h) under the
// dialog theme. A click on the barrier, or Escape, closes a dialog without a
// result, unless it was opened with barrierDismissible false: then both do
// nothing and only its content closes it. The completion settles when the
// dialog closes, with what its content closed it with (nothing when
// dismissed); a dialog whose window goes first leaves it unsettled.
//
// While a dialog is open it holds the keyboard focus (Tab stays inside it)
// and blocks the workspace's shortcuts; the window's key dispatch goes on,
// so the copy chords still work. Closing it gives the focus back to the
// control that had it.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>

#include "core/base/completion.h"
#include "core/theme/model/color_scheme.h"
#include "core/widgets/desktop_dialog_frame.h"
#include "core/widgets/desktop_management.h"
#include "core/widgets/layer_stack.h"
#include "core/widgets/model/desktop_dialog_rules.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

enum class DesktopDialogKind { compact, management };

// An open dialog: one layer of the stack, a barrier over the whole window
// with the dialog's frame above it. Its content closes it.
class DesktopDialogRoute : public Gtk::Overlay, public ManagementSessionHost {
 public:
  using Settle = std::function<void(std::any)>;

  DesktopDialogRoute(LayerStack& stack, DesktopDialogKind kind, bool barrierDismissible, std::type_index resultType,
                     Settle settle);
  ~DesktopDialogRoute() override;

  // Closes without a result, as a dismissal does.
  void close() { finish(std::any()); }
  // Closes with a result, of the type the dialog's opener awaits (a
  // LogicError, and the dialog stays, for another).
  template <class T>
  void close(T result) {
    finish(std::any(std::move(result)));
  }

  DesktopDialogKind kind() const { return kind_; }
  bool barrierDismissible() const { return barrierDismissible_; }
  DimmingBarrier& barrier() { return barrier_; }
  LayerStack& stack() { return stack_; }
  // The rounded frame that holds the content.
  Gtk::Widget& frame() { return frame_; }

  // Puts the content in the frame and the dialog on the stack; takes the
  // focus.
  void open(Gtk::Widget& content);
  // What assistive tools read the dialog as (its header's title).
  void setAccessibleTitle(const std::string& title);
  // Gives the keyboard focus back to the dialog, when it is the topmost and
  // the focus is not inside it (the control that had it went away or was
  // turned off), so that Escape and Tab keep working.
  void keepFocus() override;
  // Told when the window's size is known, before the frame is measured: a
  // management dialog's body limits follow it.
  void setWindowSizeListener(std::function<void(int width, int height)> listener) override;
  // A compact dialog whose content reads better wider than the usual 480
  // (a sheet of two-column rows) raises its own limit; the 24-pixel margins
  // still hold.
  void setCompactMaxWidth(double maxWidth) { compactMaxWidth_ = maxWidth; }

  // The dialog that widget stands in; a LogicError outside any.
  static DesktopDialogRoute& of(Gtk::Widget& widget);

 protected:
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  bool placeFrame(Gtk::Widget* child, Gdk::Rectangle& allocation);
  // No dialog above this one.
  bool topmost() const;
  void finish(std::any result);
  void dismiss();
  void forgetPreviousFocus();

  LayerStack& stack_;
  DesktopDialogKind kind_;
  bool barrierDismissible_;
  std::type_index resultType_;
  Settle settle_;
  DimmingBarrier barrier_;
  RoundedFrame frame_;
  std::function<void(int, int)> windowSizeListener_;
  double compactMaxWidth_ = kCompactDialogMaxWidth;
  // The control that had the focus before the dialog opened: a weak
  // pointer, none once that control has gone.
  GtkWidget* previousFocus_ = nullptr;
  Lifetime::Slot refocus_;
  WidgetLifetime lifetime_;
};

// The title row at the top of a dialog: the title in the large title style,
// taking the free width, and, only with a close callback, a compact close
// button with the tooltip.
class DesktopDialogHeader : public Gtk::Box {
 public:
  DesktopDialogHeader(const std::string& title, std::function<void()> onClose = {},
                      const std::string& closeTooltip = {});

  // In another interface language; the dialog is read out by its title.
  void setTexts(const std::string& title, const std::string& closeTooltip = {});

 private:
  void nameDialog();

  Gtk::Label title_;
  Gtk::Button* close_ = nullptr;
  std::function<void()> onClose_;
  WidgetLifetime lifetime_;
};

// Puts what the caller wants around the management session (a holder of
// shared state the pages read) and returns the dialog's content.
using ManagementWrapper = std::function<Gtk::Widget&(Gtk::Widget& session)>;

struct DesktopDialogShell {
  DesktopDialogShell() = delete;

  // Opens a compact dialog in the window of `inside` with the builder's
  // content; settles with what the content closes it with, or with nothing
  // when dismissed.
  template <class T>
  static Completion<std::optional<T>> showCompact(Gtk::Widget& inside,
                                                 const std::function<Gtk::Widget&(DesktopDialogRoute&)>& builder,
                                                 bool barrierDismissible = true) {
    Completer<std::optional<T>> completer;
    DesktopDialogRoute& route =
        openRoute(inside, DesktopDialogKind::compact, barrierDismissible, typeid(T), [completer](std::any result) {
          if (result.has_value()) {
            completer.complete(std::any_cast<T>(std::move(result)));
          } else {
            completer.complete(std::nullopt);
          }
        });
    route.open(builder(route));
    return completer.completion();
  }

  // Opens a management dialog whose page stack starts with the root
  // builder's page; the wrapper (none: the session alone) makes the content
  // around the session. Settles when the dialog closes.
  static Completion<void> showManagement(Gtk::Widget& inside, ManagementPageBuilder rootPage,
                                         ManagementWrapper wrapper = {});

  static DesktopDialogShape shape(const ColorScheme& scheme) { return desktopDialogShape(scheme); }

  // The body limits of a management dialog in the window of `inside`.
  static BoxConstraints managementConstraints(Gtk::Widget& inside);

 private:
  static DesktopDialogRoute& openRoute(Gtk::Widget& inside, DesktopDialogKind kind, bool barrierDismissible,
                                       std::type_index resultType, DesktopDialogRoute::Settle settle);
};

}  // namespace lumenar
