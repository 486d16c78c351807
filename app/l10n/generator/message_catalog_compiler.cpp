#include "l10n/generator/message_catalog_compiler.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace lumenar {

namespace {

const InterfaceLanguage& languageOf(MessageTableId table) { return kInterfaceLanguages[table]; }

bool hasZeroForm(MessageTableId table) { return languageOf(table).zeroForm; }

// The table whose texts a language shows where its own give none; none for a
// complete language.
std::optional<MessageTableId> baseOf(MessageTableId table) {
  const std::string_view base = languageOf(table).base;
  if (base.empty()) return std::nullopt;
  return interfaceLanguageIndex(base);
}

// "en.tsv, fr.tsv, ... and invariant.tsv": what an area may hold.
std::string tableFileList() {
  std::string list;
  for (MessageTableId t = 0; t < kInterfaceLanguageCount; ++t) list += messageTableFileName(t) + ", ";
  list.resize(list.size() - 2);
  return list + " and " + messageTableFileName(kInvariantTable);
}

// "appMessagesPtBr": the function that returns a language's compiled table.
std::string tableFunctionName(MessageTableId table) {
  std::string symbol(languageOf(table).symbol);
  symbol[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol[0])));
  return "appMessages" + symbol;
}

// Forms that a complete table of the language must give for a plural message.
std::vector<PluralForm> requiredForms(MessageTableId table) {
  if (hasZeroForm(table)) return {PluralForm::zero, PluralForm::one, PluralForm::other};
  return {PluralForm::one, PluralForm::other};
}

std::string_view formName(PluralForm form) {
  switch (form) {
    case PluralForm::zero: return "zero";
    case PluralForm::one: return "one";
    case PluralForm::other: return "other";
  }
  return "other";
}

std::string_view formIdSuffix(PluralForm form) {
  switch (form) {
    case PluralForm::zero: return "Zero";
    case PluralForm::one: return "One";
    case PluralForm::other: return "Other";
  }
  return "Other";
}

// Names that would clash with C++ or with the accessors' own helper; neither a
// key nor a placeholder may take them.
const std::set<std::string, std::less<>>& cppReservedNames() {
  static const std::set<std::string, std::less<>> names{
      "self", "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch",
      "char", "class", "compl", "concept", "const", "consteval", "constexpr", "constinit",
      "continue", "decltype", "default", "delete", "do", "double", "else", "enum", "explicit",
      "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int",
      "long", "mutable", "namespace", "new", "noexcept", "not", "nullptr", "operator", "or",
      "private", "protected", "public", "register", "requires", "return", "short", "signed",
      "sizeof", "static", "struct", "switch", "template", "this", "throw", "true", "try",
      "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void",
      "volatile", "while", "xor"};
  return names;
}

// Members of AppLocalizations that an accessor may not hide.
bool isReservedKey(std::string_view key) {
  static const std::set<std::string, std::less<>> members{
      "text", "format", "plural", "locale", "localeName", "languageCode", "isSupported", "of"};
  return members.count(key) || cppReservedNames().count(key);
}

