#include "features/app_shell/widgets/workspace_tour_host.h"

#include <glibmm/main.h>
#include <gtkmm/label.h>

#include <memory>

#include "core/widgets/desktop_dialog.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/layer_stack.h"
#include "core/widgets/scroll_into_view.h"
#include "features/app_shell/providers/workspace_layers_provider.h"
#include "features/app_shell/widgets/desktop_assist_host.h"
#include "features/app_shell/widgets/tour_coach_mark_layer.h"
#include "features/settings/providers/ui_locale_provider.h"

namespace lumenar {

namespace {

constexpr unsigned kToastMs = 6000;
// The start-up setting is scrolled to a third of the way down the settings
// page, the card beside it.
constexpr double kStartupSettingAlignment = 0.3;
constexpr unsigned kStartupSettingScrollMs = 200;

constexpr const char* kCss = R"css(
.lumenar-tour-toast {
  background-color: @lumenar_inverse_surface; color: @lumenar_on_inverse_surface;
  border-radius: 8px; padding: 12px 16px; margin-bottom: 24px;
}
)css";

// The settings dialog the tour opened, as long as it stands.
class RouteHandle : public TourDialogHandle {
 public:
  explicit RouteHandle(DesktopDialogRoute& route) { g_weak_ref_init(&route_, route.gobj()); }
  ~RouteHandle() override { g_weak_ref_clear(&route_); }

  bool isOpen() const override {
    auto* object = static_cast<GObject*>(g_weak_ref_get(&route_));
    if (!object) return false;
    g_object_unref(object);
    return true;
  }

  void close() override {
    auto* object = static_cast<GObject*>(g_weak_ref_get(&route_));
    if (!object) return;
    if (auto* route = dynamic_cast<DesktopDialogRoute*>(Glib::wrap(GTK_WIDGET(object)))) route->close();
    g_object_unref(object);
  }

 private:
  mutable GWeakRef route_;
};

}  // namespace

WorkspaceTourHost::WorkspaceTourHost(Gtk::Widget& workspace, Container& container, const WorkspaceScreens& screens)
    : workspace_(workspace), container_(container), screens_(screens) {
  installKitStylesheet("workspace-tour-toast", kCss);
  lifetime_.hold(container_.listen(workspaceTourProvider, [this](const WorkspaceTourState& next) { onTourChanged(next); }));
  previous_ = container_.read(workspaceTourProvider);
  // Started once the workspace is drawn; a dialog over it makes the tour
  // wait for the workspace, however long.
  lifetime_.afterFramePainted(workspace_, [this] { container_.notifier(workspaceTourProvider).startIfNeeded(); });
}

LayerStack* WorkspaceTourHost::stack() { return LayerStack::find(workspace_); }

void WorkspaceTourHost::onTourChanged(const WorkspaceTourState& next) {
  const WorkspaceTourTransition transition = workspaceTourTransition(previous_, next);
  const std::optional<WorkspaceTourState> previous = std::exchange(previous_, next);
  if (transition.ended) {
    removeLayer();
    runWorkspaceTourCleanup(*previous, container_);
  }
  if (next.active && !layer_) showLayer();
  if (transition.enteredStartup) openStartupSettings();
  if (next.seenFlagWriteError) {
    const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
    showToast(l10n.tourSeenNotSaved());
    lifetime_.idle([this] { container_.notifier(workspaceTourProvider).clearSeenFlagWriteError(); });
  }
}

void WorkspaceTourHost::showLayer() {
  LayerStack* now = stack();
  if (!now) return;
  layer_ = Gtk::make_managed<TourCoachMarkLayer>(container_);
  // The tour leaves Ctrl+K and F1 working; the key hooks keep the tab keys
  // from running while it is active.
  now->addLayer(*layer_, {.blocksShortcuts = false, .holdsFocus = false});
}

void WorkspaceTourHost::removeLayer() {
  if (!layer_) return;
  if (LayerStack* now = stack()) now->removeLayer(*layer_);
  layer_ = nullptr;
}

void WorkspaceTourHost::openStartupSettings() {
  LayerStack* now = stack();
  if (!now || !screens_.openSettings) return;
  const std::size_t before = now->layers().size();
  screens_.openSettings(workspace_, container_, SettingsDestination::general);
  if (now->layers().size() > before) {
    if (auto* route = dynamic_cast<DesktopDialogRoute*>(now->layers().back())) {
      container_.notifier(workspaceTourProvider).noteOpenedSettings(std::make_shared<RouteHandle>(*route));
    }
  }
  // The coach marks go above the dialog, to point into it.
  removeLayer();
  if (container_.read(workspaceTourProvider).active) showLayer();
  // Once the dialog is laid out, its page scrolls to the setting: at the
  // bottom of a low window it would stand cut off.
  lifetime_.afterFramePainted(workspace_, [this] { revealStartupSetting(); });
}

void WorkspaceTourHost::revealStartupSetting() {
  const WorkspaceTourState state = container_.read(workspaceTourProvider);
  if (!state.active || state.step != WorkspaceTourStep::startup) return;
  Gtk::Widget* top = workspace_.get_toplevel();
  const std::string name(container_.read(workspaceTourTargetsProvider).startupTabSetting);
  if (Gtk::Widget* setting = top ? findTourTarget(*top, name, layer_) : nullptr) {
    scrollIntoView(*setting, kStartupSettingAlignment, kStartupSettingScrollMs);
  }
}

void WorkspaceTourHost::showToast(const std::string& text) {
  LayerStack* now = stack();
  if (!now) return;
  auto* toast = Gtk::make_managed<Gtk::Label>(text);
  toast->set_name("tour-toast");
  toast->set_line_wrap(true);
  toast->set_halign(Gtk::ALIGN_CENTER);
  toast->set_valign(Gtk::ALIGN_END);
  toast->get_style_context()->add_class("lumenar-tour-toast");
  toast->get_style_context()->add_class(kPassiveLayerClass);
  now->addLayer(*toast, {.blocksShortcuts = false, .holdsFocus = false});
  lifetime_.hold(Glib::signal_timeout().connect(
      [this, toast] {
        if (LayerStack* s = stack()) s->removeLayer(*toast);
        return false;
      },
      kToastMs));
}

}  // namespace lumenar
