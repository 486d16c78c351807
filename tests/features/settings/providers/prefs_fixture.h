#pragma once

// A container over a preferences store on a fresh settings file, and a store
// whose writes can be made to fail.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/state/container.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "support/temp_folder.h"
#include "core/base/manual_event_loop.h"

namespace lumenar {

// Passes everything to a JSON store; while failWrites is set every change
// throws before it reaches the file.
class FailingPrefsStore final : public PrefsStore {
 public:
  explicit FailingPrefsStore(std::shared_ptr<PrefsStore> inner) : inner_(std::move(inner)) {}

  bool failWrites = false;

  std::optional<std::string> getString(std::string_view key) const override { return inner_->getString(key); }
  std::optional<bool> getBool(std::string_view key) const override { return inner_->getBool(key); }
  std::optional<std::int64_t> getInt(std::string_view key) const override { return inner_->getInt(key); }
  std::optional<double> getDouble(std::string_view key) const override { return inner_->getDouble(key); }
  bool setString(std::string_view key, std::string value) override { return check() && inner_->setString(key, value); }
  bool setBool(std::string_view key, bool value) override { return check() && inner_->setBool(key, value); }
  bool setInt(std::string_view key, std::int64_t value) override { return check() && inner_->setInt(key, value); }
  bool setDouble(std::string_view key, double value) override { return check() && inner_->setDouble(key, value); }
  bool remove(std::string_view key) override { return check() && inner_->remove(key); }

 private:
  bool check() const {
    if (failWrites) throw std::runtime_error("disk full");
    return true;
  }
  std::shared_ptr<PrefsStore> inner_;
};

class PrefsFixture {
 public:
  // The settings file holds `json` (nothing when empty).
  explicit PrefsFixture(const std::string& json = "", std::vector<Override> extra = {}) {
    if (!json.empty()) folder_.write("conf/settings.json", json);
    store_ = std::make_shared<FailingPrefsStore>(JsonPrefsStore::open(settingsFile()));
    extra.insert(extra.begin(), overrideWith(prefsStoreProvider, std::shared_ptr<PrefsStore>(store_)));
    container_ = std::make_unique<Container>(loop_, std::move(extra));
  }

  Container& container() { return *container_; }
  ManualEventLoop& loop() { return loop_; }
  FailingPrefsStore& store() { return *store_; }
  std::string settingsFile() const { return folder_.path("conf/settings.json"); }
  std::string fileText() const { return folder_.read("conf/settings.json"); }
  // The store as a later start opens it.
  std::shared_ptr<JsonPrefsStore> reopened() const { return JsonPrefsStore::open(settingsFile()); }

 private:
  TempFolder folder_;
  ManualEventLoop loop_;
  std::shared_ptr<FailingPrefsStore> store_;
  std::unique_ptr<Container> container_;
};

}  // namespace lumenar
