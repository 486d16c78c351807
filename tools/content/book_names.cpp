/*
 * Gives the books of the Bible one shared numbering, from 1 for Genesis to 66 for Revelation, and
 * ties to it two sets of fixed identifiers and the names used in English, French and Portuguese.
 * The identifiers sit in plain arrays where the position is the number, and a linear search turns
 * a match into it. The language tables instead write the number in each row, and are built on
 * first request and then handed out by reference. Nothing here checks the two forms against each
 * other, so an edit has to keep the same book under the same number in all of them.
 */
#include "content/book_names.h"

#include <array>

namespace lumenar {

namespace {

// The order is the data: an entry's index plus one is the book's number, so GEN at index 0 is 1,
// MAT at index 39 is 40 and REV at index 65 is 66. Swapping or inserting an entry renumbers books
// without any compile error. A list shorter than the array also compiles, and the slots left over
// become empty views, which an empty name would then match.
constexpr std::array<std::string_view, kCanonBookCount> kUsfmCodes = {
    "GEN", "EXO", "LEV", "NUM", "DEU", "JOS", "JDG", "RUT", "1SA", "2SA", "1KI", "2KI", "1CH", "2CH",
    "EZR", "NEH", "EST", "JOB", "PSA", "PRO", "ECC", "SNG", "ISA", "JER", "LAM", "EZK", "DAN", "HOS",
    "JOL", "AMO", "OBA", "JON", "MIC", "NAM", "HAB", "ZEP", "HAG", "ZEC", "MAL", "MAT", "MRK", "LUK",
    "JHN", "ACT", "ROM", "1CO", "2CO", "GAL", "EPH", "PHP", "COL", "1TH", "2TH", "1TI", "2TI", "TIT",
    "PHM", "HEB", "JAS", "1PE", "2PE", "1JN", "2JN", "3JN", "JUD", "REV",
};

// Follows the same positions as the codes above, so "I Samuel" at index 8 is book 9. The spellings
// differ from the English table further down, which has "1 Samuel", "Psalm", "Song of Songs" and
// "Revelation" where this list has "I Samuel", "Psalms", "Song of Solomon" and "Revelation of
// John". The two therefore can't stand in for each other, and a spelling changed here to match
// that table would no longer be found under its present form.
constexpr std::array<std::string_view, kCanonBookCount> kSwordNames = {
    "Genesis",         "Exodus",           "Leviticus",       "Numbers",          "Deuteronomy",
    "Joshua",          "Judges",           "Ruth",            "I Samuel",         "II Samuel",
    "I Kings",         "II Kings",         "I Chronicles",    "II Chronicles",    "Ezra",
    "Nehemiah",        "Esther",           "Job",             "Psalms",           "Proverbs",
    "Ecclesiastes",    "Song of Solomon",  "Isaiah",          "Jeremiah",         "Lamentations",
    "Ezekiel",         "Daniel",           "Hosea",           "Joel",             "Amos",
    "Obadiah",         "Jonah",            "Micah",           "Nahum",            "Habakkuk",
    "Zephaniah",       "Haggai",           "Zechariah",       "Malachi",          "Matthew",
    "Mark",            "Luke",             "John",            "Acts",             "Romans",
    "I Corinthians",   "II Corinthians",   "Galatians",       "Ephesians",        "Philippians",
    "Colossians",      "I Thessalonians",  "II Thessalonians", "I Timothy",       "II Timothy",
    "Titus",           "Philemon",         "Hebrews",         "James",            "I Peter",
    "II Peter",        "I John",           "II John",         "III John",         "Jude",
    "Revelation of John",
};

// Searches from the front and returns the first match, so a duplicate later in the list would
// never be reached. The array's size is deduced from the argument, which lets one function serve
// both lists and keeps the loop within bounds.
template <std::size_t N>
std::optional<int> indexOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    // The comparison is exact: case, spaces and dots all count, so "GEN" is found while "gen" and
    // "GEN " are not. The added one turns the zero-based index into a book number: "RUT" at index
    // 7 gives 8. No match can therefore give 0.
    if (names[i] == name) return static_cast<int>(i) + 1;
  }
  // An unknown name is an ordinary result and not an error. The caller has to test the optional
  // before using the number.
  return std::nullopt;
}

