// The dialog shell: compact dialogs (narrow, wide, one that only its buttons
// close) and a management dialog with its page stack, each opened from a
// button.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <functional>
#include <string>
#include <type_traits>

#include "core/theme/app_theme_css.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_management.h"
#include "core/widgets/dialog_body_text.h"
#include "gallery_page.h"

namespace lumenar::gallery {
namespace {

Gtk::Label& bodyText(const std::string& text) { return makeDialogBodyText(text); }

// The content of a compact dialog: a header, a text and its buttons, which
// close it with their values.
class MessageBox : public Gtk::Box {
 public:
  // Without withClose the header gets no callback and shows no way out, which leaves the buttons
  // to close the dialog. The route is held by reference and has to outlive the box.
  MessageBox(DesktopDialogRoute& dialog, const AppLocalizations& l10n, const std::string& name,
             const std::string& title, const std::string& text, bool withClose)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), dialog_(dialog) {
    set_name(name + "-content");
    if (withClose) {
      // The header closes the dialog without a value, unlike the buttons, so the opener can tell a
      // dismissal from an answer.
      pack_start(*Gtk::make_managed<DesktopDialogHeader>(title, [this] { dialog_.close(); }, l10n.kitDialogsClose()),
                 Gtk::PACK_SHRINK);
    } else {
      pack_start(*Gtk::make_managed<DesktopDialogHeader>(title), Gtk::PACK_SHRINK);
    }
    pack_start(bodyText(text), Gtk::PACK_SHRINK);
    buttons_.set_halign(Gtk::ALIGN_END);
    buttons_.set_margin_start(24);
    buttons_.set_margin_end(24);
    buttons_.set_margin_bottom(20);
    pack_start(buttons_, Gtk::PACK_SHRINK);
  }

  // The type of the value has to go with the result type the dialog was opened with: bool for the
  // confirmation, std::string for the others.
  template <class T>
  void addButton(const std::string& name, const std::string& label, T value) {
    auto* button = Gtk::make_managed<Gtk::Button>(label);
    button->set_name(name);
    buttons_.pack_start(*button, Gtk::PACK_SHRINK);
    // The value is copied into the handler, which runs long after this call has returned.
    lifetime_.connect(button->signal_clicked(), [this, value] { dialog_.close(value); });
  }

