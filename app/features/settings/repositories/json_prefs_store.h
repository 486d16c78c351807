#pragma once

// The preferences store kept in one JSON file (conf/settings.json): one
// object, two-space indent, keys in the order of the file as loaded and then
// in the order of their first setting; integers without and reals with a
// decimal point, so each value keeps its kind across a reload. Keys that no
// part of the program knows are kept and written back.

#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "features/settings/repositories/prefs_store.h"

namespace lumenar {

class JsonPrefsStore final : public PrefsStore {
 public:
  // Opens the store on the file; a missing file gives an empty store. A file
  // that cannot be read or decoded, or that holds something else than a JSON
  // object, is not overwritten by the next change: it is first renamed to
  // "<name>.broken-<UTC time>" (for example
  // "settings.json.broken-20250131T142501Z", with "-2", "-3"... when that name
  // is taken) and the store starts empty. If that rename fails it is tried
  // again before the first write, and the write fails rather than destroy the
  // file. `now` gives the time in the kept file's name.
  static std::shared_ptr<JsonPrefsStore> open(
      const std::string& file,
      std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

  // The values the file holds, read without touching it: a broken file gives
  // an empty store and stays where it is. For reading ahead before the
  // start-up opens the store.
  static std::shared_ptr<const JsonPrefsStore> peek(const std::string& file);

  std::optional<std::string> getString(std::string_view key) const override;
  std::optional<bool> getBool(std::string_view key) const override;
  std::optional<std::int64_t> getInt(std::string_view key) const override;
  std::optional<double> getDouble(std::string_view key) const override;

  bool setString(std::string_view key, std::string value) override;
  bool setBool(std::string_view key, bool value) override;
  bool setInt(std::string_view key, std::int64_t value) override;
  bool setDouble(std::string_view key, double value) override;
  bool remove(std::string_view key) override;

  const std::string& file() const { return file_; }

  // The file's text for the current map, exactly as it is written.
  std::string encode() const;

 private:
  JsonPrefsStore(std::string file, nlohmann::ordered_json map, std::string pendingKeepAside);

  const nlohmann::ordered_json* find(std::string_view key) const;
  bool set(std::string_view key, nlohmann::ordered_json value);
  void persist();

  std::string file_;
  nlohmann::ordered_json map_;
  // The name under which a broken file still has to be kept aside before the
  // first write; empty when there is nothing to keep.
  std::string pendingKeepAside_;
};

}  // namespace lumenar
