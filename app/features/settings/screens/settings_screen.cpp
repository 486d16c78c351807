/*
 * Builds the General page once and from then on changes its rows in place. A choice in a row goes
 * through write() to a setter on the container; the listeners then call syncAll(), which reads the
 * cells again and sets the rows from them, so the cells and not the rows hold the current
 * settings. A new effective locale replaces l10n_ and then calls relabel(). The section builders
 * have to run before syncAll(), relabel() or a listener, because these use the row pointers that
 * the builders fill.
 */
#include "features/settings/screens/settings_screen.h"

#include <exception>
#include <vector>

#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/widgets/desktop_management.h"
#include "core/workspace/workspace_tour_targets.h"
#include "features/search/models/search_option_menus.h"
#include "features/settings/models/settings_labels.h"
#include "features/settings/widgets/title_bar_setting.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/settings/providers/workspace_settings_provider.h"
#include "features/settings/widgets/settings_snack_bar.h"
#include "l10n/save_failure_message.h"

namespace lumenar {

namespace {

constexpr int kBlockSpace = 16;

// The box is managed, so it belongs to the container it is packed into; a caller has to pack it
// somewhere.
Gtk::Box& column(int spacing = 0) { return *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, spacing); }

}  // namespace

// l10n_ is read in the initializer list because the section builders already take their texts from
// it. The container is kept by reference and is used by the row callbacks, so it must outlive the
// page.
SettingsScreen::SettingsScreen(lumenar::Container& container)
    : container_(container),
      l10n_(container.read(effectiveUiLocaleProvider)),
      column_(Gtk::ORIENTATION_VERTICAL, kBlockSpace) {
  set_name("settings-general-page");
  // The width follows the content, and a page too tall for the pane scrolls vertically.
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  column_.set_margin_start(16);
  column_.set_margin_end(16);
  column_.set_margin_top(16);
  column_.pack_start(appearanceSection(), Gtk::PACK_SHRINK);
  column_.pack_start(languageSection(), Gtk::PACK_SHRINK);
  column_.pack_start(startupTabSection(), Gtk::PACK_SHRINK);
  column_.pack_start(searchSection(), Gtk::PACK_SHRINK);
  // The data folder section and the bottom spacer follow each other
  // directly.
  auto& tail = column();
  // Packed straight into column_, the two would stand kBlockSpace (16 pixels) apart; tail has the
  // default spacing of 0.
  dataFolder_ = Gtk::make_managed<DataFolderSettingsSection>(container_);
  tail.pack_start(*dataFolder_, Gtk::PACK_SHRINK);
  tail.pack_start(*Gtk::make_managed<DesktopManagementBottomWiggle>(), Gtk::PACK_SHRINK);
  column_.pack_start(tail, Gtk::PACK_SHRINK);
  add(column_);
  // The builders gave the rows placeholder states (false, "system", the search tab, empty menus);
  // this puts the values of the cells in their place.
  syncAll();

  // The callbacks capture this, so they must not run once the page is gone. lifetime_ is the last
  // member declared and is therefore destroyed before l10n_, column_ and the row pointers. The
  // callbacks of syncAll() ignore the value passed to them and read the cells afresh.
  lifetime_.hold(listenUseSystemTitleBar(container_, [this](bool) { syncAll(); }));
  lifetime_.hold(container_.listen(uiLocalePreferenceProvider, [this](const std::string&) { syncAll(); }));
  lifetime_.hold(container_.listen(workspaceDefaultTabKindProvider, [this](WorkspaceTabKind) { syncAll(); }));
  lifetime_.hold(container_.listen(searchDefaultEditionAbbrProvider, [this](const std::string&) { syncAll(); }));
  lifetime_.hold(container_.listen(searchOptionsOpenOnHoverProvider, [this](bool) { syncAll(); }));
  lifetime_.hold(
      container_.listen(searchDefaultTextOptionsProvider, [this](const TextSearchOptions&) { syncAll(); }));
  // The edition row depends on the catalogue as well as on its own preference: when the catalogue
  // arrives, its menu is filled and the row can be enabled.
  lifetime_.hold(container_.listen(bibleCatalogProvider, [this](const AsyncValue<BibleCatalog>&) { syncAll(); }));
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](AppLocale locale) {
    // This has to come before relabel(), which takes its texts from l10n_, as do the label
    // callbacks of the radio groups.
    l10n_ = AppLocalizations(locale);
    relabel();
  }));
}

