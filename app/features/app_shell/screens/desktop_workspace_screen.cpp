#include "features/app_shell/screens/desktop_workspace_screen.h"

#include <cstdio>
#include <cstdlib>

#include "core/base/freed_memory.h"
#include "core/shortcuts/held_keys_tracker.h"
#include "core/widgets/colour_wash.h"
#include "core/widgets/desktop_popup_menu.h"
#include "core/widgets/managed_widget.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/app_shell/models/workspace_tab_label.h"
#include "features/app_shell/providers/desktop_title_bar_provider.h"
#include "features/app_shell/providers/platform_clients_provider.h"
#include "features/app_shell/providers/workspace_layers_provider.h"
#include "features/app_shell/providers/workspace_tour_provider.h"
#include "features/app_shell/widgets/new_tab_kind_picker.h"
#include "features/app_shell/widgets/workspace_key_events.h"
#include "features/app_shell/widgets/workspace_placeholders.h"
#include "features/settings/providers/ui_locale_provider.h"

namespace lumenar {

namespace {

constexpr double kWorkspaceWashVeil = 0.85;

Gtk::Box* pageOf(BrowserChromeBar& chromeBar, Gtk::Widget& sessionBanner, Gtk::Widget& catalogBanner,
                 Gtk::Stack& tabArea) {
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page->pack_start(chromeBar, Gtk::PACK_SHRINK);
  page->pack_start(sessionBanner, Gtk::PACK_SHRINK);
  page->pack_start(catalogBanner, Gtk::PACK_SHRINK);
  // The tab bodies lie over the colour wash, faint under its veil.
  page->pack_start(*Gtk::make_managed<CategoricalWashBackground>(kWorkspaceWashVeil, &tabArea), Gtk::PACK_EXPAND_WIDGET);
  return page;
}

std::string bodyName(const WorkspaceTab& tab) {
  return std::string(workspaceTabKindName(tab.kind)) + "-" + std::to_string(tab.id);
}

// "Quit" saves nothing and asks nothing.
void endProcess() {
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace

DesktopWorkspaceScreen::DesktopWorkspaceScreen(lumenar::Container& container, WorkspaceScreens screens)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      screens_(std::move(screens)),
      title_(*container.read(windowManagerClientProvider)),
      chromeBar_(Gtk::make_managed<BrowserChromeBar>(container)),
      sessionBanner_(Gtk::make_managed<DataRootSessionBanner>(container)),
      catalogBanner_(Gtk::make_managed<BibleCatalogLoadIssuesBanner>(container)),
      tabArea_(Gtk::make_managed<Gtk::Stack>()),
      resizeFrame_(Gtk::make_managed<DesktopWindowResizeFrame>(
          *container.read(windowManagerClientProvider),
          *pageOf(*chromeBar_, *sessionBanner_, *catalogBanner_, *tabArea_))),
      quit_(endProcess),
      assistHost_(std::make_unique<WorkspaceAssistHost>(*this, container, screens_)),
      tourHost_(std::make_unique<WorkspaceTourHost>(*this, container, screens_)) {
  set_name("workspace");
  tabArea_->set_name("workspace-tab-area");
  tabArea_->get_style_context()->add_class("lumenar-workspace-tab-area");
  tabArea_->set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  pack_start(*resizeFrame_, Gtk::PACK_EXPAND_WIDGET);
  resizeFrame_->setEnabled(container_.read(integratedDesktopHeaderProvider));
  syncTabs(container_.read(workspaceTabsProvider));
  lifetime_.connect(chromeBar_->menuButton().signalChosen(),
                    [this](AppChromeMenuAction action) { runMenuAction(action); });
  lifetime_.hold(container_.listen(integratedDesktopHeaderProvider,
                                   [this](const bool& integrated) { resizeFrame_->setEnabled(integrated); }));
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](const AppLocale&) { updateTitle(); }));
  lifetime_.hold(
      container_.listen(workspaceTabsProvider, [this](const WorkspaceTabsState& tabs) { syncTabs(tabs); }));
}

Gtk::Widget* DesktopWorkspaceScreen::bodyOf(int tabId) const {
  auto it = bodies_.find(tabId);
  return it == bodies_.end() ? nullptr : it->second.widget;
}

Gtk::Widget* DesktopWorkspaceScreen::makeBody(const WorkspaceTab& tab) {
  if (tab.kind == WorkspaceTabKind::pending) return Gtk::make_managed<NewTabKindPicker>(container_, tab.id);
  auto maker = screens_.tabBodies.find(tab.kind);
  if (maker != screens_.tabBodies.end() && maker->second) {
    if (Gtk::Widget* body = maker->second(container_, tab.id)) return body;
  }
  return Gtk::make_managed<WorkspaceTabPlaceholder>(container_, tab.kind, tab.id);
}

