#pragma once

// Typed access to the preferences by dotted key ("search.defaultAffix").
// Getters read memory only and never fail; every change is written to disk
// before the setter returns.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumenar {

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;

  // The value when it is a string, else none.
  virtual std::optional<std::string> getString(std::string_view key) const = 0;
  // The value when it is a boolean, else none.
  virtual std::optional<bool> getBool(std::string_view key) const = 0;
  // An integer as it is; a real rounded to the nearest integer, halves away
  // from zero (none when it does not fit); else none.
  virtual std::optional<std::int64_t> getInt(std::string_view key) const = 0;
  // A real as it is; an integer converted to real; else none.
  virtual std::optional<double> getDouble(std::string_view key) const = 0;

  // Each change updates memory first, then writes the whole store and returns
  // true. A failed write throws the file system's error; the new value stays
  // in memory for the rest of the run.
  virtual bool setString(std::string_view key, std::string value) = 0;
  virtual bool setBool(std::string_view key, bool value) = 0;
  virtual bool setInt(std::string_view key, std::int64_t value) = 0;
  // Throws std::invalid_argument for NaN or an infinity, which JSON cannot hold.
  virtual bool setDouble(std::string_view key, double value) = 0;
  // Also writes when the key was absent.
  virtual bool remove(std::string_view key) = 0;
};

}  // namespace lumenar
