/*
 * Checks the step that turns tab-separated message tables into a catalog and the catalog into C++
 * source. Most tests start from one small sound set of tables, change a single thing and compare
 * the whole list of errors, so an extra follow-on error fails as surely as a missing one. The
 * others feed single lines to the table parser, or lay out real area folders on disk. Errors are
 * returned as text with the table's name and, where there is a line to point at, its number. The
 * last test renders a sound catalog and searches the generated files for key lines.
 */
#include "l10n/generator/message_catalog_compiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace lumenar {
namespace {

// Holds the contents of the five tables, one string per table. soundTables() fills it by position,
// so the order of the fields matters: swapping two would put a language's texts into another's
// table.
struct Tables {
  std::string en;
  std::string fr;
  std::string pt;
  std::string ptBr;
  std::string invariant;
};

// The file names given here are the ones that head the expected errors. The first four tables also
// match the order of texts in a compiled message: 0 English, 1 French, 2 Portuguese, 3 Brazilian.
CatalogCompileResult compile(const Tables& t) {
  return compileMessageCatalog({{{"en.tsv", t.en},
                                 {"fr.tsv", t.fr},
                                 {"pt.tsv", t.pt},
                                 {"pt_BR.tsv", t.ptBr},
                                 {"invariant.tsv", t.invariant}}});
}

// A small sound set: a plain text, a formatted one, a plural one and an
// invariant one.
Tables soundTables() {
  return {
      "# English\n"
      "hello\tHello\n"
      "opened\t{tab} opened in {edition}\n"
      "found.one\t1 verse in {seconds} sec.\n"
      "found.other\t{count} verses in {seconds} sec.\n",
      "hello\tBonjour\n"
      "opened\t{tab} ouvert dans {edition}\n"
      "found.zero\t0 verset en {seconds} sec.\n"
      "found.one\t1 verset en {seconds} sec.\n"
      "found.other\t{count} versets en {seconds} sec.\n",
      "hello\tOlá\n"
      "opened\t{tab} aberto em {edition}\n"
      "found.one\t1 verso em {seconds} seg.\n"
      "found.other\t{count} versos em {seconds} seg.\n",
      "hello\tOi\n",
      "product\tLumenar\n",
  };
}

TEST(MessageCatalogCompiler, CompilesASoundSetInTableOrder) {
  const auto result = compile(soundTables());
  ASSERT_EQ(result.errors, std::vector<std::string>{});
  const auto& m = result.catalog.messages;
  // Four messages come from five keys, because found.one and found.other are forms of a single
  // message. The invariant one comes last.
  ASSERT_EQ(m.size(), 4u);

  EXPECT_EQ(m[0].key, "hello");
  EXPECT_EQ(m[0].kind, CompiledMessageKind::plain);
  // Plain and formatted messages hold one string per language; a plural one holds three.
  EXPECT_EQ(m[0].texts[0], std::vector<std::string>{"Hello"});
  EXPECT_EQ(m[0].texts[1], std::vector<std::string>{"Bonjour"});
  EXPECT_EQ(m[0].texts[2], std::vector<std::string>{"Olá"});
  EXPECT_EQ(m[0].texts[3], std::vector<std::string>{"Oi"});

  // Parameters in alphabetical order, so rewording a text never reorders them.
  EXPECT_EQ(m[1].kind, CompiledMessageKind::formatted);
  EXPECT_EQ(m[1].parameters, (std::vector<std::string>{"edition", "tab"}));
  // Brazilian falls back to Portuguese.
  EXPECT_EQ(m[1].texts[3], std::vector<std::string>{"{tab} aberto em {edition}"});

  // A plural message: count first; zero, one, other per language, with the
  // other form standing in for the zero form where the language has none.
  EXPECT_EQ(m[2].key, "found");
  EXPECT_EQ(m[2].kind, CompiledMessageKind::plural);
  EXPECT_EQ(m[2].parameters, (std::vector<std::string>{"count", "seconds"}));
  EXPECT_EQ(m[2].texts[0],
            (std::vector<std::string>{"{count} verses in {seconds} sec.",
                                      "1 verse in {seconds} sec.",
                                      "{count} verses in {seconds} sec."}));
  EXPECT_EQ(m[2].texts[1],
            (std::vector<std::string>{"0 verset en {seconds} sec.", "1 verset en {seconds} sec.",
                                      "{count} versets en {seconds} sec."}));
  // The Brazilian table says nothing about "found", so its three forms are the Portuguese ones,
  // including the other form that stands in for zero.
  EXPECT_EQ(m[2].texts[3], m[2].texts[2]);

  EXPECT_EQ(m[3].key, "product");
  // An invariant text is copied into every language slot, so a reader of the catalog needs no
  // special case for it.
  for (const auto& texts : m[3].texts) EXPECT_EQ(texts, std::vector<std::string>{"Lumenar"});
}

// The fallback works form by form. The override replaces the one form alone; zero and other still
// come from Portuguese.
TEST(MessageCatalogCompiler, BrazilianMayOverrideSinglePluralForms) {
  auto t = soundTables();
  t.ptBr += "found.one\tUm verso em {seconds} seg.\n";
  const auto result = compile(t);
  ASSERT_EQ(result.errors, std::vector<std::string>{});
  EXPECT_EQ(result.catalog.messages[2].texts[3],
            (std::vector<std::string>{"{count} versos em {seconds} seg.",
                                      "Um verso em {seconds} seg.",
                                      "{count} versos em {seconds} seg."}));
}

TEST(MessageCatalogCompiler, DecodesEscapes) {
  auto t = soundTables();
  // Backslashes are doubled for C++ here, so the table itself holds a\tb\nc\\d with the escapes
  // written out. The four keys land after "product", at indices 4 to 7.
  t.invariant +=
      "tabbed\ta\\tb\\nc\\\\d\n"
      "spaced\tPath:\\s\n"
      "braces\t\\{literal\\}\n"
      "bracedPattern\t\\{{name}\\}\n";
  const auto result = compile(t);
  ASSERT_EQ(result.errors, std::vector<std::string>{});
  const auto& m = result.catalog.messages;
  EXPECT_EQ(m[4].texts[0][0], "a\tb\nc\\d");
  EXPECT_EQ(m[5].texts[0][0], "Path: ");
  // Without placeholders the text is stored as shown; in a pattern a literal
  // brace is doubled so that formatting keeps it.
  EXPECT_EQ(m[6].texts[0][0], "{literal}");
  // The escaped opening brace becomes two, the placeholder keeps its own one, and the closing side
  // mirrors it, which makes three in a row on each side.
  EXPECT_EQ(m[7].texts[0][0], "{{{name}}}");
}

// One edit breaks one rule per case, and the single error expected shows that the rest of the set
// still passes. An error about a key that is absent carries no line number, as there is no line to
// name.
TEST(MessageCatalogCompiler, RejectsTablesThatDisagreeWithEnglish) {
  struct Case {
    std::string name;
    Tables tables;
    std::vector<std::string> errors;
  };
  std::vector<Case> cases;
  // The edit works on a fresh copy of the sound tables, so no case sees the changes of another.
  auto add = [&](std::string name, auto edit, std::vector<std::string> errors) {
    auto t = soundTables();
    edit(t);
    cases.push_back({std::move(name), t, std::move(errors)});
  };
  // Cuts everything up to the first line feed, which removes the "hello" line.
  add("missing key", [](Tables& t) { t.fr = t.fr.substr(t.fr.find('\n') + 1); },
      {"fr.tsv: missing key \"hello\" of en.tsv"});
  add("unknown key", [](Tables& t) { t.pt += "farewell\tAdeus\n"; },
      {"pt.tsv:5: key \"farewell\" is not in en.tsv"});
  add("unknown Brazilian key", [](Tables& t) { t.ptBr = "helo\tOi\n"; },
      {"pt_BR.tsv:1: key \"helo\" is not in en.tsv"});
  add("other placeholders",
      [](Tables& t) { t.fr.replace(t.fr.find("{edition}"), 9, "{edtion}"); },
      {"fr.tsv:2: placeholders of \"opened\" differ from en.tsv: {edtion}, {tab} here, "
       "{edition}, {tab} in en.tsv"});
  add("placeholder dropped", [](Tables& t) { t.ptBr += "opened\tAberto\n"; },
      {"pt_BR.tsv:2: placeholders of \"opened\" differ from en.tsv: no placeholder here, "
       "{edition}, {tab} in en.tsv"});
  add("missing zero form",
      [](Tables& t) { t.fr.erase(t.fr.find("found.zero"), t.fr.find("found.one") - t.fr.find("found.zero")); },
      {"fr.tsv: missing key \"found.zero\" of the plural message \"found\""});
  add("zero form where the language has none",
      [](Tables& t) { t.pt += "found.zero\tNenhum verso em {seconds} seg.\n"; },
      {"pt.tsv:5: \"found.zero\": this language has no zero form"});
  add("zero form in English", [](Tables& t) { t.en += "found.zero\tNo verse in {seconds} sec.\n"; },
      {"en.tsv:6: \"found.zero\": English has no zero form"});
  add("unknown placeholder in a form",
      [](Tables& t) { t.fr.replace(t.fr.find("0 verset en"), 11, "{zero} verset en"); },
      {"fr.tsv:3: placeholder {zero} of \"found.zero\" is not in en.tsv"});
  add("forms that drop a placeholder",
      [](Tables& t) {
        t.pt.replace(t.pt.find("1 verso em {seconds}"), 20, "1 verso em ?");
        t.pt.replace(t.pt.find("versos em {seconds}"), 19, "versos em ?");
      },
      {"pt.tsv:3: the forms of \"found\" use {count}; en.tsv uses {count}, {seconds}"});
  add("plural given as plain", [](Tables& t) {
        t.fr += "found\t{count} versets\n";
      },
      {"fr.tsv:6: \"found\" is a plural message in en.tsv; give its forms as found.one, "
       "found.other"});
  add("plain given as plural", [](Tables& t) { t.fr += "hello.one\tBonjour\n"; },
      {"fr.tsv:6: key \"hello.one\" is not in en.tsv, where \"hello\" has no plural forms"});
  add("plural without count",
      [](Tables& t) {
        // The message is added to the three full languages, with a zero form for French, so that
        // the lack of {count} is the only thing wrong. Brazilian needs no entry, as it falls back.
        t.en += "saved.one\tSaved\nsaved.other\tSaved all\n";
        t.fr += "saved.zero\tRien\nsaved.one\tEnregistré\nsaved.other\tTous\n";
        t.pt += "saved.one\tSalvo\nsaved.other\tTodos\n";
      },
      {"en.tsv:6: the plural message \"saved\" needs a {count} placeholder"});
  add("translated invariant text", [](Tables& t) { t.fr += "product\tLumenar\n"; },
      {"fr.tsv:6: \"product\" is the same in every language (invariant.tsv); it may not be "
       "translated"});
  add("invariant key also in English", [](Tables& t) { t.invariant += "hello\tHi\n"; },
      {"invariant.tsv:2: \"hello\" is also in en.tsv"});
  add("plain key taking a plural form's id", [](Tables& t) { t.invariant += "foundOne\tx\n"; },
      {"en.tsv:4: the key \"foundOne\" clashes with a form of the plural message \"found\""});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = compile(c.tables);
    EXPECT_EQ(result.errors, c.errors);
    // One error is enough to leave the catalog empty, so a caller cannot go on with half of the
    // messages.
    EXPECT_TRUE(result.catalog.messages.empty());
  }
}