// The built-in table's names and abbreviations, then the abbreviations of the
// usual English style guides and reference works. A dot after a form and a
// numbered form without its space need no entry of their own: the labels
// accept both. A numbered form is written with its space ("1 Jo"), as only
// that gives both spellings. Left out because two books would share them:
// "Jo" (Joshua or John, and João in Portuguese), "Ez" (Ezra or Ezekiel),
// "Jud" (Judges or Jude), "Es" (Esther, and Ésaïe in French), "So" (Song of
// Songs, and Sophonie in French), "Hb" (Habakkuk, and Hebreus in Portuguese),
// "Ph" (Philippians or Philemon).
BookNameTable makeEnglish() {
  // Rows are filled by position: number, name, abbreviations, then two values that most rows leave
  // out. Psalm gives the first of these, "Psalms"; Song of Songs has none, so it writes
  // std::nullopt there to reach the second, a list with "Song of Solomon". Without that
  // placeholder the list would land in the wrong field. A new abbreviation has to be compared with
  // the other rows as well as its own, as some differ by little: "Phil" is Philippians (50) but
  // "Phile" is Philemon (57), and "Jon" is Jonah (32) but "Joh" is John (43).
  return {"en",
          "English book names",
          "Old Testament",
          "New Testament",
          {
              {1, "Genesis", {"Gen", "Gn", "Ge"}},
              {2, "Exodus", {"Ex", "Exod", "Exo"}},
              {3, "Leviticus", {"Lev", "Lv"}},
              {4, "Numbers", {"Num", "Nm", "Nu"}},
              {5, "Deuteronomy", {"Dt", "De", "Deut"}},
              {6, "Joshua", {"Josh", "Jos", "Jsh"}},
              {7, "Judges", {"Judg", "Jg", "Jdg", "Jgs"}},
              {8, "Ruth", {"Ruth", "Rth", "Ru"}},
              {9, "1 Samuel", {"1 Sam", "1 Sa", "1 Sm"}},
              {10, "2 Samuel", {"2 Sam", "2 Sa", "2 Sm"}},
              {11, "1 Kings", {"1 Ki", "1 Kgs", "1 Kin"}},
              {12, "2 Kings", {"2 Ki", "2 Kgs", "2 Kin"}},
              {13, "1 Chronicles", {"1 Chr", "1 Chron", "1 Ch"}},
              {14, "2 Chronicles", {"2 Chr", "2 Chron", "2 Ch"}},
              {15, "Ezra", {"Ezra", "Ezr"}},
              {16, "Nehemiah", {"Neh", "Ne"}},
              {17, "Esther", {"Est", "Esth"}},
              {18, "Job", {"Job", "Jb"}},
              {19, "Psalm", {"Ps", "Psa", "Pss"}, "Psalms"},
              {20, "Proverbs", {"Prov", "Prv", "Pr"}},
              {21, "Ecclesiastes", {"Eccl", "Eccles", "Ecc", "Ec", "Qoh"}},
              {22, "Song of Songs", {"Song", "Cant", "SS", "Sg", "Song of Sol"}, std::nullopt, {"Song of Solomon"}},
              {23, "Isaiah", {"Isa"}},
              {24, "Jeremiah", {"Jer", "Jr"}},
              {25, "Lamentations", {"Lam", "Lm"}},
              {26, "Ezekiel", {"Ezek", "Eze", "Ezk"}},
              {27, "Daniel", {"Dan", "Dn"}},
              {28, "Hosea", {"Hos"}},
              {29, "Joel", {"Joel", "Jl"}},
              {30, "Amos", {"Amos"}},
              {31, "Obadiah", {"Obad", "Ob"}},
              {32, "Jonah", {"Jon", "Jnh"}},
              {33, "Micah", {"Mic", "Mi"}},
              {34, "Nahum", {"Nah", "Na"}},
              {35, "Habakkuk", {"Hab"}},
              {36, "Zephaniah", {"Zeph", "Zep", "Zp"}},
              {37, "Haggai", {"Hag", "Hg"}},
              {38, "Zechariah", {"Zech", "Zec", "Zc"}},
              {39, "Malachi", {"Mal", "Ml"}},
              {40, "Matthew", {"Mt", "Matt"}},
              {41, "Mark", {"Mk", "Mr", "Mrk"}},
              {42, "Luke", {"Lk", "Lu", "Luk"}},
              {43, "John", {"Jn", "Joh", "Jhn"}},
              {44, "Acts", {"Acts", "Ac"}},
              {45, "Romans", {"Rom", "Ro", "Rm"}},
              {46, "1 Corinthians", {"1 Cor", "1 Co"}},
              {47, "2 Corinthians", {"2 Cor", "2 Co"}},
              {48, "Galatians", {"Gal", "Ga"}},
              {49, "Ephesians", {"Eph", "Ephes"}},
              {50, "Philippians", {"Phil", "Php"}},
              {51, "Colossians", {"Col"}},
              {52, "1 Thessalonians", {"1 Th", "1 Thess", "1 Thes"}},
              {53, "2 Thessalonians", {"2 Th", "2 Thess", "2 Thes"}},
              {54, "1 Timothy", {"1 Tim", "1 Tm", "1 Ti"}},
              {55, "2 Timothy", {"2 Tim", "2 Tm", "2 Ti"}},
              {56, "Titus", {"Tit", "Ti", "Tt"}},
              {57, "Philemon", {"Phile", "Phm", "Phlm", "Philem"}},
              {58, "Hebrews", {"Heb"}},
              {59, "James", {"Jas", "Jm"}},
              {60, "1 Peter", {"1 Pet", "1 Pe", "1 Pt"}},
              {61, "2 Peter", {"2 Pet", "2 Pe", "2 Pt"}},
              {62, "1 John", {"1 Jn", "1 Jo", "1 Jhn", "1 Joh"}},
              {63, "2 John", {"2 Jn", "2 Jo", "2 Jhn", "2 Joh"}},
              {64, "3 John", {"3 Jn", "3 Jo", "3 Jhn", "3 Joh"}},
              {65, "Jude", {"Jude", "Jd"}},
              {66, "Revelation", {"Rev", "Rv"}},
          }};
}

