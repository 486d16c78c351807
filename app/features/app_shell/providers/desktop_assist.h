#pragma once

// The desktop assistant: presents the command palette and the keyboard
// shortcuts sheet, one at a time, and opens the user guide in the browser.
// Every way of opening these (the key hooks, the app menu, the palette's own
// commands) goes through the one assistant of the workspace, which promises:
// - at most one of the two overlays is open; asking for the other closes the
//   open one first and opens the other once it has gone;
// - a command chosen in the palette runs only after the palette, and every
//   other layer above the workspace, has closed;
// - asking again for the overlay that is open closes it.
// The layers themselves are the host's: this object holds only the decisions.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/state/container.h"
#include "l10n/app_localizations.h"

namespace lumenar {

enum class DesktopAssistOverlay { palette, shortcuts };

// The product web site, an HTTPS address ending with "/"; a build setting.
std::string_view lumenarWebSite();

// Fixed for a build; tests give another site.
inline constexpr auto lumenarWebSiteProvider =
    makeProvider<std::string>("lumenarWebSiteProvider", [](Ref&) { return std::string(lumenarWebSite()); });

// The site followed by "en", "fr" or "pt" (Brazilian Portuguese too) and
// "/docs"; every other language reads the English guide.
std::string userGuideAddress(std::string_view webSite, std::string_view languageCode);

// The host name of an address ("lumenar.org"); the address itself when it
// has no "scheme://".
std::string webSiteHost(std::string_view webSite);

// The compact dialog shown when the browser could not be started.
struct UserGuideFailureTexts {
  std::string title;
  std::string message;
  std::string closeLabel;

  bool operator==(const UserGuideFailureTexts&) const = default;
};

UserGuideFailureTexts userGuideFailureTexts(const AppLocalizations& l10n, std::string_view webSite);

class DesktopAssist;

// What the assistant needs of the workspace's screen.
class DesktopAssistHost {
 public:
  virtual ~DesktopAssistHost() = default;
  // False once the workspace has left the window.
  virtual bool mounted() const = 0;
  // Shows the overlay and calls `closed` once it has closed, or at once with
  // the error when it could not be shown. The palette gets the assistant's
  // handoffToShortcuts, queueAfterClose and openUserGuide.
  virtual void present(DesktopAssistOverlay overlay, std::function<void(std::exception_ptr)> closed) = 0;
  // Closes the top layer above the workspace, when it may be closed.
  virtual void closeTopLayer() = 0;
  // Closes every dialog and page above the workspace.
  virtual void dismissLayersAboveWorkspace() = 0;
  virtual void afterNextFrame(std::function<void()> fn) = 0;
  // Opens the address in the browser (or the desktop's opener); `done` tells
  // whether anything was started.
  virtual void openUrl(const std::string& url, std::function<void(bool)> done) = 0;
  virtual void showUserGuideFailure(const UserGuideFailureTexts& texts) = 0;
  virtual AppLocalizations localizations() const = 0;
  virtual std::string webSite() const = 0;
};

class DesktopAssist {
 public:
  explicit DesktopAssist(DesktopAssistHost& host) : host_(host) {}
  DesktopAssist(const DesktopAssist&) = delete;
  DesktopAssist& operator=(const DesktopAssist&) = delete;

  void togglePalette() { toggle(DesktopAssistOverlay::palette); }
  void toggleShortcuts() { toggle(DesktopAssistOverlay::shortcuts); }
  // The palette's "Keyboard shortcuts": the sheet opens once the palette has
  // gone.
  void handoffToShortcuts() { pending_ = DesktopAssistOverlay::shortcuts; }
  // A palette command, run once the palette has gone; a later one replaces
  // an earlier one.
  void queueAfterClose(std::function<void()> action) { afterClose_ = std::move(action); }
  // Closes an open overlay (nothing opens after it), then opens the guide.
  void openUserGuide();

  std::optional<DesktopAssistOverlay> current() const { return current_; }

 private:
  void toggle(DesktopAssistOverlay overlay);
  void present(DesktopAssistOverlay overlay);
  void closed(std::exception_ptr error);

  DesktopAssistHost& host_;
  std::optional<DesktopAssistOverlay> current_;
  std::optional<DesktopAssistOverlay> pending_;
  std::function<void()> afterClose_;
  // Callbacks that outlive the assistant do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lumenar