Gtk::Widget& SettingsScreen::appearanceSection() {
  titleBar_ = Gtk::make_managed<SettingsSwitchRow>(
      l10n_.settingsUseSystemTitleBar(), l10n_.settingsUseSystemTitleBarDescription(), false, [this](bool on) {
        // The setter is handed to write() instead of being called here, so that an exception from
        // a failed save is caught and reported there and does not leave the row's callback.
        write([this, on] { writeUseSystemTitleBar(container_, on); });
      });
  titleBar_->set_name("settings-use-system-title-bar");
  appearance_ = Gtk::make_managed<SettingsSection>(l10n_.settingsAppearance(), *titleBar_);
  return *appearance_;
}

Gtk::Widget& SettingsScreen::languageSection() {
  std::vector<std::string> tags{"system"};
  // emplace_back builds the string from the view; push_back would not compile, since that
  // conversion is explicit.
  for (std::string_view tag : supportedUiLocalePreferenceTags) tags.emplace_back(tag);
  // The label callback goes through this to l10n_ when it is called and keeps no copy, which is
  // what lets relabel() renew the labels after the language has changed.
  language_ = Gtk::make_managed<SettingsRadioGroup<std::string>>(
      l10n_.settingsLanguageDescription(), "system", tags,
      [this](const std::string& tag) { return interfaceLanguageLabel(l10n_, tag); },
      [this](const std::string& tag) {
        write([this, tag] { container_.notifier(uiLocalePreferenceProvider).setPreference(tag); });
      });
  language_->set_name("settings-language");
  languageSection_ = Gtk::make_managed<SettingsSection>(l10n_.settingsLanguage(), *language_);
  return *languageSection_;
}

Gtk::Widget& SettingsScreen::startupTabSection() {
  // The description is empty, so relabel() has none to renew for this group. The four kinds stand
  // in the order of kWorkspaceTabKindChoices.
  startupTab_ = Gtk::make_managed<SettingsRadioGroup<WorkspaceTabKind>>(
      "", WorkspaceTabKind::search,
      std::vector<WorkspaceTabKind>{WorkspaceTabKind::pending, WorkspaceTabKind::search, WorkspaceTabKind::reader,
                                    WorkspaceTabKind::tracker},
      [this](const WorkspaceTabKind& kind) { return startupTabLabel(l10n_, kind); },
      [this](const WorkspaceTabKind& kind) {
        write([this, kind] { container_.notifier(workspaceDefaultTabKindProvider).setKind(kind); });
      });
  startupTab_->set_name("settings-startup-tab");
  startupSection_ = Gtk::make_managed<SettingsSection>(l10n_.settingsDefaultTab(), *startupTab_);
  // The first-run tour finds the section by this name.
  startupSection_->set_name(std::string(container_.read(workspaceTourTargetsProvider).startupTabSetting));
  return *startupSection_;
}