bool isAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
bool isAsciiAlnum(char c) {
  return isAsciiLower(c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// lowerCamelCase identifier: [a-z][A-Za-z0-9]*
bool isIdentifier(std::string_view s) {
  if (s.empty() || !isAsciiLower(s.front())) return false;
  return std::all_of(s.begin(), s.end(), isAsciiAlnum);
}

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not valid.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t n;
  char32_t cp;
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    return 0;
  }
  return n;
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string fullKey(const std::string& key, std::optional<PluralForm> form) {
  if (!form) return key;
  return key + "." + std::string(formName(*form));
}

std::string placeholderList(const std::set<std::string>& names) {
  if (names.empty()) return "no placeholder";
  std::string out;
  for (const auto& n : names) {
    if (!out.empty()) out += ", ";
    out += "{" + n + "}";
  }
  return out;
}

std::set<std::string> placeholdersOf(const std::vector<MessageSegment>& segments) {
  std::set<std::string> names;
  for (const auto& s : segments) {
    if (s.placeholder) names.insert(s.text);
  }
  return names;
}

// Decodes the text column of a line. Returns nothing when the text is unusable.
std::optional<std::vector<MessageSegment>> decodeText(std::string_view raw, std::string& error) {
  if (raw.empty()) {
    error = "empty text; every message needs a text";
    return std::nullopt;
  }
  if (raw.front() == ' ' || raw.back() == ' ') {
    error = "raw space at the start or end of the text; write it as \\s";
    return std::nullopt;
  }
  std::vector<MessageSegment> segments;
  std::string literal;
  auto flush = [&] {
    if (!literal.empty()) segments.push_back({false, literal});
    literal.clear();
  };
  for (std::size_t i = 0; i < raw.size();) {
    const char c = raw[i];
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      error = "control character in the text; write a tab as \\t and a line feed as \\n";
      return std::nullopt;
    }
    if (c == '\\') {
      if (i + 1 >= raw.size()) {
        error = "backslash at the end of the text; write a backslash as \\\\";
        return std::nullopt;
      }
      switch (raw[i + 1]) {
        case 't': literal += '\t'; break;
        case 'n': literal += '\n'; break;
        case 's': literal += ' '; break;
        case '\\': literal += '\\'; break;
        case '{': literal += '{'; break;
        case '}': literal += '}'; break;
        default:
          error = "unknown escape \\" + std::string(1, raw[i + 1]) +
                  "; the escapes are \\t \\n \\s \\\\ \\{ \\}";
          return std::nullopt;
      }
      i += 2;
      continue;
    }
    if (c == '{') {
      const auto close = raw.find('}', i + 1);
      const auto name = close == std::string_view::npos ? std::string_view{}
                                                        : raw.substr(i + 1, close - i - 1);
      if (!isIdentifier(name)) {
        error = "a brace must enclose a placeholder name such as {count}; "
                "write a literal brace as \\{";
        return std::nullopt;
      }
      if (cppReservedNames().count(name)) {
        error = "the placeholder {" + std::string(name) + "} has a reserved name";
        return std::nullopt;
      }
      flush();
      segments.push_back({true, std::string(name)});
      i = close + 1;
      continue;
    }
    if (c == '}') {
      error = "closing brace without a placeholder; write a literal brace as \\}";
      return std::nullopt;
    }
    const auto n = utf8SequenceLength(raw, i);
    if (n == 0) {
      error = "the text is not valid UTF-8";
      return std::nullopt;
    }
    literal.append(raw.substr(i, n));
    i += n;
  }
  flush();
  return segments;
}

// The stored form of a text: the text itself for a message without placeholders,
// else a pattern with {name} placeholders and literal braces doubled.
std::string storedText(const std::vector<MessageSegment>& segments, bool pattern) {
  std::string out;
  for (const auto& s : segments) {
    if (s.placeholder) {
      out += "{" + s.text + "}";
    } else if (!pattern) {
      out += s.text;
    } else {
      for (char c : s.text) {
        out += c;
        if (c == '{' || c == '}') out += c;
      }
    }
  }
  return out;
}

// A message as the English table declares it.
struct Declared {
  std::string key;
  bool plural = false;
  int line = 0;
  std::set<std::string> placeholders;                // union over the forms
  std::map<PluralForm, const MessageEntry*> forms;   // plural: English forms
  const MessageEntry* entry = nullptr;               // plain: English entry
};

// One language table, indexed: key -> form (or none) -> entry.
using IndexedTable = std::map<std::string, std::map<std::optional<PluralForm>, const MessageEntry*>>;

class CatalogCompiler {
 public:
  explicit CatalogCompiler(const std::array<MessageTableSource, kMessageTableCount>& sources)
      : sources_(sources) {}

