/*
 * Decides which overlay is on screen and what follows once it goes, and builds the address and
 * failure texts of the user guide. A request either reaches the host at once or waits in pending_
 * or afterClose_ while current_ is set. When the host reports the close, both are taken out and, a
 * frame later, the action runs before the waiting overlay is presented. Callbacks given to the
 * host test a weak_ptr to alive_ before they touch the object, since they may arrive after its
 * end.
 */
#include "features/app_shell/providers/desktop_assist.h"

#include "l10n/interface_languages.h"

#ifndef LUMENAR_WEB_SITE
#error "LUMENAR_WEB_SITE is a build setting (app/CMakeLists.txt)"
#endif

namespace lumenar {

std::string_view lumenarWebSite() { return LUMENAR_WEB_SITE; }

std::string userGuideAddress(std::string_view webSite, std::string_view languageCode) {
  // The guide has a part per interface language code; any other code reads
  // the first language's.
  std::string_view segment = kInterfaceLanguages.front().language;
  for (const InterfaceLanguage& row : kInterfaceLanguages) {
    if (row.language == languageCode) segment = row.language;
  }
  std::string address(webSite);
  // A site without a closing slash gets one, so that the language segment does not run into the
  // host name.
  if (address.empty() || address.back() != '/') address += '/';
  address += segment;
  address += "/docs";
  return address;
}

std::string webSiteHost(std::string_view webSite) {
  const std::size_t scheme = webSite.find("://");
  if (scheme == std::string_view::npos) return std::string(webSite);
  std::string_view rest = webSite.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  // No user information or port in a host name.
  if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  // The colons inside a bracketed IPv6 literal are not port separators, so a rest with "]" is left
  // uncut; "host:8080" becomes "host".
  if (const std::size_t colon = rest.rfind(':'); colon != std::string_view::npos && rest.find(']') == std::string_view::npos) {
    rest = rest.substr(0, colon);
  }
  return std::string(rest);
}

UserGuideFailureTexts userGuideFailureTexts(const AppLocalizations& l10n, std::string_view webSite) {
  return {l10n.guideOpenFailedTitle(), l10n.guideOpenFailedMessage(webSiteHost(webSite)), l10n.dialogClose()};
}

void DesktopAssist::toggle(DesktopAssistOverlay overlay) {
  if (current_ != overlay) {
    if (!current_) {
      present(overlay);
      return;
    }
    pending_ = overlay;
  }
  // Closes the overlay on screen: the same one asked for again, or the other
  // one, which pending_ then replaces once it has gone.
  if (host_.mounted()) host_.closeTopLayer();
}

void DesktopAssist::present(DesktopAssistOverlay overlay) {
  if (current_) {
    pending_ = overlay;
    return;
  }
  // Set before the host is called, because the host may report a failure at once: set afterwards,
  // it would name an overlay that closed() has already cleared.
  current_ = overlay;
  if (!host_.mounted()) {
    current_.reset();
    pending_.reset();
    afterClose_ = nullptr;
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  host_.present(overlay, [this, alive](std::exception_ptr error) {
    if (!alive.expired()) closed(std::move(error));
  });
}

void DesktopAssist::closed(std::exception_ptr error) {
  current_.reset();
  // Both are emptied before the frame's wait, so a request made meanwhile is kept apart from the
  // ones carried out here.
  const std::optional<DesktopAssistOverlay> next = std::exchange(pending_, std::nullopt);
  std::function<void()> action = std::exchange(afterClose_, nullptr);
  if ((next || action) && host_.mounted()) {
    std::weak_ptr<bool> alive = alive_;
    host_.afterNextFrame([this, alive, next, action = std::move(action)] {
      if (alive.expired() || !host_.mounted()) return;
      host_.dismissLayersAboveWorkspace();
      if (action) action();
      if (next) present(*next);
    });
  }
  // Rethrown last, when the state is reset and the follow-up is already scheduled, so a failed
  // overlay does not block the next one.
  if (error) std::rethrow_exception(error);
}

void DesktopAssist::openUserGuide() {
  if (current_ && host_.mounted()) {
    // Dropped before the close, since closing may lead to closed(), which would otherwise carry
    // them out.
    pending_.reset();
    afterClose_ = nullptr;
    host_.closeTopLayer();
  }
  if (!host_.mounted()) return;
  const AppLocalizations l10n = host_.localizations();
  const std::string site = host_.webSite();
  std::weak_ptr<bool> alive = alive_;
  // The callback holds copies of the texts and the site, so a failure is told in the language, and
  // with the host name, of the request.
  host_.openUrl(userGuideAddress(site, l10n.languageCode()), [this, alive, l10n, site](bool opened) {
    if (opened || alive.expired() || !host_.mounted()) return;
    host_.showUserGuideFailure(userGuideFailureTexts(l10n, site));
  });
}

}  // namespace lumenar