// These errors come from parseMessageTable alone, before any table is compared with another. A
// line is therefore judged by its own form, and by the keys already read from the same table.
TEST(MessageCatalogCompiler, RejectsMalformedLines) {
  struct Case {
    std::string line;
    std::string error;
  };
  // In the "bytes" case, 0xC3 opens a two-byte UTF-8 sequence and "(" cannot continue it. The
  // characters after \xC3 and \x01 must not be hex digits, or C++ would read them as part of the
  // escape.
  const std::vector<Case> cases{
      {"justakey", "en.tsv:2: expected a key, a tab and a text"},
      {"a\tb\tc", "en.tsv:2: a second tab on the line; write a tab inside a text as \\t"},
      {"Hello\tx", "en.tsv:2: key \"Hello\" is not a lowerCamelCase name of letters and digits"},
      {"hello_world\tx",
       "en.tsv:2: key \"hello_world\" is not a lowerCamelCase name of letters and digits"},
      {"found.few\tx", "en.tsv:2: key \"found.few\": a plural form is .zero, .one or .other"},
      {"text\tx", "en.tsv:2: key \"text\" is a reserved name"},
      {"delete\tx", "en.tsv:2: key \"delete\" is a reserved name"},
      {"empty\t", "en.tsv:2: \"empty\": empty text; every message needs a text"},
      {"pad\tPath: ", "en.tsv:2: \"pad\": raw space at the start or end of the text; write it as \\s"},
      {"esc\ta\\qb",
       "en.tsv:2: \"esc\": unknown escape \\q; the escapes are \\t \\n \\s \\\\ \\{ \\}"},
      {"trail\tab\\",
       "en.tsv:2: \"trail\": backslash at the end of the text; write a backslash as \\\\"},
      {"brace\ta {b c}",
       "en.tsv:2: \"brace\": a brace must enclose a placeholder name such as {count}; write a "
       "literal brace as \\{"},
      {"open\ta {b", "en.tsv:2: \"open\": a brace must enclose a placeholder name such as {count}; "
                     "write a literal brace as \\{"},
      {"close\ta } b",
       "en.tsv:2: \"close\": closing brace without a placeholder; write a literal brace as \\}"},
      {"kw\tx {this}", "en.tsv:2: \"kw\": the placeholder {this} has a reserved name"},
      {"bytes\ta\xC3(b", "en.tsv:2: \"bytes\": the text is not valid UTF-8"},
      {"ctl\ta\x01z",
       "en.tsv:2: \"ctl\": control character in the text; write a tab as \\t and a line feed as "
       "\\n"},
      {"hello\tAgain", "en.tsv:2: duplicate key \"hello\" (first on line 1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> errors;
    parseMessageTable({"en.tsv", "hello\tHello\n" + c.line + "\n"}, errors);
    EXPECT_EQ(errors, std::vector<std::string>{c.error});
  }
}

TEST(MessageCatalogCompiler, ReadsCommentsBlankLinesAndCarriageReturns) {
  std::vector<std::string> errors;
  const auto entries =
      parseMessageTable({"en.tsv", "# note\n\n   \r\nhello\tHello\r\n#x\ty\nbye\tBye"}, errors);
  EXPECT_EQ(errors, std::vector<std::string>{});
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "hello");
  EXPECT_EQ(entries[0].line, 4);
  // The text ends at "Hello": the carriage return before the line feed is not part of it.
  EXPECT_EQ(entries[0].segments, (std::vector<MessageSegment>{{false, "Hello"}}));
  EXPECT_EQ(entries[1].key, "bye");
  EXPECT_EQ(entries[1].line, 6);
}

