/*
 * Turns a tree of entries into the rows to show and turns keys and clicks into outcomes. A blank
 * query lists one level of the tree, reached by following a path of indices; any other query walks
 * the whole tree and compares folded text. Each row carries its full path from the top level, so a
 * group found by a search can be opened just like a browsed one. The model holds the browsed path
 * and the highlight, while the caller passes in the current rows and carries out the returned
 * effect.
 */
#include "features/app_shell/models/command_palette_query.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "core/base/utf16.h"

namespace lumenar {

namespace {

constexpr std::string_view kBreadcrumbSeparator = " \u00B7 ";

// A failed script lookup counts as not Latin, which makes folding keep the marks that follow.
bool isLatin(UChar32 c) {
  UErrorCode status = U_ZERO_ERROR;
  return uscript_getScript(c, &status) == USCRIPT_LATIN && U_SUCCESS(status);
}

// Text that the UTF-16 conversion rejects comes back untrimmed instead of letting the exception
// out.
std::string trimmedUtf8(std::string_view text) {
  try {
    return utf16ToUtf8(trimView(utf8ToUtf16(text)));
  } catch (const std::exception&) {
    return std::string(text);
  }
}

// A run of several spaces yields no empty pieces, since a piece is stored only when it has
// content.
std::vector<std::string> splitAtSpaces(std::string_view text) {
  std::vector<std::string> pieces;
  std::u16string units;
  try {
    units = utf8ToUtf16(text);
  } catch (const std::exception&) {
    return {std::string(text)};
  }
  std::u16string piece;
  for (char16_t c : units) {
    if (isTrimSpace(c)) {
      if (!piece.empty()) pieces.push_back(utf16ToUtf8(piece));
      piece.clear();
    } else {
      piece.push_back(c);
    }
  }
  if (!piece.empty()) pieces.push_back(utf16ToUtf8(piece));
  return pieces;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// An empty path gives the top level, and an index out of range at any depth gives null. The result
// points into `entries`, so it holds only while that tree stays unchanged.
const std::vector<PaletteEntry>* levelAt(const std::vector<PaletteEntry>& entries, const std::vector<int>& path) {
  const std::vector<PaletteEntry>* level = &entries;
  for (int index : path) {
    if (index < 0 || index >= static_cast<int>(level->size())) return nullptr;
    level = &(*level)[static_cast<std::size_t>(index)].children;
  }
  return level;
}

// `ancestors` is one stack shared by the whole recursion: a label is pushed before its children
// are walked and popped afterwards, so siblings see the same ancestors. Children are walked even
// when their group does not match. With "Theme" inside "Settings", the query "settings theme"
// skips the group, tested as "Settings", but finds the command, tested as "Settings Theme".
void walk(const std::vector<PaletteEntry>& level, const std::vector<int>& parentPath,
          std::vector<std::string>& ancestors, std::string_view query, std::vector<PaletteRow>& rows) {
  for (std::size_t i = 0; i < level.size(); ++i) {
    const PaletteEntry& entry = level[i];
    std::vector<int> path = parentPath;
    path.push_back(static_cast<int>(i));
    if (entry.isBranch()) {
      if (paletteQueryMatches(entry.label, query)) rows.push_back({entry, joined(ancestors, kBreadcrumbSeparator), path});
      ancestors.push_back(entry.label);
      walk(entry.children, path, ancestors, query, rows);
      ancestors.pop_back();
    } else {
      std::vector<std::string> tested = ancestors;
      tested.push_back(entry.label);
      if (paletteQueryMatches(joined(tested, " "), query)) {
        rows.push_back({entry, joined(ancestors, kBreadcrumbSeparator), path});
      }
    }
  }
}

}  // namespace

// Decomposing splits "È" into "E" and a separate grave accent, which the loop can then drop. If
// ICU reports a failure, the text comes back unfolded.
std::string foldPaletteQuery(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::string(text);
  const icu::UnicodeString decomposed = nfd->normalize(icu::UnicodeString::fromUTF8(text), status);
  if (U_FAILURE(status)) return std::string(text);
  // A mark goes only when it sits on a Latin letter, so that marks that make
  // letters of other scripts stay.
  icu::UnicodeString kept;
  bool onLatinLetter = false;
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 c = decomposed.char32At(i);
    i += U16_LENGTH(c);
    // A mark leaves `onLatinLetter` as it is, so every mark stacked on one letter is treated
    // alike: both marks of "ệ" go.
    if (u_charType(c) == U_NON_SPACING_MARK) {
      if (!onLatinLetter) kept.append(c);
      continue;
    }
    onLatinLetter = u_isalpha(c) && isLatin(c);
    kept.append(c);
  }
  // The marks that were kept are composed again, so that text typed in either form compares equal.
  icu::UnicodeString composed = nfc->normalize(kept, status);
  if (U_FAILURE(status)) return std::string(text);
  // The root locale keeps lower-casing independent of the user's language; Turkish rules would
  // turn "I" into a dotless letter.
  composed.toLower(icu::Locale::getRoot());
  std::string out;
  composed.toUTF8String(out);
  return out;
}

bool paletteQueryMatches(std::string_view haystack, std::string_view query) {
  const std::string q = foldPaletteQuery(trimmedUtf8(query));
  if (q.empty()) return true;
  const std::string h = foldPaletteQuery(haystack);
  if (h.find(q) != std::string::npos) return true;
  // Pieces are looked up independently, so "reader open" finds "Open reader".
  const std::vector<std::string> pieces = splitAtSpaces(q);
  return std::all_of(pieces.begin(), pieces.end(),
                     [&h](const std::string& piece) { return h.find(piece) != std::string::npos; });
}

std::vector<PaletteRow> visiblePaletteRows(const std::vector<int>& path, std::string_view query,
                                           const std::vector<PaletteEntry>& entries) {
  std::vector<PaletteRow> rows;
  const std::string trimmedQuery = trimmedUtf8(query);
  if (trimmedQuery.empty()) {
    const std::vector<PaletteEntry>* level = levelAt(entries, path);
    if (!level) return rows;
    for (std::size_t i = 0; i < level->size(); ++i) {
      std::vector<int> entryPath = path;
      entryPath.push_back(static_cast<int>(i));
      rows.push_back({(*level)[i], {}, std::move(entryPath)});
    }
    return rows;
  }
  std::vector<std::string> ancestors;
  // A search starts at the top level whatever group is being browsed, so `path` plays no part
  // here.
  walk(entries, {}, ancestors, trimmedQuery, rows);
  return rows;
}

std::string paletteDrillTitle(const std::vector<PaletteEntry>& entries, const std::vector<int>& path) {
  if (path.empty()) return {};
  // The parent's level is resolved first, then the last index picks the label in it: for {2, 0}
  // that is the first child of the third top-level entry.
  std::vector<int> parent(path.begin(), path.end() - 1);
  const std::vector<PaletteEntry>* level = levelAt(entries, parent);
  const int last = path.back();
  if (!level || last < 0 || last >= static_cast<int>(level->size())) return {};
  return (*level)[static_cast<std::size_t>(last)].label;
}

int CommandPaletteModel::selectedIndex(int rowCount) const {
  // Must come before the clamp, whose upper bound would be -1 for no rows; std::clamp is undefined
  // when the bounds cross.
  if (rowCount <= 0) return 0;
  return std::clamp(selected_, 0, rowCount - 1);
}

void CommandPaletteModel::move(int step, int rowCount) {
  if (rowCount == 0) return;
  // The highlight stops at the first and last row and does not wrap round.
  selected_ = std::clamp(selected_ + step, 0, rowCount - 1);
}

PaletteOutcome CommandPaletteModel::activate(const std::vector<PaletteRow>& rows) {
  if (rows.empty()) return {};
  const PaletteRow& row = rows[static_cast<std::size_t>(selectedIndex(static_cast<int>(rows.size())))];
  if (row.entry.isBranch()) {
    // The row's path replaces the browsed one outright, which also works for a group that a search
    // found several levels down.
    path_ = row.path;
    selected_ = 0;
    return {PaletteEffect::openedGroup, {}};
  }
  if (row.entry.opensShortcuts) return {PaletteEffect::showShortcuts, {}};
  return {PaletteEffect::runCommand, row.entry.onActivate};
}

PaletteOutcome CommandPaletteModel::back() {
  if (path_.empty()) return {};
  // Read before the pop, so that the highlight lands on the group just left: from {1, 3} the path
  // becomes {1} and row 3 is highlighted.
  selected_ = path_.back();
  path_.pop_back();
  return {PaletteEffect::reveal, {}};
}

PaletteKeyResult CommandPaletteModel::key(const KeyDownEvent& event, bool repeat, std::string_view rawQuery,
                                          const std::vector<PaletteRow>& rows) {
  using K = LogicalKey;
  const int count = static_cast<int>(rows.size());
  const bool fieldEmpty = rawQuery.empty();
  switch (event.key) {
    case K::arrowDown:
    case K::arrowUp:
      move(event.key == K::arrowDown ? 1 : -1, count);
      return {true, {count > 0 ? PaletteEffect::reveal : PaletteEffect::none, {}}};
    case K::arrowRight:
      // The count is tested before the row is indexed. On a command, or with text in the field,
      // Right is left to the field.
      if (!fieldEmpty || count == 0 || !rows[static_cast<std::size_t>(selectedIndex(count))].entry.isBranch()) {
        return {};
      }
      return {true, activate(rows)};
    case K::arrowLeft:
    case K::backspace:
      if (!fieldEmpty || path_.empty()) return {};
      return {true, back()};
    case K::enter:
      // A held Enter is consumed but does nothing, so one long press cannot open a group and then
      // activate a row inside it.
      return {true, repeat ? PaletteOutcome{} : activate(rows)};
    case K::escape:
      return {true, {repeat ? PaletteEffect::none : PaletteEffect::close, {}}};
    default:
      return {};
  }
}

}  // namespace lumenar
