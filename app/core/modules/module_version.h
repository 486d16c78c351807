#pragma once

// Module versions are texts. A blank version counts as "0". A version whose
// every "."-separated part is a whole number ("1", "1.2", "2024.3.1", called
// dotted numeric) compares numerically part by part; any other compares as
// text, by UTF-16 code units.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ormax/plain_value.h"

namespace lumenar {

// A catalog "version": a string trimmed (not empty), or a number as its
// shortest decimal text (2 gives "2", the real 1.0 gives "1.0"). Anything
// else throws FormatException "Missing or invalid version".
std::string parseCatalogModuleVersion(const nlohmann::json& value);

// The "version" of an installed document's section: its trimmed text, a
// number's text, else "0". Never fails.
std::string moduleVersionFromOrmaxHeaderField(const PlainValue* value);

// The numbers of a dotted numeric text (each part optionally signed); none
// when a part is empty or not a whole number, or a number does not fit.
std::optional<std::vector<std::int64_t>> tryParseDottedNumericTuple(std::string_view text);

// Part by part up to the longer length, a missing part counting as 0.
int compareNumericTuples(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b);

// Negative, zero or positive.
int compareModuleVersions(std::string_view a, std::string_view b);

// Whether the catalog offers a newer version than the installed one: any
// version above a blank or "0" installed one; numerically above for two
// dotted numeric versions; otherwise any difference at all.
bool isCatalogVersionNewer(std::string_view catalogVersion, std::string_view installedVersion);

}  // namespace lumenar