// A messages folder in a fresh temporary directory.
class MessageFolderTest : public ::testing::Test {
 protected:
  TempFolder folder;
};

// app_shell is written last but comes first in the catalog, so the order is that of the folder
// names. One area has no more than an invariant table, the other has neither pt_BR nor invariant,
// and the README beside them is passed over.
TEST_F(MessageFolderTest, JoinsTheAreasInNameOrderAndLetsTablesBeLeftOut) {
  folder.write("tracker/en.tsv", "trackerTitle\tTracker\n");
  folder.write("tracker/fr.tsv", "trackerTitle\tSuivi\n");
  folder.write("tracker/pt.tsv", "trackerTitle\tRastreamento\n");
  folder.write("app_shell/invariant.tsv", "appTitle\tLumenar\n");
  folder.write("README.md", "not a table\n");
  const auto result = compileMessageFolder(folder.path());
  ASSERT_EQ(result.errors, std::vector<std::string>{});
  ASSERT_EQ(result.catalog.messages.size(), 2u);
  EXPECT_EQ(result.catalog.messages[0].key, "appTitle");
  EXPECT_EQ(result.catalog.messages[1].key, "trackerTitle");
  EXPECT_EQ(result.catalog.messages[1].texts[3], std::vector<std::string>{"Rastreamento"});
}