  CatalogCompileResult run() {
    for (std::size_t t = 0; t < kMessageTableCount; ++t) {
      entries_[t] = parseMessageTable(sources_[t], errors_);
    }
    declareEnglish();
    declareInvariant();
    checkIdClashes();
    for (MessageTableId table = kEnglishTable + 1; table < kInterfaceLanguageCount; ++table) {
      checkTranslation(table);
    }
    CatalogCompileResult result;
    if (errors_.empty()) buildCatalog(result.catalog);
    result.errors = std::move(errors_);
    return result;
  }

 private:
  const std::string& name(MessageTableId t) const { return sources_[t].displayName; }
  // Another table as a message names it: its file name alone.
  static std::string fileOf(MessageTableId t) { return messageTableFileName(t); }
  const std::vector<MessageEntry>& entries(MessageTableId t) const {
    return entries_[t];
  }
  void errorAt(MessageTableId t, int line, const std::string& message) {
    errors_.push_back(name(t) + ":" + std::to_string(line) + ": " + message);
  }
  void errorIn(MessageTableId t, const std::string& message) {
    errors_.push_back(name(t) + ": " + message);
  }

  const Declared* findDeclared(const std::string& key) const {
    const auto it = declaredIndex_.find(key);
    return it == declaredIndex_.end() ? nullptr : &declared_[it->second];
  }

  void declareEnglish() {
    const auto en = kEnglishTable;
    for (const auto& e : entries(en)) {
      auto it = declaredIndex_.find(e.key);
      if (it == declaredIndex_.end()) {
        Declared d;
        d.key = e.key;
        d.plural = e.form.has_value();
        d.line = e.line;
        declaredIndex_[e.key] = declared_.size();
        declared_.push_back(d);
        it = declaredIndex_.find(e.key);
      }
      Declared& d = declared_[it->second];
      if (d.plural != e.form.has_value()) {
        errorAt(en, e.line, inQuotes(e.key) + " is both a plain and a plural message");
        continue;
      }
      if (!d.plural) {
        d.entry = &e;
      } else if (!hasZeroForm(en) && *e.form == PluralForm::zero) {
        errorAt(en, e.line, inQuotes(fullKey(e.key, e.form)) + ": English has no zero form");
        continue;
      } else {
        d.forms[*e.form] = &e;
      }
      const auto names = placeholdersOf(e.segments);
      d.placeholders.insert(names.begin(), names.end());
    }
    for (const auto& d : declared_) {
      if (!d.plural) continue;
      for (auto form : requiredForms(en)) {
        if (!d.forms.count(form)) {
          errorIn(en, "missing key " + inQuotes(fullKey(d.key, form)) + " of the plural message " +
                          inQuotes(d.key));
        }
      }
      if (!d.placeholders.count("count")) {
        errorAt(en, d.line, "the plural message " + inQuotes(d.key) + " needs a {count} placeholder");
      }
    }
  }

  // A plural message's ids are its key with Zero, One and Other appended; no
  // other key may take one of them.
  void checkIdClashes() {
    std::set<std::string> plain;
    for (const auto& d : declared_) {
      if (!d.plural) plain.insert(d.key);
    }
    for (const auto* e : invariant_) plain.insert(e->key);
    for (const auto& d : declared_) {
      if (!d.plural) continue;
      for (auto form : {PluralForm::zero, PluralForm::one, PluralForm::other}) {
        const auto id = d.key + std::string(formIdSuffix(form));
        if (plain.count(id)) {
          errorAt(kEnglishTable, d.line, "the key " + inQuotes(id) +
                                                  " clashes with a form of the plural message " +
                                                  inQuotes(d.key));
        }
      }
    }
  }

  void declareInvariant() {
    const auto inv = kInvariantTable;
    for (const auto& e : entries(inv)) {
      if (e.form) {
        errorAt(inv, e.line, inQuotes(fullKey(e.key, e.form)) +
                                 ": plural messages belong in the language tables");
        continue;
      }
      if (findDeclared(e.key)) {
        errorAt(inv, e.line, inQuotes(e.key) + " is also in " + fileOf(kEnglishTable));
        continue;
      }
      invariant_.push_back(&e);
    }
  }