// Louis Segond names, with the abbreviations of the usual French editions
// (Segond, Jérusalem, TOB), accented and not. "1 Jo" keeps 1 Jean where the
// Portuguese "Jo" (João) would otherwise read "1 Jo" as "1" and John.
BookNameTable makeFrench() {
  // An abbreviation is only meant to be unique within its own language. "Es", "So" and "Ph", left
  // out of the English table, stand here for Ésaïe (23), Sophonie (36) and Philippiens (50), so
  // rows can't be copied between tables without checking them again. Accented and plain spellings
  // are separate entries, as in "Lév" and "Lev", though a few such as "Lé" and "Jé" have no plain
  // twin. Rows 21, 23 and 44 pass std::nullopt for the fourth value, because they give a further
  // full name such as "Isaïe" in the fifth.
  return {"fr",
          "Noms des livres en français",
          "Ancien Testament",
          "Nouveau Testament",
          {
              {1, "Genèse", {"Gn", "Gen", "Ge"}},
              {2, "Exode", {"Ex", "Exo", "Exod"}},
              {3, "Lévitique", {"Lv", "Lé", "Lév", "Lev"}},
              {4, "Nombres", {"Nb", "No", "Nomb"}},
              {5, "Deutéronome", {"Dt", "Deut"}},
              {6, "Josué", {"Jos"}},
              {7, "Juges", {"Jg", "Jug"}},
              {8, "Ruth", {"Rt", "Ru"}},
              {9, "1 Samuel", {"1 S", "1 Sam"}},
              {10, "2 Samuel", {"2 S", "2 Sam"}},
              {11, "1 Rois", {"1 R"}},
              {12, "2 Rois", {"2 R"}},
              {13, "1 Chroniques", {"1 Ch", "1 Chr", "1 Chron"}},
              {14, "2 Chroniques", {"2 Ch", "2 Chr", "2 Chron"}},
              {15, "Esdras", {"Esd"}},
              {16, "Néhémie", {"Né", "Ne", "Néh", "Neh"}},
              {17, "Esther", {"Est", "Esth"}},
              {18, "Job", {"Jb"}},
              {19, "Psaumes", {"Ps"}},
              {20, "Proverbes", {"Pr", "Prov"}},
              {21, "Ecclésiaste", {"Ec", "Qo", "Eccl", "Qoh"}, std::nullopt, {"Qohéleth"}},
              {22, "Cantique des cantiques", {"Ct", "Cant", "Ca"}},
              {23, "Ésaïe", {"Es", "És", "Is", "Ésa", "Esa"}, std::nullopt, {"Isaïe"}},
              {24, "Jérémie", {"Jr", "Jé", "Jér", "Jer"}},
              {25, "Lamentations", {"Lm", "Lam"}},
              {26, "Ézéchiel", {"Ez", "Éz", "Ézé", "Eze", "Ézéch"}},
              {27, "Daniel", {"Dn", "Da", "Dan"}},
              {28, "Osée", {"Os"}},
              {29, "Joël", {"Jl", "Joë"}},
              {30, "Amos", {"Am"}},
              {31, "Abdias", {"Ab", "Abd"}},
              {32, "Jonas", {"Jon"}},
              {33, "Michée", {"Mi", "Mic", "Mich"}},
              {34, "Nahum", {"Na", "Nah"}},
              {35, "Habacuc", {"Ha", "Hab"}},
              {36, "Sophonie", {"So", "Soph"}},
              {37, "Aggée", {"Ag", "Agg"}},
              {38, "Zacharie", {"Za", "Zach"}},
              {39, "Malachie", {"Ml", "Mal"}},
              {40, "Matthieu", {"Mt", "Matt"}},
              {41, "Marc", {"Mc"}},
              {42, "Luc", {"Lc"}},
              {43, "Jean", {"Jn"}},
              {44, "Actes", {"Ac", "Act"}, std::nullopt, {"Actes des Apôtres"}},
              {45, "Romains", {"Rm", "Ro", "Rom"}},
              {46, "1 Corinthiens", {"1 Co", "1 Cor"}},
              {47, "2 Corinthiens", {"2 Co", "2 Cor"}},
              {48, "Galates", {"Ga", "Gal"}},
              {49, "Éphésiens", {"Ep", "Ép", "Éph", "Eph"}},
              {50, "Philippiens", {"Ph", "Phil"}},
              {51, "Colossiens", {"Col"}},
              {52, "1 Thessaloniciens", {"1 Th", "1 Thess"}},
              {53, "2 Thessaloniciens", {"2 Th", "2 Thess"}},
              {54, "1 Timothée", {"1 Tm", "1 Ti", "1 Tim"}},
              {55, "2 Timothée", {"2 Tm", "2 Ti", "2 Tim"}},
              {56, "Tite", {"Tt", "Tit"}},
              {57, "Philémon", {"Phm", "Philém", "Philem"}},
              {58, "Hébreux", {"Hé", "He", "Héb", "Heb"}},
              {59, "Jacques", {"Jc", "Ja", "Jac", "Jacq"}},
              {60, "1 Pierre", {"1 P", "1 Pi"}},
              {61, "2 Pierre", {"2 P", "2 Pi"}},
              {62, "1 Jean", {"1 Jn", "1 Jo"}},
              {63, "2 Jean", {"2 Jn", "2 Jo"}},
              {64, "3 Jean", {"3 Jn", "3 Jo"}},
              {65, "Jude", {"Jd"}},
              {66, "Apocalypse", {"Ap", "Apoc"}},
          }};
}

