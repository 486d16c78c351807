#pragma once

// The page stack inside a management dialog (desktop_dialog.h). Only the top
// page is on screen, exactly as wide as the dialog's body may be and at most
// as high (taller pages scroll). A page that another covers leaves the
// screen, and is made afresh from its builder when it comes back on top:
// what it shows comes from the state cells, not from the page.
//
//   // in a page
//   DesktopManagementSessionState& session = DesktopManagementScope::sessionOf(*this);
//   session.push<bool>([](DesktopManagementScope& scope) -> Gtk::Widget& { return *Gtk::make_managed<Editor>(scope); })
//       .then([](const std::optional<bool>& saved) { ... });
//   // in the editor
//   DesktopManagementScope::sessionOf(*this).pop(true);
//
// pop() on the root does nothing: a page cannot close the dialog through
// the stack. Closing the dialog discards the stack and leaves the results of
// pages still open unsettled.

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <any>
#include <functional>
#include <optional>
#include <utility>

#include "core/base/completion.h"
#include "core/base/listener_list.h"
#include "core/widgets/model/box_constraints.h"
#include "core/widgets/model/desktop_dialog_rules.h"
#include "core/widgets/model/management_page_stack.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

class DesktopManagementScope;
class DesktopManagementSession;

// The page builder of a management dialog: makes the page (managed) for the
// dialog's scope.
using ManagementPageBuilder = std::function<Gtk::Widget&(DesktopManagementScope&)>;

// What a session needs of the dialog that holds it. The dialog
// (desktop_dialog.h) implements it, so the page stack does not depend on
// how dialogs are opened and placed.
class ManagementSessionHost {
 public:
  // Gives the keyboard focus back to the dialog when it is not inside it.
  virtual void keepFocus() = 0;
  // Told when the window's size is known, before the dialog is measured.
  virtual void setWindowSizeListener(std::function<void(int width, int height)> listener) = 0;

 protected:
  ~ManagementSessionHost() = default;
};

// The stack of a management dialog.
class DesktopManagementSessionState {
 public:
  // The page comes on top; the completion settles with what the page is
  // popped with.
  template <class R>
  Completion<std::optional<R>> push(ManagementPageBuilder page) {
    Completion<std::optional<R>> result = stack_.template push<R>(std::move(page));
    showTop();
    return result;
  }

  // Takes the top page off, with no result or with a value of the type its
  // pusher awaits; nothing on the root.
  void pop() { popWith(std::any()); }
  template <class R>
  void pop(R result) {
    popWith(std::any(std::move(result)));
  }

  // Pages, root included.
  std::size_t depth() const { return stack_.depth(); }

 private:
  friend class DesktopManagementSession;

  DesktopManagementSessionState(DesktopManagementSession& view, ManagementPageBuilder root)
      : view_(view), stack_(std::move(root)) {}

  void showTop();
  void popWith(std::any result);

  DesktopManagementSession& view_;
  ManagementPageStack<ManagementPageBuilder> stack_;
};

// What the pages of a management dialog reach from anywhere inside it: the
// stack and the body's limits.
class DesktopManagementScope : public Gtk::Box {
 public:
  using ConstraintsListener = std::function<void(const BoxConstraints&)>;

  DesktopManagementSessionState& session() { return session_; }
  const BoxConstraints& constraints() const { return constraints_; }
  // Calls listener whenever one of the body's limits changes (the window
  // was resized), before the dialog is measured again.
  Subscription listen(ConstraintsListener listener) { return listeners_.add(std::move(listener)); }

  // The scope of the dialog that widget stands in; a LogicError outside
  // one.
  static DesktopManagementScope& of(Gtk::Widget& widget);
  static DesktopManagementSessionState& sessionOf(Gtk::Widget& widget) { return of(widget).session(); }
  static BoxConstraints constraintsOf(Gtk::Widget& widget) { return of(widget).constraints(); }

 private:
  friend class DesktopManagementSession;

  DesktopManagementScope(DesktopManagementSessionState& session, BoxConstraints constraints);
  void setConstraints(const BoxConstraints& constraints);

  DesktopManagementSessionState& session_;
  BoxConstraints constraints_;
  ListenerList<const BoxConstraints&> listeners_;
};

// The page stack on screen: the session that the wrapper of showManagement
// places.
class DesktopManagementSession : public Gtk::Box {
 public:
  static constexpr double kMaxWidth = kManagementDialogMaxWidth;

  // The body's limits as the window is now; the host tells of every later
  // change of the window's size.
  DesktopManagementSession(ManagementSessionHost& host, BoxConstraints constraints, ManagementPageBuilder root);

  DesktopManagementSessionState& state() { return state_; }
  DesktopManagementScope& scope() { return scope_; }
  // The page on screen.
  Gtk::Widget* page() const { return page_; }

 private:
  friend class DesktopManagementSessionState;

  void show(const ManagementPageBuilder& builder);
  void followWindow(int width, int height);
  bool focusIsInPage() const;

  ManagementSessionHost& host_;
  DesktopManagementSessionState state_;
  DesktopManagementScope scope_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Widget* page_ = nullptr;
  WidgetLifetime lifetime_;
};

// The empty strip, 24 pixels high, that closes the column of a management
// page.
class DesktopManagementBottomWiggle : public Gtk::Box {
 public:
  DesktopManagementBottomWiggle();
};

}  // namespace lumenar
