/*
 * Builds two fixed pieces of interface, a centred tab name and a titled dialog with a close
 * button. Both read the locale once, while being built, and hold no listener, so a language change
 * does not reword one already on screen. The dialog's body looks up its route from itself when the
 * button is clicked, and closes through it.
 */
#include "features/app_shell/widgets/workspace_placeholders.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "core/widgets/desktop_dialog.h"
#include "features/app_shell/models/workspace_tab_label.h"
#include "features/settings/providers/ui_locale_provider.h"

namespace lumenar {

WorkspaceTabPlaceholder::WorkspaceTabPlaceholder(lumenar::Container& container, WorkspaceTabKind kind, int tabId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("workspace-tab-placeholder-" + std::to_string(tabId));
  const AppLocalizations l10n(container.read(effectiveUiLocaleProvider));
  // The label helper takes a whole tab, so a temporary one is put together from the id and kind,
  // with its last member left empty.
  auto* label = Gtk::make_managed<Gtk::Label>(workspaceTabLabel(WorkspaceTab{tabId, kind, std::nullopt}, l10n));
  label->get_style_context()->add_class("lumenar-headline-small");
  label->get_style_context()->add_class("lumenar-workspace-placeholder");
  label->set_halign(Gtk::ALIGN_CENTER);
  label->set_valign(Gtk::ALIGN_CENTER);
  pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

namespace {

class PlaceholderDialogBody : public Gtk::Box {
 public:
  PlaceholderDialogBody(const std::string& title, const std::string& closeLabel)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 24), close_(closeLabel) {
    set_name("workspace-placeholder-dialog");
    set_margin_start(24);
    set_margin_end(24);
    set_margin_top(24);
    set_margin_bottom(24);
    set_size_request(320, -1);
    pack_start(*Gtk::make_managed<DesktopDialogHeader>(title), Gtk::PACK_SHRINK);
    close_.set_name("workspace-placeholder-dialog-close");
    close_.set_halign(Gtk::ALIGN_END);
    pack_start(close_, Gtk::PACK_SHRINK);
    lifetime_.connect(close_.signal_clicked(), [this] { DesktopDialogRoute::of(*this).close(true); });
  }

 private:
  Gtk::Button close_;
  WidgetLifetime lifetime_;
};

}  // namespace

void showWorkspacePlaceholderDialog(Gtk::Widget& anchor, lumenar::Container& container, const std::string& title) {
  const AppLocalizations l10n(container.read(effectiveUiLocaleProvider));
  const std::string closeLabel = l10n.dialogClose();
  // The builder captures copies of the texts, so it does not depend on this function's locals or
  // the caller's title outliving the call.
  DesktopDialogShell::showCompact<bool>(anchor, [title, closeLabel](DesktopDialogRoute&) -> Gtk::Widget& {
    return *Gtk::make_managed<PlaceholderDialogBody>(title, closeLabel);
  });
}

}  // namespace lumenar