// Almeida names, with the abbreviations of the usual Portuguese editions,
// accented and not.
BookNameTable makePortuguese() {
  // Two short forms need care here. "Jn" is Jonas (32), while in the English and French tables it
  // is John (43), whose form here is "Jo". Jó (18) is listed with its accent only, since the plain
  // spelling would be that same "Jo"; code that strips accents before comparing would make the two
  // books indistinguishable. Rows 22 and 44 carry a further full name, "Cantares" and "Atos dos
  // Apóstolos", in the fifth value after an empty fourth.
  return {"pt",
          "Nomes dos livros em português",
          "Antigo Testamento",
          "Novo Testamento",
          {
              {1, "Gênesis", {"Gn", "Gên", "Gen"}},
              {2, "Êxodo", {"Êx", "Ex", "Êxo", "Exo"}},
              {3, "Levítico", {"Lv", "Lev"}},
              {4, "Números", {"Nm", "Núm", "Num"}},
              {5, "Deuteronômio", {"Dt", "Deut"}},
              {6, "Josué", {"Js", "Jos"}},
              {7, "Juízes", {"Jz", "Juí", "Jui"}},
              {8, "Rute", {"Rt"}},
              {9, "1 Samuel", {"1 Sm", "1 Sam"}},
              {10, "2 Samuel", {"2 Sm", "2 Sam"}},
              {11, "1 Reis", {"1 Rs"}},
              {12, "2 Reis", {"2 Rs"}},
              {13, "1 Crônicas", {"1 Cr", "1 Crô", "1 Cro"}},
              {14, "2 Crônicas", {"2 Cr", "2 Crô", "2 Cro"}},
              {15, "Esdras", {"Ed", "Esd"}},
              {16, "Neemias", {"Ne", "Nee"}},
              {17, "Ester", {"Et", "Est"}},
              {18, "Jó", {"Jó"}},
              {19, "Salmos", {"Sl"}},
              {20, "Provérbios", {"Pv", "Prov", "Pr"}},
              {21, "Eclesiastes", {"Ec", "Ecl"}},
              {22, "Cântico dos Cânticos", {"Ct", "Cânt", "Cant"}, std::nullopt, {"Cantares"}},
              {23, "Isaías", {"Is", "Isa"}},
              {24, "Jeremias", {"Jr", "Jer"}},
              {25, "Lamentações", {"Lm", "Lam"}},
              {26, "Ezequiel", {"Ez", "Eze", "Ezeq"}},
              {27, "Daniel", {"Dn", "Dan"}},
              {28, "Oseias", {"Os", "Ose"}},
              {29, "Joel", {"Jl"}},
              {30, "Amós", {"Am"}},
              {31, "Obadias", {"Ob"}},
              {32, "Jonas", {"Jn", "Jon"}},
              {33, "Miqueias", {"Mq", "Miq"}},
              {34, "Naum", {"Na"}},
              {35, "Habacuque", {"Hc", "Hab"}},
              {36, "Sofonias", {"Sf", "Sof"}},
              {37, "Ageu", {"Ag"}},
              {38, "Zacarias", {"Zc", "Zac"}},
              {39, "Malaquias", {"Ml", "Mal"}},
              {40, "Mateus", {"Mt", "Mat"}},
              {41, "Marcos", {"Mc"}},
              {42, "Lucas", {"Lc", "Luc"}},
              {43, "João", {"Jo"}},
              {44, "Atos", {"At"}, std::nullopt, {"Atos dos Apóstolos"}},
              {45, "Romanos", {"Rm", "Rom"}},
              {46, "1 Coríntios", {"1 Co", "1 Cor"}},
              {47, "2 Coríntios", {"2 Co", "2 Cor"}},
              {48, "Gálatas", {"Gl", "Gál", "Gal"}},
              {49, "Efésios", {"Ef", "Efé", "Efe"}},
              {50, "Filipenses", {"Fp"}},
              {51, "Colossenses", {"Cl", "Col"}},
              {52, "1 Tessalonicenses", {"1 Ts", "1 Tes"}},
              {53, "2 Tessalonicenses", {"2 Ts", "2 Tes"}},
              {54, "1 Timóteo", {"1 Tm", "1 Tim"}},
              {55, "2 Timóteo", {"2 Tm", "2 Tim"}},
              {56, "Tito", {"Tt", "Tit"}},
              {57, "Filemom", {"Fm", "Flm"}},
              {58, "Hebreus", {"Hb", "Heb"}},
              {59, "Tiago", {"Tg"}},
              {60, "1 Pedro", {"1 Pe", "1 Ped"}},
              {61, "2 Pedro", {"2 Pe", "2 Ped"}},
              {62, "1 João", {"1 Jo"}},
              {63, "2 João", {"2 Jo"}},
              {64, "3 João", {"3 Jo"}},
              {65, "Judas", {"Jd"}},
              {66, "Apocalipse", {"Ap", "Apoc"}},
          }};
}

}  // namespace