void DesktopWorkspaceScreen::syncTabs(const WorkspaceTabsState& tabs) {
  // A closed tab's body goes with it; a resolved pending tab's picker gives
  // way to a body of the chosen kind. Every other body stays as it is.
  bool destroyed = false;
  for (auto it = bodies_.begin(); it != bodies_.end();) {
    const WorkspaceTab* tab = tabs.tab(it->first);
    if (tab && tab->kind == it->second.kind) {
      ++it;
      continue;
    }
    destroyManagedWidget(*it->second.widget);
    it = bodies_.erase(it);
    destroyed = true;
  }
  // A search tab's hits and laid-out rows, a reader's chapter: once the
  // closing settles (several tabs closed in a row give back once), the
  // allocator hands their pages back instead of keeping them for the run.
  if (destroyed) lifetime_.idle(releaseMemory_, [] { releaseFreedMemory(); }, Glib::PRIORITY_LOW);
  for (const WorkspaceTab& tab : tabs.tabsById) {
    if (bodies_.count(tab.id)) continue;
    Gtk::Widget* body = makeBody(tab);
    // Shown whole, as the router shows the first page: a body made later
    // (from the picker, a key, the palette) must not depend on showing its
    // own children, or it stays a blank page.
    body->show_all();
    tabArea_->add(*body, bodyName(tab));
    bodies_[tab.id] = Body{tab.kind, body};
  }
  if (Gtk::Widget* active = bodyOf(tabs.activeTabId)) {
    if (tabArea_->get_visible_child() != active) tabArea_->set_visible_child(*active);
  }
  updateTitle();
}

void DesktopWorkspaceScreen::updateTitle() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  const WorkspaceTabsState tabs = container_.read(workspaceTabsProvider);
  title_.update(desktopWindowTitle(l10n, tabs.tab(tabs.activeTabId)));
}

void DesktopWorkspaceScreen::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  if (stack_) return;
  if (LayerStack* stack = LayerStack::find(*this)) attachToStack(*stack);
}

void DesktopWorkspaceScreen::attachToStack(LayerStack& stack) {
  stack_ = &stack;
  // The hooks come first among the window's key handlers: the screen is
  // attached before any tab body or overlay adds its own.
  lifetime_.hold(stack.keys().add([this](const KeyStroke& stroke) { return onKey(stroke); }));
  lifetime_.connect(stack.signalLayersChanged(), [this] { updateOnTop(); });
  updateOnTop();
}

void DesktopWorkspaceScreen::updateOnTop() {
  if (!stack_) return;
  // The tour's coach marks and toasts stand over the workspace without
  // covering it.
  bool onTop = true;
  for (Gtk::Widget* layer : stack_->layers()) {
    if (!isPassiveLayer(*layer)) onTop = false;
  }
  if (container_.read(workspaceOnTopProvider) != onTop) container_.set(workspaceOnTopProvider, onTop);
}

bool DesktopWorkspaceScreen::onKey(const KeyStroke& stroke) {
  trackHardwareKey(stroke);
  if (stroke.kind == KeyEventKind::up) return false;
  const KeyDownEvent event = keyDownEventOf(stroke, HeldKeysTracker::hardware().held());
  const bool tourActive = container_.read(workspaceTourProvider).active;
  const WorkspaceKeyDecision decision =
      decideWorkspaceKey(event, stroke.kind == KeyEventKind::repeat, tourActive);
  if (!decision.claimed) return false;
  const bool tabCommand = decision.command != WorkspaceKeyCommand::openUserGuide &&
                          decision.command != WorkspaceKeyCommand::togglePalette &&
                          decision.command != WorkspaceKeyCommand::toggleShortcuts;
  // A dialog or a menu over the workspace keeps the tabs under it as they
  // are; the palette, the sheet and the guide still answer their keys.
  if (tabCommand && stack_ && stack_->shortcutsBlocked()) return false;
  runKeyCommand(decision.command);
  return true;
}

void DesktopWorkspaceScreen::runKeyCommand(WorkspaceKeyCommand command) {
  if (runWorkspaceTabCommand(command, container_.notifier(workspaceTabsProvider))) return;
  switch (command) {
    case WorkspaceKeyCommand::openUserGuide:
      assist().openUserGuide();
      break;
    case WorkspaceKeyCommand::togglePalette:
      assist().togglePalette();
      break;
    case WorkspaceKeyCommand::toggleShortcuts:
      assist().toggleShortcuts();
      break;
    default:
      break;
  }
}

void DesktopWorkspaceScreen::runMenuAction(AppChromeMenuAction action) {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  switch (action) {
    case AppChromeMenuAction::actions:
      assist().togglePalette();
      break;
    case AppChromeMenuAction::shortcuts:
      assist().toggleShortcuts();
      break;
    case AppChromeMenuAction::userGuide:
      assist().openUserGuide();
      break;
    case AppChromeMenuAction::settings:
      if (screens_.openSettings) {
        screens_.openSettings(*this, container_, SettingsDestination::general);
      } else {
        showWorkspacePlaceholderDialog(*this, container_, l10n.appMenuSettings());
      }
      break;
    case AppChromeMenuAction::replayTour:
      container_.notifier(workspaceTourProvider).replay();
      break;
    case AppChromeMenuAction::about:
      if (screens_.openAbout) {
        screens_.openAbout(*this, container_);
      } else {
        showWorkspacePlaceholderDialog(*this, container_, l10n.appMenuAbout());
      }
      break;
    case AppChromeMenuAction::quit:
      quit_();
      break;
  }
}

}  // namespace lumenar
