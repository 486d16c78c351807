/*
 * Carries out what the assistant assist_ asks for: it shows the palette or the shortcuts sheet,
 * closes layers, waits for frames and opens links. The open palette is palette_, and one that is
 * fading out is leaving_. Closing moves it from the first to the second, reports it closed at once
 * and takes its layer away after the fade. A palette opened during that time starts from the
 * opacity of the old one and replaces it.
 */
#include "features/app_shell/widgets/desktop_assist_host.h"

#include <gtkmm/window.h>

#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/layer_stack.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/app_shell/providers/command_palette_entries.h"
#include "features/app_shell/widgets/command_palette.h"
#include "features/app_shell/widgets/desktop_assist_host_launch.h"
#include "features/app_shell/widgets/shortcuts_sheet.h"
#include "features/app_shell/widgets/user_guide_failure.h"
#include "features/app_shell/widgets/workspace_placeholders.h"
#include "features/settings/providers/ui_locale_provider.h"

namespace lumenar {

bool isPassiveLayer(const Gtk::Widget& layer) {
  // The cast is there because get_style_context() has no const form; the widget is only asked for
  // a class.
  return const_cast<Gtk::Widget&>(layer).get_style_context()->has_class(kPassiveLayerClass);
}

WorkspaceAssistHost::WorkspaceAssistHost(Gtk::Widget& workspace, Container& container, const WorkspaceScreens& screens)
    : workspace_(workspace), container_(container), screens_(screens), assist_(*this) {}

WorkspaceAssistHost::~WorkspaceAssistHost() = default;

// find() answers null where there is no stack, while stack() returns a reference and so needs one.
// Methods that may run without a window ask here first.
bool WorkspaceAssistHost::mounted() const {
  return LayerStack::find(workspace_) != nullptr;
}

LayerStack& WorkspaceAssistHost::stack() { return LayerStack::of(workspace_); }

// Built anew at each call, since the palette calls this at every update. That keeps labels,
// settings and the active edition current.
std::vector<PaletteEntry> WorkspaceAssistHost::paletteEntries() {
  CommandPaletteHostActions actions;
  actions.openSettings = [this](SettingsDestination destination) {
    if (screens_.openSettings) {
      screens_.openSettings(workspace_, container_, destination);
    } else {
      showWorkspacePlaceholderDialog(workspace_, container_, localizations().appMenuSettings());
    }
  };
  actions.showBibleInfo = [this](const BibleMeta& edition) {
    if (screens_.showBibleInfo) screens_.showBibleInfo(workspace_, container_, edition);
  };
  actions.openGuide = [this] { assist_.openUserGuide(); };
  PaletteTabEditionLookup editionOf;
  // Without this screen function the lookup is passed on empty, so the receiver can test for it. A
  // lambda around an empty function would look usable and throw when called.
  if (screens_.tabEdition) {
    editionOf = [this](WorkspaceTabKind kind, int tabId) { return screens_.tabEdition(container_, kind, tabId); };
  }
  const std::optional<BibleMeta> activeBible = paletteActiveBibleMeta(
      container_.read(workspaceTabsProvider), editionOf, container_.read(bibleCatalogProvider));
  return buildCommandPaletteEntries(container_, localizations(), actions, activeBible);
}

void WorkspaceAssistHost::present(DesktopAssistOverlay overlay, std::function<void(std::exception_ptr)> closed) {
  try {
    if (overlay == DesktopAssistOverlay::palette) {
      presentPalette(std::move(closed));
      return;
    }
    // The callback is copied into the lambda, so the catch below still has one to call if showing
    // the sheet throws.
    showKeyboardShortcutsSheet(workspace_, container_).then([closed](const std::optional<bool>&) { closed(nullptr); });
  } catch (...) {
    closed(std::current_exception());
  }
}

void WorkspaceAssistHost::presentPalette(std::function<void(std::exception_ptr)> closed) {
  CommandPaletteActions actions;
  actions.showShortcuts = [this] { assist_.handoffToShortcuts(); };
  actions.queueAfterClose = [this](std::function<void()> action) { assist_.queueAfterClose(std::move(action)); };
  actions.close = [this] { closePalette(); };
  palette_ = Gtk::make_managed<CommandPalette>(localizations(), [this] { return paletteEntries(); }, std::move(actions));
  paletteClosed_ = std::move(closed);
  // Opened again while the last one still fades out: the new one takes over
  // from what is on screen, and there is one palette.
  if (leaving_) {
    // The opacity is read before the old palette is dropped, and handed on before the new one is
    // added below, because being mapped starts its entrance.
    palette_->enterFrom(leaving_->shown());
    dropLeavingPalette();
  }
  stack().addLayer(*palette_, {.blocksShortcuts = true, .holdsFocus = true});
}

void WorkspaceAssistHost::closePalette() {
  // A second call finds palette_ null and does nothing, so the closed callback runs once for each
  // palette.
  if (!palette_) return;
  CommandPalette* palette = std::exchange(palette_, nullptr);
  std::function<void(std::exception_ptr)> closed = std::exchange(paletteClosed_, nullptr);
  // One that is still fading from an earlier close goes now, as leaving_ has room for a single
  // palette.
  dropLeavingPalette();
  // Closed for everyone at once: while it fades, keys, clicks and the
  // assistant's next steps find the workspace.
  leaving_ = palette;
  stack().retireLayer(*palette);
  palette->leave(lifetime_.guarded([this, palette] {
    // Its own key handler or frame may be running: it goes at the next turn.
    lifetime_.idle(removeLeaving_, [this, palette] {
      // A palette opened in the meantime may already have dropped this one. The test compares
      // addresses only and does not touch the widget.
      if (leaving_ == palette) dropLeavingPalette();
    }, Glib::PRIORITY_HIGH_IDLE);
  }));
  // Called last, when both pointers are settled: a callback that opens the palette again finds
  // this one in leaving_ and takes over from it.
  if (closed) closed(nullptr);
}

void WorkspaceAssistHost::dropLeavingPalette() {
  // Ends the pending removal first, so that it cannot fire for a palette already taken away. With
  // nothing fading, the rest does nothing.
  lifetime_.end(removeLeaving_);
  CommandPalette* palette = std::exchange(leaving_, nullptr);
  if (LayerStack* stack = LayerStack::find(workspace_); stack && palette) stack->removeLayer(*palette);
}

void WorkspaceAssistHost::closeTopLayer() {
  if (!mounted()) return;
  const std::vector<Gtk::Widget*> layers = stack().layers();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    Gtk::Widget* layer = *it;
    // Hidden and passive layers do not count as the top one. The first other layer ends the search
    // even if it may not be closed: a dialog that is not dismissible, standing over the palette,
    // leaves both open.
    if (!layer->get_visible() || isPassiveLayer(*layer)) continue;
    if (layer == palette_) {
      closePalette();
    } else if (auto* dialog = dynamic_cast<DesktopDialogRoute*>(layer); dialog && dialog->barrierDismissible()) {
      dialog->close();
    }
    return;
  }
}