// Takes the code exactly as listed: three characters, letters in upper case, and no space after a
// leading digit. "JHN" at index 42 gives 43 and "1SA" gives 9, while "1 SA" and "jhn" give no
// value. The view is only read during the call, so the caller's text need not live any longer.
std::optional<int> uidForUsfmCode(std::string_view code) { return indexOf(kUsfmCodes, code); }

// Numbered books are found by their Roman numerals only: "I John" at index 61 gives 62, while "1
// John" gives no value. The abbreviations and names of the language tables are not consulted, so
// "Psalm" finds nothing here although it is the English table's own name for book 19.
std::optional<int> uidForSwordName(std::string_view name) { return indexOf(kSwordNames, name); }

const BookNameTable& englishBookNames() {
  // Built on the first call and kept until the program ends, so later calls cost no copying and
  // callers may hold on to the reference. The language guarantees that concurrent first calls
  // build it once. Being local to the function, it is also ready for a static object elsewhere
  // that asks for it during start-up, whatever the order in which files are initialised.
  static const BookNameTable table = makeEnglish();
  return table;
}

const BookNameTable& frenchBookNames() {
  // Separate from the other two, so asking for French builds this table alone. If building it
  // throws, for instance for want of memory, the static stays uninitialised and the next call
  // tries again.
  static const BookNameTable table = makeFrench();
  return table;
}

const BookNameTable& portugueseBookNames() {
  // The table is const and shared by all callers, so one that needs a changed list has to work on
  // its own copy. Destruction comes with the other statics at exit, and code running after that
  // must not use a reference it kept.
  static const BookNameTable table = makePortuguese();
  return table;
}

}  // namespace lumenar
