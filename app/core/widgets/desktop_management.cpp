#include "core/widgets/desktop_management.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/window.h>

#include "core/base/error.h"
#include "core/widgets/desktop_dialog_frame.h"
#include "core/widgets/model/desktop_dialog_rules.h"

namespace lumenar {

void DesktopManagementSessionState::showTop() { view_.show(stack_.top()); }

void DesktopManagementSessionState::popWith(std::any result) {
  std::optional<PoppedPage> popped = stack_.pop(std::move(result));
  if (!popped) return;
  showTop();
  popped->settle();
}

DesktopManagementScope::DesktopManagementScope(DesktopManagementSessionState& session, BoxConstraints constraints)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), session_(session), constraints_(constraints) {
  set_name("management-scope");
}

DesktopManagementScope& DesktopManagementScope::of(Gtk::Widget& widget) {
  for (Gtk::Widget* w = &widget; w; w = w->get_parent()) {
    if (auto* scope = dynamic_cast<DesktopManagementScope*>(w)) return *scope;
  }
  throw LogicError("the widget is not inside a management dialog");
}

void DesktopManagementScope::setConstraints(const BoxConstraints& constraints) {
  if (constraints == constraints_) return;
  constraints_ = constraints;
  listeners_.notify(constraints_);
}

DesktopManagementSession::DesktopManagementSession(ManagementSessionHost& host, BoxConstraints constraints,
                                                   ManagementPageBuilder root)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), host_(host), state_(*this, std::move(root)), scope_(state_, constraints) {
  set_name("management-session");
  // Exactly the body's width, as high as the page up to the body's limit;
  // a taller page scrolls.
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_propagate_natural_height(true);
  scroller_.add(scope_);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  host_.setWindowSizeListener([this](int width, int height) { followWindow(width, height); });
  show(state_.stack_.top());
}

void DesktopManagementSession::show(const ManagementPageBuilder& builder) {
  // The page on top is keyed by the depth: a page that comes on top is made
  // afresh. The one it replaces may be running a handler of its own (the
  // editor's Cancel), so it goes once that has returned; it is hidden at
  // once, and a focus inside it with it.
  if (page_) destroyWhenIdle(*page_);
  page_ = &builder(scope_);
  scope_.pack_start(*page_, Gtk::PACK_EXPAND_WIDGET);
  page_->show_all();
  // The keys stay with the dialog (Escape closes it, Tab goes round it)
  // unless the new page took them for itself.
  if (!focusIsInPage()) host_.keepFocus();
  // The replaced page is gone before the next frame; the scroller starts at
  // the new page's top.
  scroller_.get_vadjustment()->set_value(0);
}

bool DesktopManagementSession::focusIsInPage() const {
  auto* window = dynamic_cast<const Gtk::Window*>(get_toplevel());
  const Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  return page_ && focus && (focus == page_ || focus->is_ancestor(*page_));
}

void DesktopManagementSession::followWindow(int width, int height) {
  scope_.setConstraints(lumenar::managementConstraints(width, height));
}

DesktopManagementBottomWiggle::DesktopManagementBottomWiggle() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("management-bottom-wiggle");
  set_size_request(-1, 24);
}

}  // namespace lumenar
