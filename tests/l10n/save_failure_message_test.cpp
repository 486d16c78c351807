/*
 * Checks what a user reads when a save or delete fails, and what goes to the log instead. The
 * tests wrap an error in an exception_ptr, as a caller holding a caught exception would, and pass
 * it to the classifier and to the message builder. The classifier turns the error into a cause,
 * and the message joins a sentence naming the item with a sentence for that cause, in the chosen
 * language. The reporting call does both jobs: it writes an English line with the path to stderr
 * and returns the translated text without it.
 */
#include "l10n/save_failure_message.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/base/write_failure.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;

// What the atomic writer throws for a tracker on a disk that refuses it.
std::exception_ptr writerError(int error, const char* what = "Cannot write file") {
  // The code uses generic_category because its values are errno values, which is what the
  // classifier is expected to recognise. The path is there on purpose: the tests can then show
  // that it stays out of the user's message and still reaches the log.
  return std::make_exception_ptr(fs::filesystem_error(
      what, fs::path("/home/ann/.local/share/lumenar/trackers/tracker.0123456789.ormax"),
      std::error_code(error, std::generic_category())));
}

// Expected texts are written out in full, so a path or a library prefix that slipped into the
// message would break the comparison.
TEST(SaveFailureMessage, EachUsualCauseIsASentenceWithoutThePath) {
  const AppLocalizations en(AppLocale::en);
  const SavedItem year = SavedItem::tracker("Year");
  struct Case {
    int error;
    WriteFailureCause cause;
    std::string message;
  };
  // Pairs such as ENOSPC and EDQUOT differ in number but share a cause and therefore a sentence. A
  // new errno value in the classifier needs a row here with both its cause and its text.
  const std::vector<Case> cases{
      {ENOSPC, WriteFailureCause::noSpace,
       "Could not save the tracker “Year”. The disk is full: free some space, then try again."},
      {EDQUOT, WriteFailureCause::noSpace,
       "Could not save the tracker “Year”. The disk is full: free some space, then try again."},
      {EROFS, WriteFailureCause::readOnly, "Could not save the tracker “Year”. The disk or the folder is read-only."},
      {EACCES, WriteFailureCause::permissionDenied,
       "Could not save the tracker “Year”. Lumenar is not allowed to write there."},
      {EPERM, WriteFailureCause::permissionDenied,
       "Could not save the tracker “Year”. Lumenar is not allowed to write there."},
      {ENOENT, WriteFailureCause::missingFolder,
       "Could not save the tracker “Year”. A folder is missing: a drive or a network folder may be offline."},
      {ENOTDIR, WriteFailureCause::missingFolder,
       "Could not save the tracker “Year”. A folder is missing: a drive or a network folder may be offline."},
      // Outside the usual causes the system's own words stay, still without
      // the library's framing or the path.
      {EIO, WriteFailureCause::other, "Could not save the tracker “Year”. The system reported: Input/output error."},
      {EISDIR, WriteFailureCause::other, "Could not save the tracker “Year”. The system reported: Is a directory."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // The cause is checked apart from the sentence, so a failure tells a wrong classification from
    // a wrong wording.
    EXPECT_EQ(writeFailureCauseOf(writerError(c.error)), c.cause);
    // No action is passed, and the expected text speaks of saving: this also pins the default
    // action.
    EXPECT_EQ(saveFailureMessage(en, year, writerError(c.error)), c.message);
  }
}

// Varies language, item and action together, since the item phrase and the verb are part of a
// translated sentence and not English words put into it.
TEST(SaveFailureMessage, NamesTheItemInEveryLanguage) {
  struct Case {
    AppLocale locale;
    SavedItem item;
    SaveAction action;
    int error;
    std::string message;
  };
  // The tracker with an empty name must lose its quotation marks too: "the tracker." and not a
  // pair of empty quotes. The French rows pin the spaces inside the guillemets and before the
  // colon, which the English and Portuguese texts do not have.
  const std::vector<Case> cases{
      {AppLocale::en, SavedItem::settings(), SaveAction::save, EROFS,
       "Could not save the settings. The disk or the folder is read-only."},
      {AppLocale::en, SavedItem::copyProfiles(), SaveAction::save, ENOSPC,
       "Could not save the copy profiles. The disk is full: free some space, then try again."},
      {AppLocale::en, SavedItem::typographicProfiles(), SaveAction::save, EACCES,
       "Could not save the typographic profiles. Lumenar is not allowed to write there."},
      {AppLocale::en, SavedItem::tracker("Year"), SaveAction::remove, EROFS,
       "Could not delete the tracker “Year”. The disk or the folder is read-only."},
      {AppLocale::en, SavedItem::tracker(""), SaveAction::save, ENOSPC,
       "Could not save the tracker. The disk is full: free some space, then try again."},
      {AppLocale::fr, SavedItem::tracker("Année"), SaveAction::save, ENOSPC,
       "Impossible d'enregistrer le suivi « Année ». Le disque est plein : libérez de la place, puis réessayez."},
      {AppLocale::fr, SavedItem::settings(), SaveAction::save, EROFS,
       "Impossible d'enregistrer les paramètres. Le disque ou le dossier est en lecture seule."},
      {AppLocale::fr, SavedItem::tracker("Année"), SaveAction::remove, EACCES,
       "Impossible de supprimer le suivi « Année ». Lumenar n'a pas le droit d'écrire à cet endroit."},
      {AppLocale::fr, SavedItem::copyProfiles(), SaveAction::save, ENOENT,
       "Impossible d'enregistrer les profils de copie. Un dossier est introuvable : un disque ou un dossier réseau "
       "est peut-être hors ligne."},
      {AppLocale::pt, SavedItem::tracker("Ano"), SaveAction::save, ENOSPC,
       "Não foi possível salvar o rastreador “Ano”. O disco está cheio: libere espaço e tente novamente."},
      {AppLocale::pt, SavedItem::typographicProfiles(), SaveAction::save, EROFS,
       "Não foi possível salvar os perfis tipográficos. O disco ou a pasta é somente leitura."},
      {AppLocale::ptBr, SavedItem::settings(), SaveAction::save, EACCES,
       "Não foi possível salvar as configurações. O Lumenar não tem permissão para gravar nesse local."},
      {AppLocale::ptBr, SavedItem::tracker("Ano"), SaveAction::remove, ENOTDIR,
       "Não foi possível excluir o rastreador “Ano”. Uma pasta não foi encontrada: uma unidade ou uma pasta de rede "
       "pode estar offline."},
  };
  for (const Case& c : cases) {
    // The message identifies the row better than the error number, which several rows share.
    SCOPED_TRACE(c.message);
    EXPECT_EQ(saveFailureMessage(AppLocalizations(c.locale), c.item, writerError(c.error), c.action), c.message);
  }
}

// Covers input that carries no usable errno: another exception type, a null pointer and a code
// from a foreign category.
TEST(SaveFailureMessage, AnErrorOfAnotherKindShowsItsOwnText) {
  const AppLocalizations fr(AppLocale::fr);
  // The exception's own text follows the translated lead-in, and the sentence's full stop is added
  // after it.
  EXPECT_EQ(saveFailureMessage(fr, SavedItem::settings(), std::make_exception_ptr(FormatException("Bad value"))),
            "Impossible d'enregistrer les paramètres. Le système a répondu : FormatException: Bad value.");
  EXPECT_EQ(writeFailureCauseOf(std::make_exception_ptr(std::runtime_error("x"))), WriteFailureCause::other);
  // A null exception_ptr must be caught before any rethrow, because std::rethrow_exception on null
  // is undefined behaviour.
  EXPECT_EQ(writeFailureCauseOf(std::exception_ptr()), WriteFailureCause::other);
  // A code of another category is not read as an errno value.
  EXPECT_EQ(writeFailureCauseOf(std::error_code(ENOSPC, std::iostream_category())), WriteFailureCause::other);
}

TEST(SaveFailureMessage, TheTechnicalDetailGoesToTheLogInEnglish) {
  ::testing::internal::CaptureStderr();
  // The French localizations affect the returned text, while the log line below is expected in
  // English for the same failure.
  const std::string shown =
      reportSaveFailure(AppLocalizations(AppLocale::fr), SavedItem::tracker("Année"), writerError(ENOSPC));
  // The part after the item is the what() text as libstdc++ builds it, with the path in brackets,
  // so this expectation depends on that library. Reading the capture also ends it, which must
  // happen before the next CaptureStderr.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "lumenar: Could not save the tracker “Année”: filesystem error: Cannot write file: No space left on device "
            "[/home/ann/.local/share/lumenar/trackers/tracker.0123456789.ormax]\n");
  EXPECT_EQ(shown, "Impossible d'enregistrer le suivi « Année ». Le disque est plein : libérez de la place, puis "
                   "réessayez.");
  ::testing::internal::CaptureStderr();
  // The caller's words go into the line as they are, with no "Could not save" put before them.
  logSaveFailure("the window frame was not saved", writerError(EROFS, "Cannot create file"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "lumenar: the window frame was not saved: filesystem error: Cannot create file: Read-only file system "
            "[/home/ann/.local/share/lumenar/trackers/tracker.0123456789.ormax]\n");
}

}  // namespace
}  // namespace lumenar