  bool isInvariant(const std::string& key) const {
    return std::any_of(invariant_.begin(), invariant_.end(),
                       [&](const MessageEntry* e) { return e->key == key; });
  }

  void checkTranslation(MessageTableId table) {
    const auto en = fileOf(kEnglishTable);
    IndexedTable& index = indexed_[table];
    for (const auto& e : entries(table)) {
      const auto key = fullKey(e.key, e.form);
      if (isInvariant(e.key)) {
        errorAt(table, e.line, inQuotes(e.key) + " is the same in every language (" +
                                   fileOf(kInvariantTable) + "); it may not be translated");
        continue;
      }
      const Declared* d = findDeclared(e.key);
      if (!d) {
        errorAt(table, e.line, "key " + inQuotes(key) + " is not in " + en);
        continue;
      }
      if (d->plural && !e.form) {
        errorAt(table, e.line, inQuotes(e.key) + " is a plural message in " + en +
                                   "; give its forms as " + e.key + ".one, " + e.key + ".other");
        continue;
      }
      if (!d->plural && e.form) {
        errorAt(table, e.line, "key " + inQuotes(key) + " is not in " + en + ", where " +
                                   inQuotes(e.key) + " has no plural forms");
        continue;
      }
      if (e.form == PluralForm::zero && !hasZeroForm(table)) {
        errorAt(table, e.line, inQuotes(key) + ": this language has no zero form");
        continue;
      }
      // The key is known, so it counts as given even when its placeholders are
      // wrong: one mistake gives one message.
      index[e.key][e.form] = &e;
      const auto names = placeholdersOf(e.segments);
      if (!d->plural && names != d->placeholders) {
        errorAt(table, e.line, "placeholders of " + inQuotes(key) + " differ from " + en + ": " +
                                   placeholderList(names) + " here, " +
                                   placeholderList(d->placeholders) + " in " + en);
      }
      if (d->plural) {
        for (const auto& n : names) {
          if (!d->placeholders.count(n)) {
            errorAt(table, e.line, "placeholder {" + n + "} of " + inQuotes(key) + " is not in " + en);
          }
        }
      }
    }
    if (baseOf(table)) return;  // overrides only
    for (const auto& d : declared_) {
      const auto it = index.find(d.key);
      if (!d.plural) {
        if (it == index.end()) errorIn(table, "missing key " + inQuotes(d.key) + " of " + en);
        continue;
      }
      for (auto form : requiredForms(table)) {
        if (it == index.end() || !it->second.count(form)) {
          errorIn(table, "missing key " + inQuotes(fullKey(d.key, form)) + " of the plural message " +
                             inQuotes(d.key));
        }
      }
    }
  }

  // The entries that a language shows for a plural message, after a language
  // with a base falls back to it.
  std::map<PluralForm, const MessageEntry*> formsFor(MessageTableId table, const Declared& d) const {
    std::map<PluralForm, const MessageEntry*> forms;
    auto take = [&](MessageTableId t) {
      if (t == kEnglishTable) {
        for (const auto& [f, e] : d.forms) forms[f] = e;
        return;
      }
      const auto& index = indexed_[t];
      const auto it = index.find(d.key);
      if (it == index.end()) return;
      for (const auto& [f, e] : it->second) forms[*f] = e;
    };
    if (const auto base = baseOf(table)) forms = formsFor(*base, d);
    take(table);
    return forms;
  }

  const MessageEntry* plainFor(MessageTableId table, const Declared& d) const {
    if (table == kEnglishTable) return d.entry;
    const auto find = [&](MessageTableId t) -> const MessageEntry* {
      const auto& index = indexed_[t];
      const auto it = index.find(d.key);
      return it == index.end() ? nullptr : it->second.at(std::nullopt);
    };
    if (const auto* e = find(table)) return e;
    if (const auto base = baseOf(table)) return plainFor(*base, d);
    return nullptr;
  }

