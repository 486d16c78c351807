/*
 * Builds the About box and the licences box and shows each as a compact dialog. The About box
 * takes its texts once, then follows two providers: the theme colours the logo, and the update
 * settings drive the weekly switch. The switch also writes to those settings, so the two
 * directions are kept from feeding each other. Work that may finish after the box has closed, such
 * as opening the web site, holds only a weak reference to it.
 */
#include "features/app_update/screens/about_dialog.h"

#ifndef LUMENAR_WEB_SITE
#error "LUMENAR_WEB_SITE is a build setting (app/CMakeLists.txt)"
#endif

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <glibmm/markup.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>
#include <gtkmm/switch.h>

#include <optional>
#include <string>

#include "core/app_update/app_semver.h"
#include "core/app_update/update_check.h"
#include "core/widgets/app_logo.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/kit_tooltips.h"
#include "core/widgets/selectable_label.h"
#include "core/widgets/widget_lifetime.h"
#include "features/app_update/providers/app_update_providers.h"
#include "features/app_update/widgets/open_url_in_browser.h"
#include "features/app_update/widgets/update_dialogs.h"
#include "features/app_update/widgets/weak_widget.h"
#include "features/settings/providers/theme_preference_provider.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// Cuts the build setting down to its host. With "https" the separator stands at index 5, so 8
// characters are erased; a setting without a separator is left whole. The rest ends at the first
// slash, or at the end of the text when there is none, since substr accepts npos as a length. A
// port would stay in the result.
std::string aboutWebSiteHost() {
  std::string site = LUMENAR_WEB_SITE;
  if (const std::size_t scheme = site.find("://"); scheme != std::string::npos) site.erase(0, scheme + 3);
  return site.substr(0, site.find('/'));
}

namespace {

// The logo's size in the box, in logical pixels.
constexpr int kAboutLogoSize = 72;

// An entry of the box: an icon and a label, the whole row a flat button.
Gtk::Button& entryButton(const std::string& name, const std::string& icon, const std::string& label) {
  // The widgets are managed: each belongs to the container it is packed into, so the caller must
  // pack the returned button.
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->pack_start(*Gtk::make_managed<Gtk::Image>(icon, Gtk::ICON_SIZE_BUTTON), Gtk::PACK_SHRINK);
  auto* text = Gtk::make_managed<Gtk::Label>(label);
  text->set_xalign(0);
  row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  button->add(*row);
  return *button;
}

// The text is a selectable, wrapping label, so a reader can copy from it.
class LicensesBox : public Gtk::Box {
 public:
  LicensesBox(DesktopDialogRoute& dialog, const AppLocalizations& l10n)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), dialog_(dialog) {
    set_name("about-licenses");
    pack_start(*Gtk::make_managed<DesktopDialogHeader>(l10n.appUpdateLicenses(), [this] { dialog_.close(); },
                                                       l10n.appUpdateClose()),
               Gtk::PACK_SHRINK);
    text_.set_text(l10n.appUpdateLicensesText());
    text_.set_name("about-licenses-text");
    text_.set_xalign(0);
    text_.set_line_wrap(true);
    makeSelectable(text_);
    text_.set_margin_start(24);
    text_.set_margin_end(24);
    text_.set_margin_bottom(24);
    pack_start(text_, Gtk::PACK_SHRINK);
  }

 private:
  DesktopDialogRoute& dialog_;
  Gtk::Label text_;
  WidgetLifetime lifetime_;
};

