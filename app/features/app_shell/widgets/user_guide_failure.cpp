/*
 * Shows a compact dialog with a header, a wrapping message and a close button, all filled from
 * texts the caller supplies. The dialog shell is handed a builder that makes the box for a given
 * route, and the button closes that same route.
 */
#include "features/app_shell/widgets/user_guide_failure.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "core/widgets/desktop_dialog.h"

namespace lumenar {

namespace {

class UserGuideFailureBox : public Gtk::Box {
 public:
  UserGuideFailureBox(DesktopDialogRoute& dialog, const UserGuideFailureTexts& texts)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), dialog_(dialog) {
    set_name("user-guide-failure");
    pack_start(*Gtk::make_managed<DesktopDialogHeader>(texts.title), Gtk::PACK_SHRINK);
    message_.set_name("user-guide-failure-message");
    message_.set_text(texts.message);
    message_.set_xalign(0);
    message_.set_line_wrap(true);
    message_.set_margin_start(16);
    message_.set_margin_end(16);
    pack_start(message_, Gtk::PACK_SHRINK);
    close_.set_name("user-guide-failure-close");
    close_.set_label(texts.closeLabel);
    close_.set_halign(Gtk::ALIGN_END);
    close_.set_margin_end(16);
    close_.set_margin_bottom(16);
    pack_start(close_, Gtk::PACK_SHRINK);
    lifetime_.connect(close_.signal_clicked(), [this] { dialog_.close(); });
    show_all();
  }

 private:
  // Held by reference, so the route must outlive the box's use of it.
  DesktopDialogRoute& dialog_;
  Gtk::Label message_;
  Gtk::Button close_;
  WidgetLifetime lifetime_;
};

}  // namespace

Completion<std::optional<bool>> showUserGuideFailureDialog(Gtk::Widget& anchor, const UserGuideFailureTexts& texts) {
  // The texts are captured by copy, so the builder does not depend on the caller's object still
  // existing when the shell runs it.
  return DesktopDialogShell::showCompact<bool>(anchor, [texts](DesktopDialogRoute& dialog) -> Gtk::Widget& {
    return *Gtk::make_managed<UserGuideFailureBox>(dialog, texts);
  });
}

}  // namespace lumenar