  void buildCatalog(CompiledCatalog& catalog) {
    for (const auto& d : declared_) {
      CompiledMessage m;
      m.key = d.key;
      if (!d.plural) {
        m.kind = d.placeholders.empty() ? CompiledMessageKind::plain : CompiledMessageKind::formatted;
        m.parameters.assign(d.placeholders.begin(), d.placeholders.end());
        for (MessageTableId l = 0; l < kInterfaceLanguageCount; ++l) {
          const auto* e = plainFor(l, d);
          m.texts[l].push_back(storedText(e->segments, m.kind == CompiledMessageKind::formatted));
        }
      } else {
        m.kind = CompiledMessageKind::plural;
        m.parameters.push_back("count");
        for (const auto& p : d.placeholders) {
          if (p != "count") m.parameters.push_back(p);
        }
        bool sound = true;
        for (MessageTableId table = 0; table < kInterfaceLanguageCount; ++table) {
          const auto forms = formsFor(table, d);
          std::set<std::string> used;
          for (const auto& [f, e] : forms) {
            const auto names = placeholdersOf(e->segments);
            used.insert(names.begin(), names.end());
          }
          if (used != d.placeholders) {
            // A language that overrides none of the forms repeats its base, which
            // is reported already.
            const auto& own = indexed_[table];
            const auto ownForms = own.find(d.key);
            if (table != kEnglishTable && ownForms == own.end()) continue;
            const int line = table == kEnglishTable ? d.line
                                                         : ownForms->second.begin()->second->line;
            errorAt(table, line, "the forms of " + inQuotes(d.key) + " use " +
                                     placeholderList(used) + "; " + fileOf(kEnglishTable) +
                                     " uses " + placeholderList(d.placeholders));
            sound = false;
            continue;
          }
          const auto& otherForm = forms.at(PluralForm::other)->segments;
          const auto zero = forms.count(PluralForm::zero) ? forms.at(PluralForm::zero) : nullptr;
          m.texts[table].push_back(storedText(zero ? zero->segments : otherForm, true));
          m.texts[table].push_back(storedText(forms.at(PluralForm::one)->segments, true));
          m.texts[table].push_back(storedText(otherForm, true));
        }
        if (!sound) continue;
      }
      catalog.messages.push_back(std::move(m));
    }
    for (const auto* e : invariant_) {
      CompiledMessage m;
      m.key = e->key;
      const auto names = placeholdersOf(e->segments);
      m.kind = names.empty() ? CompiledMessageKind::plain : CompiledMessageKind::formatted;
      m.parameters.assign(names.begin(), names.end());
      const auto text = storedText(e->segments, m.kind == CompiledMessageKind::formatted);
      for (auto& t : m.texts) t.push_back(text);
      catalog.messages.push_back(std::move(m));
    }
    if (!errors_.empty()) catalog = {};
  }

  const std::array<MessageTableSource, kMessageTableCount>& sources_;
  std::array<std::vector<MessageEntry>, kMessageTableCount> entries_;
  std::vector<Declared> declared_;
  std::map<std::string, std::size_t> declaredIndex_;
  std::vector<const MessageEntry*> invariant_;
  std::array<IndexedTable, kMessageTableCount> indexed_;
  std::vector<std::string> errors_;
};

// --- rendering -------------------------------------------------------------