// Widgets that handlers reach later are members; the plain layout boxes are managed children. The
// route and the container are held by reference and must outlive the box.
class AboutBox : public Gtk::Box {
 public:
  AboutBox(DesktopDialogRoute& dialog, lumenar::Container& container)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), dialog_(dialog), container_(container),
        l10n_(container.read(effectiveUiLocaleProvider)), host_(aboutWebSiteHost()),
        logo_(container, kAboutLogoSize) {
    set_name("about-box");
    pack_start(*Gtk::make_managed<DesktopDialogHeader>(l10n_.appUpdateAboutTitle(), [this] { dialog_.close(); },
                                                       l10n_.appUpdateClose()),
               Gtk::PACK_SHRINK);
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    body->set_margin_start(24);
    body->set_margin_end(24);
    body->set_margin_bottom(20);

    logo_.set_name("about-logo");
    logo_.set_halign(Gtk::ALIGN_CENTER);
    body->pack_start(logo_, Gtk::PACK_SHRINK);
    // The current colour is set by hand first, and the listener below takes care of later changes.
    logo_.setTint(container_.read(themePreferenceProvider).seedColor());
    lifetime_.hold(container_.listen(themePreferenceProvider,
                                     [this](const ThemeSpec& spec) { logo_.setTint(spec.seedColor()); }));

    // The title is escaped because a "&" or "<" in it would otherwise be read as markup.
    name_.set_markup("<span size=\"x-large\" weight=\"bold\">" + Glib::Markup::escape_text(l10n_.appTitle()) + "</span>");
    name_.set_name("about-name");
    body->pack_start(name_, Gtk::PACK_SHRINK);
    version_.set_text(l10n_.appUpdateAboutVersion(kInstalledAppVersion));
    version_.set_name("about-version");
    version_.get_style_context()->add_class("dim-label");
    body->pack_start(version_, Gtk::PACK_SHRINK);
    site_.set_name("about-website");
    site_.set_relief(Gtk::RELIEF_NONE);
    site_.set_halign(Gtk::ALIGN_CENTER);
    siteLabel_.set_markup("<u>" + Glib::Markup::escape_text(host_) + "</u>");

    site_.add(siteLabel_);
    setTooltip(site_, l10n_.appUpdateOpenSite(host_));
    body->pack_start(site_, Gtk::PACK_SHRINK);
    body->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK, 6);

    auto* weekly = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* weeklyLabel = Gtk::make_managed<Gtk::Label>(l10n_.appUpdateCheckWeekly());
    weeklyLabel->set_xalign(0);
    // Ties the label to the switch, which otherwise has no text of its own.
    weeklyLabel->set_mnemonic_widget(weeklySwitch_);
    weekly->pack_start(*weeklyLabel, Gtk::PACK_EXPAND_WIDGET);
    weeklySwitch_.set_name("about-check-weekly");
    weeklySwitch_.set_valign(Gtk::ALIGN_CENTER);
    weekly->pack_start(weeklySwitch_, Gtk::PACK_SHRINK);
    body->pack_start(*weekly, Gtk::PACK_SHRINK);
    Gtk::Button& check = entryButton("about-check-now", "view-refresh-symbolic", l10n_.appUpdateCheckNow());
    body->pack_start(check, Gtk::PACK_SHRINK);
    Gtk::Button& licenses = entryButton("about-licenses-entry", "text-x-generic-symbolic", l10n_.appUpdateLicenses());
    body->pack_start(licenses, Gtk::PACK_SHRINK);
    pack_start(*body, Gtk::PACK_SHRINK);

    // The first sync comes before the change handler is connected, so showing the stored consent
    // does not write it back.
    syncSwitch(container_.read(appUpdateSettingsProvider));
    lifetime_.hold(container_.listen(appUpdateSettingsProvider,
                                     [this](const AppUpdateSettings& settings) { syncSwitch(settings); }));
    // The signal reports every change of the property, by click, by key or from code. After a
    // click the new consent is stored, the listener calls syncSwitch, and that returns at once
    // because the switch already agrees.
    switchChanged_ = weeklySwitch_.property_active().signal_changed().connect([this] {
      container_.notifier(appUpdateSettingsProvider).setWeeklyCheckEnabled(weeklySwitch_.get_active());
    });
    lifetime_.hold(switchChanged_);
    lifetime_.connect(site_.signal_clicked(), [this] { openWebSite(); });
    lifetime_.connect(check.signal_clicked(), [this] { handleManualUpdateCheck(*this, container_); });
    lifetime_.connect(licenses.signal_clicked(), [this] { showLicenses(); });
  }

 private:
  void syncSwitch(const AppUpdateSettings& settings) {
    // Setting the switch from the state must not store it again.
    const bool on = settings.consent == UpdateCheckConsent::enabled;
    // Ends the round trip of the user's own change; only a change made elsewhere goes further.
    if (weeklySwitch_.get_active() == on) return;
    // Emissions during a block are dropped, not queued, so nothing is replayed after the unblock.
    // In the constructor's first call the connection is still empty, and blocking it has no
    // effect.
    switchChanged_.block();
    weeklySwitch_.set_active(on);
    switchChanged_.unblock();
  }

  void openWebSite() {
    // The answer may arrive after the box is gone, so the callback captures no this: it takes the
    // weak reference, the container and a ready-made copy of the failure text.
    const WeakWidget weakSelf(*this);
    lumenar::Container& container = container_;
    const std::string host = host_;
    const std::string failure = l10n_.appUpdateSiteFailed(host_);
    // Only the host is kept from the build setting, so the link opens the site's root over https,
    // whatever scheme or path the setting names.
    openUrlInBrowser(container, "https://" + host, [&container, weakSelf, failure](bool opened) {
      if (opened) return;
      // With the box gone there is no place to show the failure, and it is dropped.
      if (Gtk::Widget* place = weakSelf.get()) showUpdateFailedDialog(*place, container, failure);
    });
  }

  void showLicenses() {
    // The texts are copied into the builder, so it does not reach back into this box for them.
    DesktopDialogShell::showCompact<bool>(*this, [l10n = l10n_](DesktopDialogRoute& dialog) -> Gtk::Widget& {
      return *Gtk::make_managed<LicensesBox>(dialog, l10n);
    });
  }

  DesktopDialogRoute& dialog_;
  lumenar::Container& container_;
  // Read once when the box is built; a change of language while it is open does not alter its
  // texts.
  AppLocalizations l10n_;
  std::string host_;
  AppLogo logo_;
  Gtk::Label name_;
  Gtk::Label version_;
  Gtk::Button site_;
  Gtk::Label siteLabel_;
  Gtk::Switch weeklySwitch_;
  // Kept beside the copy that lifetime_ holds, because syncSwitch needs it for blocking; both
  // refer to the same slot.
  sigc::connection switchChanged_;
  // Declared last and so destroyed first, before the widgets that its handlers use.
  WidgetLifetime lifetime_;
};

}  // namespace

// The container is captured by reference and must outlive the dialog.
void AboutDialog::show(Gtk::Widget& place, Container& container, std::function<void()> closed) {
  DesktopDialogShell::showCompact<bool>(place, [&container](DesktopDialogRoute& dialog) -> Gtk::Widget& {
    return *Gtk::make_managed<AboutBox>(dialog, container);
  }).then([closed = std::move(closed)](const std::optional<bool>&) {
    // The dialog's result is ignored, and closed may be empty when the caller needs no notice.
    if (closed) closed();
  });
}

}  // namespace lumenar