// The generated names must be unique across areas, not just the keys: foundOne in c clashes with
// the form found.one in b. The error is laid to the later area and names the earlier one. Area b
// has its three languages complete, so no missing key adds to the list.
TEST_F(MessageFolderTest, AKeyBelongsToOneArea) {
  folder.write("a/invariant.tsv", "appTitle\tLumenar\n");
  folder.write("b/en.tsv", "appTitle\tApp\nfound.one\t1 verse\nfound.other\t{count} verses\n");
  folder.write("b/fr.tsv",
               "appTitle\tAppli\nfound.zero\t0 verset\nfound.one\t1 verset\nfound.other\t{count} versets\n");
  folder.write("b/pt.tsv", "appTitle\tApp\nfound.one\t1 verso\nfound.other\t{count} versos\n");
  folder.write("c/invariant.tsv", "foundOne\tx\n");
  const auto result = compileMessageFolder(folder.path());
  EXPECT_EQ(result.errors,
            (std::vector<std::string>{
                folder.path("b") + ": the name \"appTitle\" of \"appTitle\" is also used in " +
                    folder.path("a"),
                folder.path("c") + ": the name \"foundOne\" of \"foundOne\" is also used in " +
                    folder.path("b"),
            }));
  EXPECT_TRUE(result.catalog.messages.empty());
}