std::string cppStringLiteral(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

std::vector<std::string> messageIds(const CompiledMessage& m) {
  if (m.kind != CompiledMessageKind::plural) return {m.key};
  return {m.key + "Zero", m.key + "One", m.key + "Other"};
}

std::vector<std::string> messageKeys(const CompiledMessage& m) {
  if (m.kind != CompiledMessageKind::plural) return {m.key};
  return {m.key + ".zero", m.key + ".one", m.key + ".other"};
}

constexpr std::string_view kBanner =
    "// Generated by l10n_generator from app/l10n/messages/<area>/*.tsv at build time.\n"
    "// Do not edit: change the tables instead.\n";

std::string renderHeader(const CompiledCatalog& catalog) {
  std::ostringstream h;
  std::size_t count = 0;
  for (const auto& m : catalog.messages) count += messageIds(m).size();
  h << kBanner
    << "#pragma once\n\n"
       "#include <array>\n#include <cstddef>\n#include <cstdint>\n#include <string>\n"
       "#include <string_view>\n\n"
       "namespace lumenar {\n\n"
       "// Every message, in table order. A plural message has three ids (its key with\n"
       "// Zero, One and Other appended); languages without a zero form hold their other\n"
       "// form under Zero.\n"
       "enum class MessageId : std::uint16_t {\n";
  for (const auto& m : catalog.messages) {
    for (const auto& id : messageIds(m)) h << "  " << id << ",\n";
  }
  h << "};\n\n"
    << "inline constexpr std::size_t kMessageCount = " << count << ";\n\n"
    << "// The key of each message as the tables write it, by MessageId.\n"
       "inline constexpr std::array<std::string_view, kMessageCount> kMessageKeys{\n";
  for (const auto& m : catalog.messages) {
    for (const auto& k : messageKeys(m)) h << "    " << cppStringLiteral(k) << ",\n";
  }
  h << "};\n\n"
       "using AppMessageTable = std::array<std::string, kMessageCount>;\n\n"
       "// The message sets, in the order of kInterfaceLanguages.\n"
       "enum class AppLocale {";
  for (MessageTableId t = 0; t < kInterfaceLanguageCount; ++t) h << (t ? ", " : " ") << languageOf(t).symbol;
  h << " };\n\n"
       "// The compiled tables; a language with a base is complete, with its base's texts\n"
       "// where it overrides none.\n";
  for (MessageTableId t = 0; t < kInterfaceLanguageCount; ++t) {
    h << "const AppMessageTable& " << tableFunctionName(t) << "();\n";
  }
  h << "\ninline const AppMessageTable& appMessages(AppLocale locale) {\n"
       "  switch (locale) {\n";
  for (MessageTableId t = 0; t < kInterfaceLanguageCount; ++t) {
    h << "    case AppLocale::" << languageOf(t).symbol << ": return " << tableFunctionName(t) << "();\n";
  }
  h << "  }\n"
       "  return " << tableFunctionName(kEnglishTable) << "();\n"
       "}\n\n"
       "// One accessor per message; AppLocalizations derives from this.\n"
       "template <class Self>\n"
       "class AppLocalizationsAccessors {\n"
       " public:\n";
  bool first = true;
  for (const auto& m : catalog.messages) {
    if (!first) h << "\n";
    first = false;
    const auto& en = m.texts[0];
    if (m.kind == CompiledMessageKind::plural) {
      h << "  // one: " << cppStringLiteral(en[1]) << "\n"
        << "  // other: " << cppStringLiteral(en[2]) << "\n";
    } else {
      h << "  // " << cppStringLiteral(en[0]) << "\n";
    }
    if (m.kind == CompiledMessageKind::plain) {
      h << "  const std::string& " << m.key << "() const { return self().text(MessageId::" << m.key
        << "); }\n";
      continue;
    }
    h << "  std::string " << m.key << "(";
    std::string args;
    for (std::size_t i = 0; i < m.parameters.size(); ++i) {
      const auto& p = m.parameters[i];
      const bool isCount = m.kind == CompiledMessageKind::plural && i == 0;
      if (i) h << ", ";
      h << (isCount ? "std::int64_t " : "std::string_view ") << p;
      if (isCount) continue;
      if (!args.empty()) args += ", ";
      args += "{\"" + p + "\", " + p + "}";
    }
    h << ") const {\n";
    if (m.kind == CompiledMessageKind::formatted) {
      h << "    return self().format(MessageId::" << m.key << ", {" << args << "});\n";
    } else {
      h << "    return self().plural(MessageId::" << m.key << "Zero, MessageId::" << m.key
        << "One,\n                         MessageId::" << m.key << "Other, count, {" << args
        << "});\n";
    }
    h << "  }\n";
  }
  h << "\n protected:\n"
       "  AppLocalizationsAccessors() = default;\n\n"
       " private:\n"
       "  const Self& self() const { return static_cast<const Self&>(*this); }\n"
       "};\n\n"
       "}  // namespace lumenar\n";
  return h.str();
}

void renderTable(std::ostringstream& s, const CompiledCatalog& catalog, std::size_t language,
                 std::string_view function) {
  s << "const AppMessageTable& " << function << "() {\n"
    << "  static const AppMessageTable table{\n";
  for (const auto& m : catalog.messages) {
    const auto keys = messageKeys(m);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      s << "      // " << keys[i] << "\n"
        << "      " << cppStringLiteral(m.texts[language][i]) << ",\n";
    }
  }
  s << "  };\n  return table;\n}\n";
}