// Unlike closeTopLayer(), this goes through the whole stack and also closes dialogs that a click
// outside would not dismiss. Layers of other kinds stay, and a fading palette is left to finish
// its exit.
void WorkspaceAssistHost::dismissLayersAboveWorkspace() {
  if (!mounted()) return;
  // The loop runs over a copy of the list, as closing a layer can change the stack on the way.
  const std::vector<Gtk::Widget*> layers = stack().layers();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (*it == palette_) {
      closePalette();
    } else if (auto* dialog = dynamic_cast<DesktopDialogRoute*>(*it)) {
      dialog->close();
    }
  }
}

void WorkspaceAssistHost::afterNextFrame(std::function<void()> fn) {
  lifetime_.afterFramePainted(workspace_, std::move(fn));
}

void WorkspaceAssistHost::openUrl(const std::string& url, std::function<void(bool)> done) {
  launchUrl(container_, url, lifetime_.guarded([done = std::move(done)](bool opened) { done(opened); }));
}

void WorkspaceAssistHost::showUserGuideFailure(const UserGuideFailureTexts& texts) {
  showUserGuideFailureDialog(workspace_, texts);
}

AppLocalizations WorkspaceAssistHost::localizations() const {
  // Made from the current locale at each call, so a change of language needs no listener here.
  return AppLocalizations(container_.read(effectiveUiLocaleProvider));
}

std::string WorkspaceAssistHost::webSite() const { return container_.read(lumenarWebSiteProvider); }

}  // namespace lumenar
