/*
 * Draws one tab and turns raw pointer events into the chip's own signals, leaving their meaning to
 * whoever listens. The constructor builds the row of icon, label and close button once; later
 * calls change the picture, text, width and style classes in place. The press, motion and release
 * handlers return true, so these events go no further up to the parent widgets. The close button
 * takes its own primary clicks, so closing a tab is not also reported as a press.
 */
#include "features/app_shell/widgets/workspace_tab_chip.h"

#include "core/widgets/accessible_rows.h"
#include "core/widgets/kit_tooltips.h"
namespace lumenar {

namespace {

constexpr int kTabIconSize = 14;
constexpr int kIconLabelSpace = 6;
constexpr int kCloseButtonSize = 24;

}  // namespace

// The tracker case breaks out to the final return, which also covers a value outside the
// enumeration. Without a default, a compiler can warn when a new kind has no case.
const char* workspaceTabIconName(WorkspaceTabKind kind) {
  switch (kind) {
    case WorkspaceTabKind::pending:
      return "list-add-symbolic";
    case WorkspaceTabKind::search:
      return "system-search-symbolic";
    case WorkspaceTabKind::reader:
      return "accessories-dictionary-symbolic";
    case WorkspaceTabKind::tracker:
      break;
  }
  return "view-list-bullet-symbolic";
}

WorkspaceTabChip::WorkspaceTabChip(int tabId, const std::string& closeTooltip)
    : Glib::ObjectBase("LumenarWorkspaceTab"), tabId_(tabId), row_(Gtk::ORIENTATION_HORIZONTAL) {
  set_name("workspace-tab-" + std::to_string(tabId));
  exposeAsRow(*this, AccessibleRowRole::pageTab);
  get_style_context()->add_class("lumenar-workspace-tab");
  set_visible_window(true);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  set_size_request(-1, kWorkspaceTabHeight);
  icon_.set_pixel_size(kTabIconSize);
  icon_.get_style_context()->add_class("lumenar-workspace-tab-icon");
  icon_.set_margin_start(10);
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  label_.set_single_line_mode(true);
  label_.set_xalign(0);
  label_.set_hexpand(true);
  label_.set_margin_start(kIconLabelSpace);
  // Asks for a minimum of one character, so the label does not hold a narrow chip open; the
  // ellipsis cuts the rest.
  label_.set_width_chars(1);
  label_.get_style_context()->add_class("lumenar-workspace-tab-label");
  close_.set_name("workspace-tab-close");
  close_.set_relief(Gtk::RELIEF_NONE);
  close_.set_can_focus(false);
  setTooltip(close_, closeTooltip);
  close_.set_size_request(kCloseButtonSize, kCloseButtonSize);
  close_.set_valign(Gtk::ALIGN_CENTER);
  close_.set_margin_end(4);
  close_.get_style_context()->add_class("lumenar-workspace-tab-close");
  auto* cross = Gtk::make_managed<Gtk::Image>();
  cross->set_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_MENU);
  cross->set_pixel_size(kTabIconSize);
  close_.add(*cross);
  row_.pack_start(icon_, Gtk::PACK_SHRINK);
  row_.pack_start(label_, Gtk::PACK_EXPAND_WIDGET);
  row_.pack_end(close_, Gtk::PACK_SHRINK);
  add(row_);
  lifetime_.connect(close_.signal_clicked(), [this] { closeClicked_.emit(); });
  lifetime_.connect(signal_button_press_event(), [this](GdkEventButton* event) {
    press_.emit(*event);
    return true;
  });
  lifetime_.connect(signal_motion_notify_event(), [this](GdkEventMotion* event) {
    motion_.emit(*event);
    return true;
  });
  lifetime_.connect(signal_button_release_event(), [this](GdkEventButton* event) {
    release_.emit(*event);
    return true;
  });
  show_all();
}

void WorkspaceTabChip::update(WorkspaceTabKind kind, const std::string& label, bool active) {
  icon_.set_from_icon_name(workspaceTabIconName(kind), Gtk::ICON_SIZE_MENU);
  icon_.set_pixel_size(kTabIconSize);
  // The strip updates all its chips whenever the tabs change, so an equal text is skipped to spare
  // a new layout of the label.
  if (label_.get_text() != label) label_.set_text(label);
  auto style = get_style_context();
  if (active) {
    style->add_class("lumenar-workspace-tab-active");
  } else {
    style->remove_class("lumenar-workspace-tab-active");
  }
  showAccessibleRow(*this, label, currentRow(active));
}

void WorkspaceTabChip::setWidth(int width) {
  int current = 0;
  int height = 0;
  // Compared with the requested width, not the allocated one, so layout passes that repeat a width
  // queue no new resize.
  get_size_request(current, height);
  if (current != width) set_size_request(width, kWorkspaceTabHeight);
}

void WorkspaceTabChip::setDragged(bool dragged) {
  auto style = get_style_context();
  if (dragged) {
    style->add_class("lumenar-workspace-tab-dragged");
  } else {
    style->remove_class("lumenar-workspace-tab-dragged");
  }
}

}  // namespace lumenar