// Nests two boxes: content holds the edition row, a heading and an indented block, and that block
// wraps options, which holds the hover switch, the two menus and the three ignore switches.
Gtk::Widget& SettingsScreen::searchSection() {
  auto& content = column();
  // The row starts without menu entries; syncEditionRow() supplies them together with the value,
  // as both depend on the catalogue.
  edition_ = Gtk::make_managed<SettingsMenuRow<std::string>>(
      l10n_.settingsBibleForNewSearch(), "", [this](const std::string& abbr) {
        write([this, abbr] { container_.notifier(searchDefaultEditionAbbrProvider).setAbbr(abbr); });
      });
  edition_->set_name("settings-default-edition");
  content.pack_start(*edition_, Gtk::PACK_SHRINK);

  searchOptions_ =
      Gtk::make_managed<SettingsSubsectionTitle>(l10n_.settingsSearchOptions(), SettingsSubsectionLevel::primary);
  searchOptions_->set_margin_top(12);
  content.pack_start(*searchOptions_, Gtk::PACK_SHRINK);

  auto& options = column();
  openOnHover_ = Gtk::make_managed<SettingsSwitchRow>(
      l10n_.settingsOpenOnHover(), l10n_.settingsOpenOnHoverDescription(), false, [this](bool on) {
        write([this, on] { container_.notifier(searchOptionsOpenOnHoverProvider).setOpenOnHover(on); });
      });
  openOnHover_->set_name("settings-open-on-hover");
  options.pack_start(*openOnHover_, Gtk::PACK_SHRINK);
  defaultOptions_ = Gtk::make_managed<SettingsSubsectionTitle>(l10n_.settingsDefaultSearchOptions(),
                                                              SettingsSubsectionLevel::secondary);
  options.pack_start(*defaultOptions_, Gtk::PACK_SHRINK);
  combine_ = Gtk::make_managed<SettingsMenuRow<SearchCombine>>(l10n_.settingsMatchMode(), "", [this](SearchCombine c) {
    // The options are stored as one value, so the callback starts from the current ones and
    // replaces a single field. With prefix and anyOrder in the cell, choosing phrase writes prefix
    // and phrase. A copy taken when the row was built would put back old values of the other
    // fields.
    TextSearchOptions next = container_.read(searchDefaultTextOptionsProvider);
    next.combine = c;
    writeTextOptions(next);
  });
  combine_->set_name("settings-match-mode");
  affix_ = Gtk::make_managed<SettingsMenuRow<SearchAffix>>(l10n_.settingsWordMatch(), "", [this](SearchAffix a) {
    TextSearchOptions next = container_.read(searchDefaultTextOptionsProvider);
    next.affix = a;
    writeTextOptions(next);
  });
  affix_->set_name("settings-word-match");
  options.pack_start(*combine_, Gtk::PACK_SHRINK);
  options.pack_start(*affix_, Gtk::PACK_SHRINK);

  // Each switch changes its own field of the current options and writes
  // all five keys.
  const auto optionSwitch = [this, &options](const std::string& label, const char* name,
                                             bool TextSearchOptions::*field) {
    // The row's callback runs after this function has returned, so it holds the member pointer by
    // value.
    auto* row = Gtk::make_managed<SettingsSwitchRow>(label, "", false, [this, field](bool on) {
      TextSearchOptions next = container_.read(searchDefaultTextOptionsProvider);
      // The member pointer picks the field: given &TextSearchOptions::ignoreCase, this sets
      // next.ignoreCase.
      next.*field = on;
      writeTextOptions(next);
    });
    row->set_name(name);
    options.pack_start(*row, Gtk::PACK_SHRINK);
    return row;
  };
  ignoreCase_ = optionSwitch(l10n_.settingsIgnoreCase(), "settings-ignore-case", &TextSearchOptions::ignoreCase);
  ignoreAccents_ =
      optionSwitch(l10n_.settingsIgnoreAccents(), "settings-ignore-accents", &TextSearchOptions::ignoreAccents);
  ignorePunctuation_ = optionSwitch(l10n_.settingsIgnorePunctuation(), "settings-ignore-punctuation",
                                    &TextSearchOptions::ignorePunctuation);
  // options is packed into the page here, through the indent; the rows were added to it
  // beforehand.
  content.pack_start(*Gtk::make_managed<SettingsSubsectionIndent>(options), Gtk::PACK_SHRINK);
  search_ = Gtk::make_managed<SettingsSection>(l10n_.settingsSearch(), content);
  return *search_;
}

// Repeats in the new language the texts that the builders set. A text added to a builder needs its
// counterpart here, or it keeps the old language while the page stays open. The widgets are kept,
// not rebuilt.
void SettingsScreen::relabel() {
  appearance_->setTitle(l10n_.settingsAppearance());
  titleBar_->setTexts(l10n_.settingsUseSystemTitleBar(), l10n_.settingsUseSystemTitleBarDescription());
  languageSection_->setTitle(l10n_.settingsLanguage());
  language_->setDescription(l10n_.settingsLanguageDescription());
  language_->relabel();
  startupSection_->setTitle(l10n_.settingsDefaultTab());
  startupTab_->relabel();
  search_->setTitle(l10n_.settingsSearch());
  searchOptions_->set_text(l10n_.settingsSearchOptions());
  openOnHover_->setTexts(l10n_.settingsOpenOnHover(), l10n_.settingsOpenOnHoverDescription());
  defaultOptions_->set_text(l10n_.settingsDefaultSearchOptions());
  // The empty description matches the one in searchSection(); the entries of this menu follow in
  // syncTextOptions().
  combine_->setTexts(l10n_.settingsMatchMode(), "");
  affix_->setTexts(l10n_.settingsWordMatch(), "");
  ignoreCase_->setTexts(l10n_.settingsIgnoreCase(), "");
  ignoreAccents_->setTexts(l10n_.settingsIgnoreAccents(), "");
  ignorePunctuation_->setTexts(l10n_.settingsIgnorePunctuation(), "");
  dataFolder_->relabel(l10n_);
  // The menu rows' options and value labels, in the new language.
  syncEditionRow();
  syncTextOptions();
}

