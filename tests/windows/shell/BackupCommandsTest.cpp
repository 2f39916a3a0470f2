/*
 * Exercises the main window's backup and restore menu commands on a database filled by
 * BackupFixture. File dialogs, message boxes and quitting are replaced by the desktop and boxes
 * recorders. A backup writes the chosen file and reloads the main window's copy of the
 * configuration row. A restore asks for confirmation, replaces the tables and asks the program to
 * quit. Each refusal (no file, a value that cannot be written, a damaged file, a database error, a
 * missing ALTER right) is checked by its message, and BackupFixture::snapshot before and after
 * shows what the database kept.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>

#include "AppFixture.h"
#include "BackupFixture.h"
#include "platform/Forms.h"
#include "windows/shell/Form1.h"

namespace {

// Both the save dialog and the open dialog are expected to receive this filter.
const QString kFilter = QStringLiteral("Fichiers BKX (*.bkx);;Tous (*.*)");
const QString kQuestion = QStringLiteral(
    "Voulez-vous vraiment restaurer la base Brevix à partir de ce fichier ?\n"
    "Tout les enregistrements de la base seront écrasés");

// Each test starts from BackupFixture's rows; files is a fresh temporary folder for backup files.
class BackupCommandsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    BackupFixture::fill(*db);
  }
  QString path(const char* name) const { return files.path() + u'/' + QString::fromUtf8(name); }
  // An ASSERT inside a void helper returns only from the helper, so the test goes on running but
  // is still marked failed.
  void expectBox(size_t index, const QString& text, int style, const QString& title) {
    ASSERT_GT(boxes.shown.size(), index);
    EXPECT_EQ(boxes.shown[index].text, text);
    EXPECT_EQ(boxes.shown[index].style, style);
    EXPECT_EQ(boxes.shown[index].title, title);
  }

  QTemporaryDir files;
};

}  // namespace

TEST_F(BackupCommandsTest, TheBackupWritesTheChosenFileAndRefreshesTheCopyOfTheConfiguration) {
  // The main window starts on other values, then the row gets the fixture's again.
  db->exec(
      QStringLiteral("UPDATE configuration SET devise = 'EUR', devise_details = 'Euro', TauxTVA1 = '19,6', "
                     "taux_conversion = '1', logo = '', ligne1_entete = 'Ancienne'"));
  // The window is created after the first update, so its copy holds these values; the empty logo
  // reads as the default picture under the desktop folder.
  Form1& f = form<Form1>();
  EXPECT_EQ(f.ligne1_entete, QStringLiteral("Ancienne"));
  EXPECT_EQ(f.logo, desktop.folder.path() + QStringLiteral("/Images/Logo.bmp"));
  // A doubled quote inside the SQL literal stands for one quote.
  db->exec(
      QStringLiteral("UPDATE configuration SET devise = '€', devise_details = 'Euros', TauxTVA1 = '20', "
                     "taux_conversion = '6,55957', logo = '/home/brevix/Images/Logo.bmp', "
                     "ligne1_entete = 'L''Atelier de Seán'"));
  desktop.nextFile = path("base.bkx");
  boxes.answer(MsgResult::Ok);
  f.menuSauvegarde->trigger();

  ASSERT_EQ(boxes.shown.size(), 1u);
  expectBox(0, QStringLiteral("Sauvegarde réussie."), MsgStyle::Information,
            QStringLiteral("Résultat de l'opération"));
  // The save dialog is shown once and proposes an empty name.
  EXPECT_EQ(desktop.proposedNames, std::vector<QString>{QString()});
  EXPECT_EQ(desktop.dialogFilters, std::vector<QString>{kFilter});
  // BackupFixture::file() is the text expected for the fixture's rows.
  EXPECT_EQ(BackupFixture::contents(path("base.bkx")), BackupFixture::file());
  // Read and written by its owner alone.
  const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::ExeOwner;
  // Masks the permissions down to owner read and write plus every bit that must be off, so only
  // the owner's read and write bits may remain.
  EXPECT_EQ(QFile::permissions(path("base.bkx")) & (others | QFile::ReadOwner | QFile::WriteOwner),
            QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_TRUE(f.isEnabled());

  // The copy of the row, all but the currencies and rates; the empty calculator keeps its default.
  EXPECT_EQ(f.logo, QStringLiteral("/home/brevix/Images/Logo.bmp"));
  EXPECT_EQ(f.ligne1_entete, QStringLiteral("L'Atelier de Seán"));
  EXPECT_EQ(f.ligne5_entete, QString());
  EXPECT_EQ(f.texte_baspage, QStringLiteral("Merci ; à bientôt"));
  EXPECT_EQ(f.politesse, QStringLiteral("Veuillez agréer…"));
  EXPECT_EQ(f.solde_caisse_annee, QStringLiteral("2026"));
  EXPECT_EQ(f.libelle_client, QStringLiteral("Client"));
  EXPECT_EQ(f.libelle_port, QString());
  EXPECT_EQ(f.calculatrice, QStringLiteral(BREVIX_DEFAULT_CALCULATOR));
  // These keep the values the window was created with; the row's "19,6" reads as 19.6.
  EXPECT_EQ(f.devise, QStringLiteral("EUR"));
  EXPECT_EQ(f.devise_details, QStringLiteral("Euro"));
  EXPECT_DOUBLE_EQ(f.TauxTVA1, 19.6);
  EXPECT_DOUBLE_EQ(f.taux_conversion, 1);
  EXPECT_DOUBLE_EQ(f.TauxTVA2, 10);
}

TEST_F(BackupCommandsTest, NoFileChosenStopsEitherCommandWithItsMessage) {
  const QString before = BackupFixture::snapshot(*db);
  Form1& f = form<Form1>();
  desktop.nextFile.clear();
  // One answer per command, since each shows exactly one message.
  boxes.answer(MsgResult::Ok).answer(MsgResult::Ok);
  f.menuSauvegarde->trigger();
  f.menuRestauration->trigger();
  ASSERT_EQ(boxes.shown.size(), 2u);
  for (size_t i : {0u, 1u}) {
    expectBox(i, QStringLiteral("Merci de sélectionner un fichier"), MsgStyle::Exclamation,
              QStringLiteral("Erreur bloquante"));
  }
  // quits counts requests to end the program; 0 shows the restore stopped before its confirmation
  // question.
  EXPECT_EQ(desktop.quits, 0);
  EXPECT_EQ(BackupFixture::snapshot(*db), before);
  // The cancelled backup leaves no file behind.
  EXPECT_TRUE(QDir(files.path()).isEmpty());
}

TEST_F(BackupCommandsTest, ABackupThatCannotBeWrittenSaysWhyAndLeavesNoFile) {
  // The line break inside the value is what the backup refuses; the doubled quote is SQL escaping.
  db->exec(QStringLiteral("UPDATE client SET nom = 'O''Brien\nJr' WHERE id_client = 4"));
  Form1& f = form<Form1>();
  desktop.nextFile = path("base.bkx");
  boxes.answer(MsgResult::Ok);
  f.menuSauvegarde->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  expectBox(0,
            QStringLiteral(
                "La table « client » ne peut pas être sauvegardée : dans la ligne id_client = 4, la colonne "
                "« nom » contient un retour à la ligne.\n\nLa sauvegarde n'a pas été faite : corrigez cette "
                "valeur puis recommencez."),
            MsgStyle::Exclamation, QStringLiteral("Erreur bloquante"));
  // The folder stays empty, so no partial file remains.
  EXPECT_TRUE(QDir(files.path()).isEmpty());
}

TEST_F(BackupCommandsTest, TheRestoreAsksThenReplacesTheTablesAndEndsTheProgram) {
  const QString saved = BackupFixture::snapshot(*db);
  Form1& f = form<Form1>();
  desktop.nextFile = path("base.bkx");
  boxes.answer(MsgResult::Ok);
  f.menuSauvegarde->trigger();

  // A deleted table, a changed column and an added row, all of which the restore must undo.
  db->exec(QStringLiteral("DELETE FROM client"));
  db->exec(QStringLiteral("UPDATE facture SET est_imprime = '' WHERE id_facture = 12"));
  db->exec(QStringLiteral("INSERT INTO versement VALUES (9, 12, '2026-12-24', 'Chèque', '1,00')"));
  const QString changed = BackupFixture::snapshot(*db);

  // The dialog proposes the file chosen last; "Non" changes nothing.
  boxes.shown.clear();
  // "No" to the confirmation question stops the restore.
  boxes.answer(MsgResult::No);
  f.menuRestauration->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  expectBox(0, kQuestion, MsgStyle::InformationYesNo, QStringLiteral("Confirmation"));
  // The open dialog proposes the path chosen for the backup just before.
  EXPECT_EQ(desktop.openProposedNames, std::vector<QString>{path("base.bkx")});
  // One filter is recorded per file dialog shown: the backup's, then this restore's.
  EXPECT_EQ(desktop.dialogFilters, (std::vector<QString>{kFilter, kFilter}));
  EXPECT_EQ(BackupFixture::snapshot(*db), changed);
  EXPECT_EQ(desktop.quits, 0);

  boxes.shown.clear();
  boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
  f.menuRestauration->trigger();
  ASSERT_EQ(boxes.shown.size(), 2u);
  expectBox(0, kQuestion, MsgStyle::InformationYesNo, QStringLiteral("Confirmation"));
  expectBox(
      1,
      QStringLiteral("Restauration terminée. Vous devez Quitter et relancer Brevix pour prendre en compte \n"
                     "les changements effectués. Cliquez sur OK pour quitter."),
      MsgStyle::Information, QStringLiteral("Résultat de l'opération"));
  EXPECT_EQ(desktop.quits, 1);
  // Ending the program unloads the main window.
  EXPECT_FALSE(Forms::isLoaded<Form1>());
  EXPECT_EQ(BackupFixture::snapshot(*db), saved);
}

TEST_F(BackupCommandsTest, ARefusedRestoreChangesNothingAndTheProgramGoesOn) {
  // Refuses one amount only, so the second file fails inside the database after the file itself
  // has been read.
  db->exec(
      QStringLiteral("CREATE TRIGGER versement_refuse BEFORE INSERT ON versement FOR EACH ROW "
                     "IF NEW.montant = '666,00' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                     "'Versement refusé par la banque'; END IF"));
  const QString before = BackupFixture::snapshot(*db);
  Form1& f = form<Form1>();
  desktop.nextFile = path("restaurer.bkx");

  BackupFixture::writeFile(desktop.nextFile, "TABLE#PAYS\r\nX\r\nTABLE#ACOMPTE\r\n1#;#2\r\n");
  boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
  f.menuRestauration->trigger();
  ASSERT_EQ(boxes.shown.size(), 2u);
  expectBox(1,
            QStringLiteral(
                "Le fichier de sauvegarde est endommagé : la ligne 4 (table « acompte ») ne compte que 2 "
                "valeur(s) alors qu'il en faut 6.\n\nLa restauration n'a pas été faite : la base n'a pas été "
                "modifiée."),
            MsgStyle::Exclamation, QStringLiteral("Erreur bloquante"));
  // Even the PAYS rows, read before the damaged line, are unchanged.
  EXPECT_EQ(BackupFixture::snapshot(*db), before);

  BackupFixture::writeFile(
      desktop.nextFile, "TABLE#PAYS\r\nX\r\nTABLE#VERSEMENT\r\n5#;#12#;#01/12/2026#;#Ch\xe8que#;#666,00\r\n");
  boxes.shown.clear();
  boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
  f.menuRestauration->trigger();
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral(
      "La base de données a refusé la restauration, qui a été annulée : la base n'a pas été modifiée.\n\n")));
  EXPECT_TRUE(boxes.shown[1].text.contains(QStringLiteral("Versement refusé par la banque")));
  EXPECT_EQ(boxes.shown[1].title, QStringLiteral("Erreur bloquante"));
  // The database's refusal rolls back every table, PAYS included.
  EXPECT_EQ(BackupFixture::snapshot(*db), before);

  EXPECT_EQ(desktop.quits, 0);
  EXPECT_TRUE(Forms::isLoaded<Form1>());
  EXPECT_TRUE(f.isEnabled());
  // Dropped so the trigger is not left on the database after this test.
  db->exec(QStringLiteral("DROP TRIGGER versement_refuse"));
}

TEST_F(BackupCommandsTest, ARestoreWhoseNextKeysCannotBeSetSaysSoOnceBesideItsSuccess) {
  Form1& f = form<Form1>();
  desktop.nextFile = path("base.bkx");
  boxes.answer(MsgResult::Ok);
  f.menuSauvegarde->trigger();
  // Taken after the backup, so it matches the file's contents.
  const QString saved = BackupFixture::snapshot(*db);
  db->exec(QStringLiteral("DELETE FROM client"));

  // The program connected with an account that may write rows but not change a table.
  const ConnectionSettings account = db->lockableAccount();
  TestDatabase::admin(QStringLiteral("REVOKE ALTER ON %1.* FROM '%2'@'127.0.0.1'").arg(db->name(), account.user));
  writeConfig(account);
  // The shared connection is reopened under that account so the restore runs with its rights;
  // opening explains a failed open.
  Database::shared().close();
  QString opening;
  ASSERT_TRUE(Database::shared().open(account, &opening)) << opening.toStdString();

  boxes.shown.clear();
  // Three answers: the question, the warning about next keys, then the closing message.
  boxes.answer(MsgResult::Yes).answer(MsgResult::Ok).answer(MsgResult::Ok);
  f.menuRestauration->trigger();
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[1].title, QStringLiteral("Attention"));
  EXPECT_EQ(boxes.shown[1].style, MsgStyle::Exclamation);
  EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral(
      "Les lignes ont été restaurées, mais le numéro de la prochaine ligne des tables « acompte », « categorie », "
      "« client », « facture », « versement » et « sorties_espece » n'a pas pu être ramené à la suite des lignes "
      "restaurées : les prochaines lignes de ces tables pourront prendre des numéros plus élevés.\n\n")))
      << boxes.shown[1].text.toStdString();
  // The warning carries the database's own error text, which names the refused ALTER.
  EXPECT_TRUE(boxes.shown[1].text.contains(QStringLiteral("ALTER"))) << boxes.shown[1].text.toStdString();
  expectBox(2,
            QStringLiteral("Restauration terminée. Vous devez Quitter et relancer Brevix pour prendre en compte \n"
                           "les changements effectués. Cliquez sur OK pour quitter."),
            MsgStyle::Information, QStringLiteral("Résultat de l'opération"));
  EXPECT_EQ(desktop.quits, 1);
  // The rows are restored in full despite the warning.
  EXPECT_EQ(BackupFixture::snapshot(*db), saved);
}
