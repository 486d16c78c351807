#pragma once

// The workspace in its window's layer stack, over a container made as the
// start-up makes it, with the program's URL launcher played by the test and
// the settings dialog recorded instead of shown.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/widgets/layer_stack.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/app_shell/screens/desktop_workspace_screen.h"
#include "features/app_shell/widgets/command_palette.h"
#include "platform/fake_messenger.h"
#include "platform/url_launcher_client.h"
#include "widgets/shell_fixture.h"

namespace lumenar::testing {

class AssistWidgetTest : public ShellWidgetTest {
 protected:
  void TearDown() override {
    shown_.reset();
    container_.reset();
  }

  // The workspace in a layer stack; settingsJson as for container().
  // beforeShow runs once the workspace is in its stack, before the window
  // shows it.
  void showWorkspace(const std::string& settingsJson = kTourSeen, const std::function<void()>& beforeShow = {}) {
    // The tour's cues stand still, so the main loop comes to rest.
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
    shown_.reset();
    container_.reset();
    if (!settingsJson.empty()) folder_.write("conf/settings.json", settingsJson);
    std::shared_ptr<PrefsStore> store = JsonPrefsStore::open(folder_.path("conf/settings.json"));
    std::vector<Override> overrides{overrideWith(prefsStoreProvider, store),
                                    overrideWith(windowManagerClientProvider, &window_.windowManager),
                                    overrideWith(gtkDecorationLayoutClientProvider, &window_.decorationLayout),
                                    overrideWith(urlLauncherClientProvider, &launcher_),
                                    overrideWith(lumenarWebSiteProvider, std::string("https://guide.example/"))};
    if (catalog_) overrides.push_back(overrideWith(bibleCatalogProvider, *catalog_));
    container_ = std::make_unique<Container>(loop_, std::move(overrides));
    WorkspaceScreens screens;
    screens.openSettings = [this](Gtk::Widget&, Container&, SettingsDestination destination) {
      settingsOpened_.push_back(destination);
    };
    screens.showBibleInfo = [this](Gtk::Widget&, Container&, const BibleMeta& edition) {
      bibleInfoShown_.push_back(edition.abbr);
    };
    screens.tabEdition = [this](Container&, WorkspaceTabKind, int tabId) -> std::optional<std::string> {
      auto it = tabEditions_.find(tabId);
      if (it == tabEditions_.end()) return std::nullopt;
      return it->second;
    };
    workspace_ = Gtk::make_managed<DesktopWorkspaceScreen>(*container_, screens);
    stack_ = Gtk::make_managed<LayerStack>(*workspace_);
    if (beforeShow) beforeShow();
    show(*stack_);
    shown_->activate();
    settle();
  }

  DesktopAssist& assist() { return workspace_->assist(); }

  CommandPalette* palette() {
    for (Gtk::Widget* layer : stack_->layers()) {
      if (auto* p = dynamic_cast<CommandPalette*>(layer); p && p->get_visible()) return p;
    }
    return nullptr;
  }
  bool sheetShown() { return !findAllByName(*stack_, "shortcuts-sheet").empty(); }

  std::vector<std::string> rowIds() {
    std::vector<std::string> ids;
    for (const PaletteRow& row : palette()->rows()) ids.push_back(row.entry.id);
    return ids;
  }

  // The addresses the launcher was asked to open, each answered with `opened`.
  std::vector<std::string> answerLaunches(bool opened) {
    settle();
    std::vector<std::string> urls;
    while (!launcherMessenger_.sent.empty()) {
      const MethodCall call = launcherMessenger_.sent.front().call();
      urls.push_back(call.method + " " + *call.argument.stringValue());
      launcherMessenger_.reply(MethodResponse::success(opened));
    }
    settle();
    return urls;
  }

  FakeMessenger launcherMessenger_;
  UrlLauncherClient launcher_{launcherMessenger_};
  std::vector<SettingsDestination> settingsOpened_;
  // The catalog the workspace sees (none: the container's own, never loaded
  // here), the edition each tab shows, and the editions whose information
  // was asked for.
  std::optional<AsyncValue<BibleCatalog>> catalog_;
  std::map<int, std::string> tabEditions_;
  std::vector<std::string> bibleInfoShown_;
  DesktopWorkspaceScreen* workspace_ = nullptr;
  LayerStack* stack_ = nullptr;
};

}  // namespace lumenar::testing
