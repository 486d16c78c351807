/*
 * Translates between module kinds, document types and id texts, and reads a language tag or a
 * books stem out of such texts. The two switches hold the texts, and the reverse lookups walk
 * kKinds and compare against them, so a new kind has to be added to all three. Text that does not
 * fit gives an empty optional, not an exception.
 */
#include "core/modules/module_id.h"

#include <array>

#include "core/ormax/ormax_text.h"

namespace lumenar {

namespace {

constexpr std::array<ModuleKind, 3> kKinds = {ModuleKind::bible, ModuleKind::bibleBooks, ModuleKind::bibleNotes};

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Two letters, optionally "-" and 2 to 8 letters or digits.
bool isLanguageTag(std::string_view segment) {
  if (segment.size() < 2 || !isAsciiLetter(segment[0]) || !isAsciiLetter(segment[1])) return false;
  if (segment.size() == 2) return true;
  // At least three characters are left here, so substr(3) cannot throw; "fr-" gives an empty
  // region, which the size check rejects.
  const std::string_view region = segment.substr(3);
  if (segment[2] != '-' || region.size() < 2 || region.size() > 8) return false;
  for (char c : region) {
    if (!isAsciiLetter(c) && !isAsciiDigit(c)) return false;
  }
  return true;
}

}  // namespace

std::string_view moduleKindType(ModuleKind kind) {
  switch (kind) {
    case ModuleKind::bible:
      return "bible";
    case ModuleKind::bibleBooks:
      return "bible-books";
    case ModuleKind::bibleNotes:
      return "bible-notes";
  }
  return "bible";
}

std::string_view moduleKindPrefix(ModuleKind kind) {
  switch (kind) {
    case ModuleKind::bible:
      return "bible:";
    case ModuleKind::bibleBooks:
      return "bible-books:";
    case ModuleKind::bibleNotes:
      return "bible-notes:";
  }
  return "bible:";
}

std::optional<ModuleKind> moduleKindFromType(std::string_view type) {
  for (ModuleKind kind : kKinds) {
    if (moduleKindType(kind) == type) return kind;
  }
  return std::nullopt;
}

std::optional<ParsedModuleId> parseModuleId(std::string_view text) {
  const std::string_view id = trimOrmaxText(text);
  if (id.empty()) return std::nullopt;
  for (ModuleKind kind : kKinds) {
    const std::string_view prefix = moduleKindPrefix(kind);
    // The colon is part of the prefix, so "bible-books:x" does not match "bible:" and goes on to
    // its own kind.
    if (!id.starts_with(prefix)) continue;
    const std::string_view rest = id.substr(prefix.size());
    if (rest.empty()) return std::nullopt;
    return ParsedModuleId{kind, std::string(rest)};
  }
  return std::nullopt;
}

std::string moduleId(ModuleKind kind, std::string_view rest) {
  return std::string(moduleKindPrefix(kind)) + std::string(rest);
}

std::optional<std::string> languageTagFromModuleId(std::string_view id) {
  auto parsed = parseModuleId(id);
  if (!parsed) return std::nullopt;
  const std::string_view rest = parsed->rest;
  // Without a "." find returns npos and the whole rest is the segment: "bible:fr" gives "fr".
  const std::string_view segment = rest.substr(0, rest.find('.'));
  if (!isLanguageTag(segment)) return std::nullopt;
  std::string tag(segment);
  for (char& c : tag) c = asciiLower(c);
  return tag;
}

std::optional<std::string> bibleBooksStemFromInstallName(std::string_view name) {
  constexpr std::string_view kHead = "bible-books.";
  constexpr std::string_view kTail = ".ormax";
  // The length check keeps head and tail from sharing a dot: "bible-books.ormax" passes both text
  // tests but has 17 characters, not the 18 needed, and the subtraction below would wrap around.
  if (name.size() < kHead.size() + kTail.size() || !name.starts_with(kHead) || !name.ends_with(kTail)) {
    return std::nullopt;
  }
  return std::string(name.substr(kHead.size(), name.size() - kHead.size() - kTail.size()));
}

}  // namespace lumenar