// A table directly in the messages folder and a misspelt table name, with a hyphen for the
// underscore, are reported instead of being ignored. The misspelling would otherwise go unnoticed,
// since a missing Brazilian table is allowed.
TEST_F(MessageFolderTest, StrayFilesAreErrors) {
  folder.write("en.tsv", "hello\tHello\n");
  folder.write("shell/pt-BR.tsv", "hello\tOi\n");
  folder.write("shell/invariant.tsv", "appTitle\tLumenar\n");
  const auto result = compileMessageFolder(folder.path());
  EXPECT_EQ(result.errors,
            (std::vector<std::string>{
                folder.path("en.tsv") + ": a table belongs in an area folder, such as " + folder.path() +
                    "/app_shell/",
                folder.path("shell/pt-BR.tsv") +
                    ": not a table; an area holds en.tsv, fr.tsv, pt.tsv, pt_BR.tsv and "
                    "invariant.tsv",
            }));
}

// The absent table is treated like an empty one: one error per English key, in English order,
// under the path the file would have. The absent pt_BR table adds nothing, because its texts fall
// back to Portuguese.
TEST_F(MessageFolderTest, LeftOutLanguageReportsEveryKeyItLacks) {
  folder.write("shell/en.tsv", "hello\tHello\nbye\tBye\n");
  folder.write("shell/fr.tsv", "hello\tBonjour\nbye\tAu revoir\n");
  const auto result = compileMessageFolder(folder.path());
  EXPECT_EQ(result.errors, (std::vector<std::string>{
                               folder.path("shell/pt.tsv") + ": missing key \"hello\" of en.tsv",
                               folder.path("shell/pt.tsv") + ": missing key \"bye\" of en.tsv",
                           }));
}

// An unreadable folder comes back as an error in the result, like a faulty table, and not as an
// exception.
TEST(MessageCatalogCompiler, MissingFolderIsAnError) {
  EXPECT_EQ(compileMessageFolder("/nonexistent/messages").errors,
            std::vector<std::string>{"/nonexistent/messages: cannot read the folder"});
}

TEST(MessageCatalogCompiler, RendersAccessorsAndEscapedLiterals) {
  auto t = soundTables();
  // The text passes through three stages: the C++ literal here, the table's own escapes, and the
  // escapes of the generated literal checked at the end. The compiled text holds plain quotes, one
  // backslash and a real line feed, which the renderer must escape again.
  t.invariant += "quoted\tSay \"hi\" \\\\ then\\nstop\n";
  const auto result = compile(t);
  ASSERT_EQ(result.errors, std::vector<std::string>{});
  const auto files = renderMessageCatalog(result.catalog);
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].relativePath, "l10n/generated/app_localizations_messages.h");
  const auto& header = files[0].content;
  EXPECT_NE(header.find("  hello,\n"), std::string::npos);
  EXPECT_NE(header.find("  foundZero,\n  foundOne,\n  foundOther,\n"), std::string::npos);
  // Five messages give seven ids, because the plural one takes three: hello, opened, foundZero,
  // foundOne, foundOther, product and quoted.
  EXPECT_NE(header.find("inline constexpr std::size_t kMessageCount = 7;"), std::string::npos);
  EXPECT_NE(header.find("const std::string& hello() const"), std::string::npos);
  // A plain message returns a reference to its stored text, while one with parameters has to build
  // a new string. The parameters follow the sorted order of the catalog, so edition comes before
  // tab although the text has them the other way round.
  EXPECT_NE(header.find("std::string opened(std::string_view edition, std::string_view tab) const"),
            std::string::npos);
  EXPECT_NE(header.find("std::string found(std::int64_t count, std::string_view seconds) const"),
            std::string::npos);
  EXPECT_EQ(files[3].relativePath, "l10n/generated/app_localizations_pt.cpp");
  // The Brazilian texts are generated into the Portuguese source file, so four files are enough.
  EXPECT_NE(files[3].content.find("appMessagesPtBr()"), std::string::npos);
  EXPECT_NE(files[1].content.find("\"Say \\\"hi\\\" \\\\ then\\nstop\","), std::string::npos);
}

}  // namespace
}  // namespace lumenar
