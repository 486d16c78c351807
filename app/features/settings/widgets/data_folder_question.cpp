/*
 * Shows one question with a row of answer buttons in a compact modal dialog and turns the press
 * into a number or nothing. The function at the end hands the dialog shell a builder for the
 * question box. Each button closes the dialog's route with the answer it was given when it was
 * made, and that result travels through the shell's continuation to the caller's callback.
 */
#include "features/settings/widgets/data_folder_question.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "core/theme/app_theme_css.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

namespace {

// The questions of the section: the title, the message and the buttons in
// the order given, the last one filled. A button closes the dialog with its
// position; Cancel, a click outside and Escape close it with nothing.
class DataFolderQuestion : public Gtk::Box {
 public:
  DataFolderQuestion(DesktopDialogRoute& route, const std::string& title, const std::string& message,
                     const std::string& cancelLabel, const std::vector<std::string>& labels)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16), header_(title), message_(message), buttons_(Gtk::ORIENTATION_HORIZONTAL, 8) {
    set_name("data-folder-question");
    set_margin_start(24);
    set_margin_end(24);
    set_margin_top(24);
    set_margin_bottom(24);
    message_.set_line_wrap(true);
    message_.set_xalign(0);
    message_.set_max_width_chars(48);
    message_.set_name("data-folder-question-message");
    message_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::bodyMedium));
    buttons_.set_halign(Gtk::ALIGN_END);
    // Cancel is filled only when there are no other labels, so one button is filled in every case.
    // With two labels the answers are nothing, 0 and 1, and the button for 1 is filled.
    addButton(route, cancelLabel, "data-folder-question-cancel", std::nullopt, labels.empty());
    for (std::size_t i = 0; i < labels.size(); ++i) {
      addButton(route, labels[i], "data-folder-question-" + std::to_string(i), static_cast<int>(i),
                i + 1 == labels.size());
    }
    pack_start(header_, Gtk::PACK_SHRINK);
    pack_start(message_, Gtk::PACK_SHRINK);
    pack_start(buttons_, Gtk::PACK_SHRINK);
  }

 private:
  void addButton(DesktopDialogRoute& route, const std::string& label, const std::string& name,
                 std::optional<int> answer, bool filled) {
    auto* button = Gtk::make_managed<Gtk::Button>(label);
    button->set_name(name);
    if (filled) {
      button->get_style_context()->add_class("suggested-action");
    } else {
      button->set_relief(Gtk::RELIEF_NONE);
    }
    // The answer is copied into the handler but the route is held by reference, so the route has
    // to exist for as long as the buttons can be clicked.
    lifetime_.connect(button->signal_clicked(), [&route, answer] {
      if (answer) {
        route.close(*answer);
      } else {
        route.close();
      }
    });
    buttons_.pack_start(*button, Gtk::PACK_SHRINK);
  }

  DesktopDialogHeader header_;
  Gtk::Label message_;
  Gtk::Box buttons_;
  WidgetLifetime lifetime_;
};

}  // namespace

void askDataFolderQuestion(Gtk::Widget& anchor, const std::string& title, const std::string& message,
                           const std::string& cancelLabel, const std::vector<std::string>& labels,
                           std::function<void(std::optional<int>)> done) {
  // The builder refers to the arguments by reference and so must run before this function returns.
  // done is moved into the continuation because the answer can come much later.
  DesktopDialogShell::showCompact<int>(anchor, [&](DesktopDialogRoute& route) -> Gtk::Widget& {
    return *Gtk::make_managed<DataFolderQuestion>(route, title, message, cancelLabel, labels);
  }).then([done = std::move(done)](const std::optional<int>& answer) { done(answer); });
}


}  // namespace lumenar