 private:
  DesktopDialogRoute& dialog_;
  Gtk::Box buttons_{Gtk::ORIENTATION_HORIZONTAL, 8};
  WidgetLifetime lifetime_;
};

// One page of the management dialog: its depth in the title, a button that
// pushes the next page and, above the root, one that pops this one.
class StackPage : public Gtk::Box {
 public:
  // The depth is read once, while the page is being built, and already counts the page itself: the
  // root is stack-page-1 and the first page pushed from it stack-page-2. Title, name and pop value
  // all use this stored number.
  StackPage(DesktopManagementScope& scope, const AppLocalizations& l10n)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), scope_(scope), l10n_(l10n), depth_(scope.session().depth()) {
    const std::string depth = std::to_string(depth_);
    set_name("stack-page-" + depth);
    // The route is looked up on the click and not here, because the page has no parent yet while
    // its constructor runs. It closes the whole dialog, however many pages are on the stack.
    pack_start(*Gtk::make_managed<DesktopDialogHeader>(
                   l10n_.kitDialogsPageTitle(depth), [this] { DesktopDialogRoute::of(*this).close(); },
                   l10n_.kitDialogsClose()),
               Gtk::PACK_SHRINK);
    pack_start(bodyText(l10n_.kitDialogsPageText()), Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_margin_start(24);
    auto* push = Gtk::make_managed<Gtk::Button>(l10n_.kitDialogsPushPage());
    push->set_name("push-page");
    row->pack_start(*push, Gtk::PACK_SHRINK);
    lifetime_.connect(push->signal_clicked(), [this] {
      // The builder takes its own copy of the texts, so it does not depend on the page that
      // pushed. The result type std::string matches what pop() hands back below.
      scope_.session().push<std::string>([l10n = l10n_](DesktopManagementScope& scope) -> Gtk::Widget& {
        return *Gtk::make_managed<StackPage>(scope, l10n);
      });
    });
    // The root page gets no pop button, as there is no page beneath it to return to.
    if (depth_ > 1) {
      auto* pop = Gtk::make_managed<Gtk::Button>(l10n_.kitDialogsPopPage());
      pop->set_name("pop-page");
      row->pack_start(*pop, Gtk::PACK_SHRINK);
      // The page gives its own number as the result, so popping the second page returns page-2.
      lifetime_.connect(pop->signal_clicked(), [this] { scope_.session().pop(std::string("page-") + std::to_string(depth_)); });
    }
    pack_start(*row, Gtk::PACK_SHRINK);
    pack_start(*Gtk::make_managed<DesktopManagementBottomWiggle>(), Gtk::PACK_SHRINK);
  }

 private:
  DesktopManagementScope& scope_;
  AppLocalizations l10n_;
  std::size_t depth_;
  WidgetLifetime lifetime_;
};

class DialogsPage : public Gtk::Box {
 public:
  explicit DialogsPage(GalleryContext& context) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), l10n_(context.l10n) {
    set_name("dialogs-page");
    set_margin_start(24);
    set_margin_top(24);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    // The last two arguments of show() are dismissible and withClose. The compact and the wide
    // dialog set both and differ in their texts, not in a size given here.
    addOpener(*row, "open-compact", l10n_.kitDialogsCompact(), [this] {
      show<std::string>("compact", l10n_.kitDialogsCompact(), l10n_.kitDialogsCompactText(), true, true);
    });
    addOpener(*row, "open-wide", l10n_.kitDialogsWide(), [this] {
      show<std::string>("wide", l10n_.kitDialogsWideTitle(), l10n_.kitDialogsWideText(), true, true);
    });
    // Both flags are off, so neither the header nor dismissing the dialog ends it and an answer
    // has to come from No or Yes.
    addOpener(*row, "open-confirm", l10n_.kitDialogsConfirm(), [this] {
      show<bool>("confirm", l10n_.kitDialogsConfirmTitle(), l10n_.kitDialogsConfirmText(), false, false);
    });
    addOpener(*row, "open-management", l10n_.kitDialogsManagement(), [this] {
      // Each opening builds a new root page, so a reopened dialog starts again at the bottom of
      // its stack.
      DesktopDialogShell::showManagement(*this, [l10n = l10n_](DesktopManagementScope& scope) -> Gtk::Widget& {
        return *Gtk::make_managed<StackPage>(scope, l10n);
      });
    });
    pack_start(*row, Gtk::PACK_SHRINK);
    auto* field = Gtk::make_managed<Gtk::Entry>();
    field->set_name("workspace-field");
    field->set_halign(Gtk::ALIGN_START);
    pack_start(*field, Gtk::PACK_SHRINK);
  }

 private:
  // T sets both the result type of the dialog and its buttons. The builder copies the strings
  // because they arrive as references, which may end with this call while the builder still needs
  // them.
  template <class T>
  void show(const std::string& name, const std::string& title, const std::string& text, bool dismissible,
            bool withClose) {
    DesktopDialogShell::showCompact<T>(
        *this,
        [l10n = l10n_, name, title, text, withClose](DesktopDialogRoute& dialog) -> Gtk::Widget& {
          auto* box = Gtk::make_managed<MessageBox>(dialog, l10n, name, title, text, withClose);
          // A bool dialog gets No and Yes with false and true. Any other T gets a single button
          // that returns the text ok, so as written it fits std::string.
          if constexpr (std::is_same_v<T, bool>) {
            box->addButton("confirm-no", l10n.kitDialogsNo(), false);
            box->addButton("confirm-yes", l10n.kitDialogsYes(), true);
          } else {
            // The explicit std::string matters: a bare literal would make addButton deduce const
            // char* and close the dialog with a pointer instead of a string.
            box->addButton(name + "-ok", l10n.kitDialogsOk(), std::string("ok"));
          }
          return *box;
        },
        dismissible);
  }

  // The callback is moved into the click handler and can run any number of times, once for each
  // click.
  void addOpener(Gtk::Box& row, const std::string& name, const std::string& label, std::function<void()> open) {
    auto* button = Gtk::make_managed<Gtk::Button>(label);
    button->set_name(name);
    row.pack_start(*button, Gtk::PACK_SHRINK);
    lifetime_.connect(button->signal_clicked(), std::move(open));
  }

  AppLocalizations l10n_;
  WidgetLifetime lifetime_;
};

// The page is a managed widget, so the container it is added to takes over its deletion.
Gtk::Widget& makeDialogsPage(GalleryContext& context) { return *Gtk::make_managed<DialogsPage>(context); }

// A static object, set up before main() runs and so before GTK is started. It is therefore given
// the function that makes the page rather than a finished page.
const GalleryPage kDialogs("dialogs", makeDialogsPage);

}  // namespace
}  // namespace lumenar::gallery