// One source per language code: the tables of that language and of its
// countries' variants.
std::string renderSource(const CompiledCatalog& catalog, std::string_view language) {
  std::ostringstream s;
  s << kBanner << "#include \"l10n/generated/app_localizations_messages.h\"\n\n"
    << "namespace lumenar {\n\n";
  bool first = true;
  for (MessageTableId t = 0; t < kInterfaceLanguageCount; ++t) {
    if (languageOf(t).language != language) continue;
    if (!first) s << "\n";
    first = false;
    renderTable(s, catalog, t, tableFunctionName(t));
  }
  s << "\n}  // namespace lumenar\n";
  return s.str();
}

}  // namespace

std::string messageTableFileName(MessageTableId table) {
  if (table == kInvariantTable) return "invariant.tsv";
  return std::string(languageOf(table).name) + ".tsv";
}

std::vector<MessageEntry> parseMessageTable(const MessageTableSource& source,
                                            std::vector<std::string>& errors) {
  std::vector<MessageEntry> entries;
  std::map<std::string, int> seen;
  std::string_view content = source.content;
  int lineNumber = 0;
  auto fail = [&](const std::string& message) {
    errors.push_back(source.displayName + ":" + std::to_string(lineNumber) + ": " + message);
  };
  while (!content.empty()) {
    ++lineNumber;
    const auto end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content = end == std::string_view::npos ? std::string_view{} : content.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(' ') == std::string_view::npos || line.front() == '#') continue;
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos) {
      fail("expected a key, a tab and a text");
      continue;
    }
    const auto keyText = line.substr(0, tab);
    const auto text = line.substr(tab + 1);
    if (text.find('\t') != std::string_view::npos) {
      fail("a second tab on the line; write a tab inside a text as \\t");
      continue;
    }
    MessageEntry entry;
    entry.line = lineNumber;
    const auto dot = keyText.find('.');
    const auto base = keyText.substr(0, dot);
    if (dot != std::string_view::npos) {
      const auto form = keyText.substr(dot + 1);
      if (form == "zero") {
        entry.form = PluralForm::zero;
      } else if (form == "one") {
        entry.form = PluralForm::one;
      } else if (form == "other") {
        entry.form = PluralForm::other;
      } else {
        fail("key " + inQuotes(keyText) + ": a plural form is .zero, .one or .other");
        continue;
      }
    }
    if (!isIdentifier(base)) {
      fail("key " + inQuotes(keyText) + " is not a lowerCamelCase name of letters and digits");
      continue;
    }
    if (isReservedKey(base)) {
      fail("key " + inQuotes(keyText) + " is a reserved name");
      continue;
    }
    entry.key = std::string(base);
    std::string error;
    auto segments = decodeText(text, error);
    if (!segments) {
      fail(inQuotes(keyText) + ": " + error);
      continue;
    }
    entry.segments = std::move(*segments);
    const auto [it, inserted] = seen.emplace(std::string(keyText), lineNumber);
    if (!inserted) {
      fail("duplicate key " + inQuotes(keyText) + " (first on line " + std::to_string(it->second) +
           ")");
      continue;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

CatalogCompileResult compileMessageCatalog(
    const std::array<MessageTableSource, kMessageTableCount>& sources) {
  return CatalogCompiler(sources).run();
}

CatalogCompileResult compileMessageAreas(const std::vector<MessageArea>& areas) {
  CatalogCompileResult result;
  // Accessor names and ids of the messages compiled so far, with their area.
  std::map<std::string, std::string> owners;
  for (const auto& area : areas) {
    auto part = compileMessageCatalog(area.sources);
    result.errors.insert(result.errors.end(), part.errors.begin(), part.errors.end());
    for (auto& m : part.catalog.messages) {
      std::set<std::string> names{m.key};
      for (const auto& id : messageIds(m)) names.insert(id);
      bool clash = false;
      for (const auto& n : names) {
        const auto [it, inserted] = owners.emplace(n, area.name);
        if (!inserted && it->second != area.name) {
          result.errors.push_back(area.name + ": the name " + inQuotes(n) + " of " + inQuotes(m.key) +
                                  " is also used in " + it->second);
          clash = true;
        }
      }
      if (!clash) result.catalog.messages.push_back(std::move(m));
    }
  }
  if (!result.errors.empty()) result.catalog = {};
  return result;
}

CatalogCompileResult compileMessageFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> errors;
  std::vector<fs::path> areaFolders;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return {{}, {folder + ": cannot read the folder"}};
  for (const auto& entry : it) {
    if (entry.is_directory()) {
      areaFolders.push_back(entry.path());
    } else if (entry.path().extension() == ".tsv") {
      errors.push_back(entry.path().string() +
                       ": a table belongs in an area folder, such as " + folder + "/app_shell/");
    }
  }
  std::sort(areaFolders.begin(), areaFolders.end());
  std::vector<MessageArea> areas;
  for (const auto& dir : areaFolders) {
    MessageArea area;
    area.name = dir.string();
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      const auto file = entry.path().filename().string();
      bool known = false;
      for (std::size_t t = 0; t < kMessageTableCount; ++t) {
        known = known || file == messageTableFileName(t);
      }
      if (!known) {
        errors.push_back(entry.path().string() +
                         ": not a table; an area holds " + tableFileList());
      }
    }
    if (ec) errors.push_back(area.name + ": cannot read the folder");
    for (std::size_t t = 0; t < kMessageTableCount; ++t) {
      // A table that an area does not need (often pt_BR.tsv and invariant.tsv)
      // may be left out; a missing fr.tsv then reports each key it lacks.
      const auto path =
          (dir / messageTableFileName(t)).string();
      std::string content;
      if (fs::exists(path, ec)) {
        std::ifstream in(path, std::ios::binary);
        if (in.is_open()) content.assign(std::istreambuf_iterator<char>(in), {});
        if (!in.is_open() || in.bad()) errors.push_back(path + ": cannot read the file");
      }
      area.sources[t] = {path, std::move(content)};
    }
    areas.push_back(std::move(area));
  }
  auto result = compileMessageAreas(areas);
  if (!errors.empty()) {
    errors.insert(errors.end(), result.errors.begin(), result.errors.end());
    return {{}, errors};
  }
  return result;
}

std::vector<GeneratedFile> renderMessageCatalog(const CompiledCatalog& catalog) {
  std::vector<GeneratedFile> files{{"l10n/generated/app_localizations_messages.h", renderHeader(catalog)}};
  for (MessageTableId t = 0; t < kInterfaceLanguageCount; ++t) {
    const std::string_view language = languageOf(t).language;
    const std::string path = "l10n/generated/app_localizations_" + std::string(language) + ".cpp";
    const bool rendered = std::any_of(files.begin(), files.end(),
                                      [&](const GeneratedFile& f) { return f.relativePath == path; });
    if (!rendered) files.push_back({path, renderSource(catalog, language)});
  }
  return files;
}

}  // namespace lumenar