// Sets the rows without asking which cell changed, so the listeners and write() can share it. A
// row added to the page needs a line here, or it stays at its placeholder state.
void SettingsScreen::syncAll() {
  titleBar_->setValue(readUseSystemTitleBar(container_));
  language_->setValue(container_.read(uiLocalePreferenceProvider));
  startupTab_->setValue(container_.read(workspaceDefaultTabKindProvider));
  openOnHover_->setValue(container_.read(searchOptionsOpenOnHoverProvider));
  syncEditionRow();
  syncTextOptions();
}

void SettingsScreen::syncEditionRow() {
  const std::string stored = container_.read(searchDefaultEditionAbbrProvider);
  // Kept in a local variable because loaded points into it until the end of the method.
  const AsyncValue<BibleCatalog> catalog = container_.read(bibleCatalogProvider);
  // A catalogue that is being loaded again counts as not loaded even if it still has a value, so
  // loaded is null then, as it is when there is no value at all.
  const BibleCatalog* loaded = catalog.hasValue() && !catalog.isLoading() ? &catalog.value() : nullptr;
  // "auto" comes first and needs no catalogue. With two editions loaded the menu has three
  // entries; with none loaded it has this one.
  std::vector<SettingsMenuOption<std::string>> options{{"auto", l10n_.settingsEditionAutomatic()}};
  if (loaded) {
    for (const std::string& key : loaded->editionIds()) options.push_back({key, editionLabel(l10n_, loaded, key)});
  }
  edition_->setTexts(l10n_.settingsBibleForNewSearch(), defaultEditionDescription(l10n_, loaded, stored));
  // The stored abbreviation and its label are passed on even when no entry matches, for example
  // while the catalogue is loading. Nothing is written here, so the preference survives until its
  // edition is listed again.
  edition_->setState(std::move(options), stored, editionLabel(l10n_, loaded, stored));
  // Without editions "auto" would be the sole choice, so the row is disabled.
  edition_->setEnabled(loaded && !loaded->editionIds().empty());
}

void SettingsScreen::syncTextOptions() {
  const TextSearchOptions options = container_.read(searchDefaultTextOptionsProvider);
  // The entries are passed again at each call, not just the value, because their labels come from
  // l10n_; relabel() relies on this to translate the menu.
  combine_->setState({{SearchCombine::anyOrder, searchCombineLabel(l10n_, SearchCombine::anyOrder)},
                      {SearchCombine::inOrder, searchCombineLabel(l10n_, SearchCombine::inOrder)},
                      {SearchCombine::phrase, searchCombineLabel(l10n_, SearchCombine::phrase)}},
                     options.combine, searchCombineLabel(l10n_, options.combine));
  affix_->setState({{SearchAffix::full, searchAffixLabel(l10n_, SearchAffix::full)},
                    {SearchAffix::prefix, searchAffixLabel(l10n_, SearchAffix::prefix)},
                    {SearchAffix::infix, searchAffixLabel(l10n_, SearchAffix::infix)},
                    {SearchAffix::suffix, searchAffixLabel(l10n_, SearchAffix::suffix)}},
                   options.affix, searchAffixLabel(l10n_, options.affix));
  ignoreCase_->setValue(options.ignoreCase);
  ignoreAccents_->setValue(options.ignoreAccents);
  ignorePunctuation_->setValue(options.ignorePunctuation);
}

// Hands over the whole set in one setter call, so a failed save is reported once and not per
// field.
void SettingsScreen::writeTextOptions(const TextSearchOptions& options) {
  write([this, options] { container_.notifier(searchDefaultTextOptionsProvider).setOptions(options); });
}

void SettingsScreen::write(const std::function<void()>& setter) {
  try {
    setter();
  } catch (...) {
    // std::current_exception() gives the exception being handled, so it has to be called inside
    // this handler. Catching everything lets reportSaveFailure() receive an error of any type.
    SettingsSnackBar::show(*this, reportSaveFailure(l10n_, SavedItem::settings(), std::current_exception()));
  }
  // A cell that took the value has told the page already; one that refused
  // it tells nobody, so the rows are set back from the cells here.
  syncAll();
}

}  // namespace lumenar
