#include "content/book_names.h"

#include <array>

namespace lumenar {

namespace {

constexpr std::array<std::string_view, kCanonBookCount> kUsfmCodes = {
    "GEN", "EXO", "LEV", "NUM", "DEU", "JOS", "JDG", "RUT", "1SA", "2SA", "1KI", "2KI", "1CH", "2CH",
    "EZR", "NEH", "EST", "JOB", "PSA", "PRO", "ECC", "SNG", "ISA", "JER", "LAM", "EZK", "DAN", "HOS",
    "JOL", "AMO", "OBA", "JON", "MIC", "NAM", "HAB", "ZEP", "HAG", "ZEC", "MAL", "MAT", "MRK", "LUK",
    "JHN", "ACT", "ROM", "1CO", "2CO", "GAL", "EPH", "PHP", "COL", "1TH", "2TH", "1TI", "2TI", "TIT",
    "PHM", "HEB", "JAS", "1PE", "2PE", "1JN", "2JN", "3JN", "JUD", "REV",
};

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

template <std::size_t N>
std::optional<int> indexOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

BookNameTable makeEnglish() {
  return {"en",
          "English book names",
          "Old Testament",
          "New Testament",
          {
              {1, "Genesis", {"Gen"}},
              {2, "Exodus", {"Ex"}},
              {3, "Leviticus", {"Lev"}},
              {4, "Numbers", {"Num"}},
              {5, "Deuteronomy", {"Dt", "De"}},
              {6, "Joshua", {"Josh"}},
              {7, "Judges", {"Judg", "Jg"}},
              {8, "Ruth", {"Ruth"}},
              {9, "1 Samuel", {"1 Sam"}},
              {10, "2 Samuel", {"2 Sam"}},
              {11, "1 Kings", {"1 Ki"}},
              {12, "2 Kings", {"2 Ki"}},
              {13, "1 Chronicles", {"1 Chr"}},
              {14, "2 Chronicles", {"2 Chr"}},
              {15, "Ezra", {"Ezra"}},
              {16, "Nehemiah", {"Neh"}},
              {17, "Esther", {"Est"}},
              {18, "Job", {"Job"}},
              {19, "Psalm", {"Ps"}, "Psalms"},
              {20, "Proverbs", {"Prov"}},
              {21, "Ecclesiastes", {"Eccl"}},
              {22, "Song of Songs", {"Song"}, std::nullopt, {"Song of Solomon"}},
              {23, "Isaiah", {"Isa"}},
              {24, "Jeremiah", {"Jer"}},
              {25, "Lamentations", {"Lam"}},
              {26, "Ezekiel", {"Ezek"}},
              {27, "Daniel", {"Dan"}},
              {28, "Hosea", {"Hos"}},
              {29, "Joel", {"Joel"}},
              {30, "Amos", {"Amos"}},
              {31, "Obadiah", {"Obad"}},
              {32, "Jonah", {"Jon"}},
              {33, "Micah", {"Mic"}},
              {34, "Nahum", {"Nah"}},
              {35, "Habakkuk", {"Hab"}},
              {36, "Zephaniah", {"Zeph"}},
              {37, "Haggai", {"Hag"}},
              {38, "Zechariah", {"Zech"}},
              {39, "Malachi", {"Mal"}},
              {40, "Matthew", {"Mt"}},
              {41, "Mark", {"Mk", "Mr"}},
              {42, "Luke", {"Lk", "Lu"}},
              {43, "John", {"Jn", "Joh"}},
              {44, "Acts", {"Acts"}},
              {45, "Romans", {"Rom"}},
              {46, "1 Corinthians", {"1 Cor"}},
              {47, "2 Corinthians", {"2 Cor"}},
              {48, "Galatians", {"Gal"}},
              {49, "Ephesians", {"Eph"}},
              {50, "Philippians", {"Phil", "Php"}},
              {51, "Colossians", {"Col"}},
              {52, "1 Thessalonians", {"1 Th"}},
              {53, "2 Thessalonians", {"2 Th"}},
              {54, "1 Timothy", {"1 Tim"}},
              {55, "2 Timothy", {"2 Tim"}},
              {56, "Titus", {"Tit"}},
              {57, "Philemon", {"Phile", "Phm"}},
              {58, "Hebrews", {"Heb"}},
              {59, "James", {"Jas"}},
              {60, "1 Peter", {"1 Pet"}},
              {61, "2 Peter", {"2 Pet"}},
              {62, "1 John", {"1 Jn", "1Jo"}},
              {63, "2 John", {"2 Jn", "2Jo"}},
              {64, "3 John", {"3 Jn", "3Jo"}},
              {65, "Jude", {"Jude"}},
              {66, "Revelation", {"Rev"}},
          }};
}

// Louis Segond names, with the abbreviations of the usual French editions.
BookNameTable makeFrench() {
  return {"fr",
          "Noms des livres en français",
          "Ancien Testament",
          "Nouveau Testament",
          {
              {1, "Genèse", {"Gn", "Gen"}},
              {2, "Exode", {"Ex"}},
              {3, "Lévitique", {"Lv"}},
              {4, "Nombres", {"Nb"}},
              {5, "Deutéronome", {"Dt"}},
              {6, "Josué", {"Jos"}},
              {7, "Juges", {"Jg"}},
              {8, "Ruth", {"Rt"}},
              {9, "1 Samuel", {"1 S", "1 Sam"}},
              {10, "2 Samuel", {"2 S", "2 Sam"}},
              {11, "1 Rois", {"1 R"}},
              {12, "2 Rois", {"2 R"}},
              {13, "1 Chroniques", {"1 Ch"}},
              {14, "2 Chroniques", {"2 Ch"}},
              {15, "Esdras", {"Esd"}},
              {16, "Néhémie", {"Né", "Ne"}},
              {17, "Esther", {"Est"}},
              {18, "Job", {"Jb"}},
              {19, "Psaumes", {"Ps"}},
              {20, "Proverbes", {"Pr"}},
              {21, "Ecclésiaste", {"Ec", "Qo"}, std::nullopt, {"Qohéleth"}},
              {22, "Cantique des cantiques", {"Ct"}},
              {23, "Ésaïe", {"Es", "És"}, std::nullopt, {"Isaïe"}},
              {24, "Jérémie", {"Jr"}},
              {25, "Lamentations", {"Lm"}},
              {26, "Ézéchiel", {"Ez", "Éz"}},
              {27, "Daniel", {"Dn"}},
              {28, "Osée", {"Os"}},
              {29, "Joël", {"Jl"}},
              {30, "Amos", {"Am"}},
              {31, "Abdias", {"Ab"}},
              {32, "Jonas", {"Jon"}},
              {33, "Michée", {"Mi"}},
              {34, "Nahum", {"Na"}},
              {35, "Habacuc", {"Ha"}},
              {36, "Sophonie", {"So"}},
              {37, "Aggée", {"Ag"}},
              {38, "Zacharie", {"Za"}},
              {39, "Malachie", {"Ml"}},
              {40, "Matthieu", {"Mt"}},
              {41, "Marc", {"Mc"}},
              {42, "Luc", {"Lc"}},
              {43, "Jean", {"Jn"}},
              {44, "Actes", {"Ac"}, std::nullopt, {"Actes des Apôtres"}},
              {45, "Romains", {"Rm"}},
              {46, "1 Corinthiens", {"1 Co"}},
              {47, "2 Corinthiens", {"2 Co"}},
              {48, "Galates", {"Ga"}},
              {49, "Éphésiens", {"Ep", "Ép"}},
              {50, "Philippiens", {"Ph"}},
              {51, "Colossiens", {"Col"}},
              {52, "1 Thessaloniciens", {"1 Th"}},
              {53, "2 Thessaloniciens", {"2 Th"}},
              {54, "1 Timothée", {"1 Tm"}},
              {55, "2 Timothée", {"2 Tm"}},
              {56, "Tite", {"Tt"}},
              {57, "Philémon", {"Phm"}},
              {58, "Hébreux", {"Hé", "He"}},
              {59, "Jacques", {"Jc"}},
              {60, "1 Pierre", {"1 P"}},
              {61, "2 Pierre", {"2 P"}},
              {62, "1 Jean", {"1 Jn"}},
              {63, "2 Jean", {"2 Jn"}},
              {64, "3 Jean", {"3 Jn"}},
              {65, "Jude", {"Jd"}},
              {66, "Apocalypse", {"Ap"}},
          }};
}

// Almeida names, with the abbreviations of the usual Portuguese editions.
BookNameTable makePortuguese() {
  return {"pt",
          "Nomes dos livros em português",
          "Antigo Testamento",
          "Novo Testamento",
          {
              {1, "Gênesis", {"Gn"}},
              {2, "Êxodo", {"Êx", "Ex"}},
              {3, "Levítico", {"Lv"}},
              {4, "Números", {"Nm"}},
              {5, "Deuteronômio", {"Dt"}},
              {6, "Josué", {"Js"}},
              {7, "Juízes", {"Jz"}},
              {8, "Rute", {"Rt"}},
              {9, "1 Samuel", {"1 Sm"}},
              {10, "2 Samuel", {"2 Sm"}},
              {11, "1 Reis", {"1 Rs"}},
              {12, "2 Reis", {"2 Rs"}},
              {13, "1 Crônicas", {"1 Cr"}},
              {14, "2 Crônicas", {"2 Cr"}},
              {15, "Esdras", {"Ed"}},
              {16, "Neemias", {"Ne"}},
              {17, "Ester", {"Et"}},
              {18, "Jó", {"Jó"}},
              {19, "Salmos", {"Sl"}},
              {20, "Provérbios", {"Pv"}},
              {21, "Eclesiastes", {"Ec"}},
              {22, "Cântico dos Cânticos", {"Ct"}, std::nullopt, {"Cantares"}},
              {23, "Isaías", {"Is"}},
              {24, "Jeremias", {"Jr"}},
              {25, "Lamentações", {"Lm"}},
              {26, "Ezequiel", {"Ez"}},
              {27, "Daniel", {"Dn"}},
              {28, "Oseias", {"Os"}},
              {29, "Joel", {"Jl"}},
              {30, "Amós", {"Am"}},
              {31, "Obadias", {"Ob"}},
              {32, "Jonas", {"Jn"}},
              {33, "Miqueias", {"Mq"}},
              {34, "Naum", {"Na"}},
              {35, "Habacuque", {"Hc"}},
              {36, "Sofonias", {"Sf"}},
              {37, "Ageu", {"Ag"}},
              {38, "Zacarias", {"Zc"}},
              {39, "Malaquias", {"Ml"}},
              {40, "Mateus", {"Mt"}},
              {41, "Marcos", {"Mc"}},
              {42, "Lucas", {"Lc"}},
              {43, "João", {"Jo"}},
              {44, "Atos", {"At"}, std::nullopt, {"Atos dos Apóstolos"}},
              {45, "Romanos", {"Rm"}},
              {46, "1 Coríntios", {"1 Co"}},
              {47, "2 Coríntios", {"2 Co"}},
              {48, "Gálatas", {"Gl"}},
              {49, "Efésios", {"Ef"}},
              {50, "Filipenses", {"Fp"}},
              {51, "Colossenses", {"Cl"}},
              {52, "1 Tessalonicenses", {"1 Ts"}},
              {53, "2 Tessalonicenses", {"2 Ts"}},
              {54, "1 Timóteo", {"1 Tm"}},
              {55, "2 Timóteo", {"2 Tm"}},
              {56, "Tito", {"Tt"}},
              {57, "Filemom", {"Fm"}},
              {58, "Hebreus", {"Hb"}},
              {59, "Tiago", {"Tg"}},
              {60, "1 Pedro", {"1 Pe"}},
              {61, "2 Pedro", {"2 Pe"}},
              {62, "1 João", {"1 Jo"}},
              {63, "2 João", {"2 Jo"}},
              {64, "3 João", {"3 Jo"}},
              {65, "Judas", {"Jd"}},
              {66, "Apocalipse", {"Ap"}},
          }};
}

}  // namespace

std::optional<int> uidForUsfmCode(std::string_view code) { return indexOf(kUsfmCodes, code); }

std::optional<int> uidForSwordName(std::string_view name) { return indexOf(kSwordNames, name); }

const BookNameTable& englishBookNames() {
  static const BookNameTable table = makeEnglish();
  return table;
}

const BookNameTable& frenchBookNames() {
  static const BookNameTable table = makeFrench();
  return table;
}

const BookNameTable& portugueseBookNames() {
  static const BookNameTable table = makePortuguese();
  return table;
}

}  // namespace lumenar
