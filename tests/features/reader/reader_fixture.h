#pragma once

// Editions written into a bibles folder, and a container whose catalog,
// preferences and profile cells a reader test controls.

#include <memory>
#include <string>
#include <vector>

#include "core/bible_catalog/bible_catalog.h"
#include "core/bible_catalog/bible_catalog_provider.h"
#include "features/copy_profiles/providers/reference_profiles_provider.h"
#include "features/settings/providers/prefs_fixture.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "support/temp_folder.h"

namespace lumenar::reader_test {

// A bible document: `extra` is more front matter after the "bible" map (its
// lines indented by two spaces add to the map, others are fields of their
// own, such as "books"), `body` follows the front matter.
inline std::string bibleDocument(const std::string& id, const std::string& language, const std::string& body,
                                 const std::string& version = "1.0", const std::string& extra = "") {
  return "---\normax:\n  type: bible\n  version: " + version + "\nbible:\n  id: " + id + "\n  abbr: " + id +
         "\n  name: " + id + " name\n  language: " + language + "\n" + extra + "---\n" + body;
}

class ReaderFixture {
 public:
  explicit ReaderFixture(AppLocale locale = AppLocale::en, const std::string& settingsJson = "",
                         std::vector<Override> extra = {})
      : prefs_(settingsJson, withReaderOverrides(locale, std::move(extra))) {}

  // Writes bibles/<file> (a file name such as "bible.a.ormax").
  void write(const std::string& file, const std::string& document) { folder_.write("bibles/" + file, document); }
  void remove(const std::string& file) { std::filesystem::remove(folder_.path("bibles/" + file)); }

  // Loads the folder as it is now into the catalog cell.
  BibleCatalog load() {
    BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(folder_.path("bibles"));
    container().setOverride(bibleCatalogProvider, catalog);
    return catalog;
  }

  // The data root's conf/ and bibles/ live here.
  TempFolder& folder() { return folder_; }
  Container& container() { return prefs_.container(); }
  ManualEventLoop& loop() { return prefs_.loop(); }
  PrefsFixture& prefs() { return prefs_; }

 private:
  std::vector<Override> withReaderOverrides(AppLocale locale, std::vector<Override> extra) {
    extra.push_back(overrideWith(bibleCatalogProvider, AsyncValue<BibleCatalog>::loading()));
    extra.push_back(overrideWith(effectiveUiLocaleProvider, locale));
    extra.push_back(overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(folder_.path())));
    extra.push_back(overrideWith(persistedReferenceProfilesProvider, std::vector<ReferenceProfile>{}));
    return extra;
  }

  TempFolder folder_;
  PrefsFixture prefs_;
};

}  // namespace lumenar::reader_test
