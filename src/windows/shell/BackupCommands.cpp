#include "windows/shell/BackupCommands.h"

#include "core/backup/BackupFile.h"
#include "core/backup/DatabaseRestore.h"
#include "platform/MessageBox.h"
#include "windows/shell/Form1.h"

namespace BackupCommands {
namespace {

const QString kBlocking = QStringLiteral("Erreur bloquante");
const QString kResult = QStringLiteral("Résultat de l'opération");

void noFileChosen() {
  MsgBox(QStringLiteral("Merci de sélectionner un fichier"), MsgStyle::Exclamation, kBlocking);
}

// The columns of the configuration row that a backup copies into the main window's cache: all
// but the currencies and the rates. An empty logo or calculator leaves the cache's value, which
// start-up gave its default.
QStringList notCopied(const Query& row) {
  QStringList columns{QStringLiteral("devise"),          QStringLiteral("devise_details"),
                      QStringLiteral("taux_conversion"), QStringLiteral("TauxTVA1"),
                      QStringLiteral("TauxTVA2"),        QStringLiteral("TauxTVA3"),
                      QStringLiteral("TauxTVA4")};
  for (const char* withDefault : {"logo", "calculatrice"}) {
    if (row.text(withDefault).isEmpty()) columns << QString::fromUtf8(withDefault);
  }
  return columns;
}

}  // namespace

void menuSauvegarde_Click(Form1& main) {
  const QString file = main.dlgopen.showSave();
  if (file.isEmpty()) {
    noFileChosen();
    return;
  }
  QString error;
  const auto configurationSeen = [&main](const Query& row) { main.readConfiguration(row, notCopied(row)); };
  if (!BackupFile::write(main.cnx, file, configurationSeen, &error)) {
    MsgBox(error, MsgStyle::Exclamation, kBlocking);
    return;
  }
  MsgBox(QStringLiteral("Sauvegarde réussie."), MsgStyle::Information, kResult);
}

void menuRestauration_Click(Form1& main) {
  const QString file = main.dlgopen.showOpen();
  if (file.isEmpty()) {
    noFileChosen();
    return;
  }
  if (MsgBox(QStringLiteral("Voulez-vous vraiment restaurer la base Brevix à partir de ce fichier ?\n"
                            "Tout les enregistrements de la base seront écrasés"),
             MsgStyle::InformationYesNo, QStringLiteral("Confirmation")) != MsgResult::Yes) {
    return;
  }
  // The whole file is read and checked before anything is replaced; its rows are then read again
  // as they are inserted.
  const BackupFile::ReadResult read = BackupFile::read(file);
  if (!read.content) {
    MsgBox(read.error, MsgStyle::Exclamation, kBlocking);
    return;
  }
  QString error;
  QString notice;
  if (!DatabaseRestore::apply(main.cnx, *read.content, &error, &notice)) {
    MsgBox(error, MsgStyle::Exclamation, kBlocking);
    return;
  }
  // The rows are restored; what could not follow them (a table's next key) is said once, first.
  if (!notice.isEmpty()) MsgBox(notice, MsgStyle::Exclamation, QStringLiteral("Attention"));
  MsgBox(
      QStringLiteral("Restauration terminée. Vous devez Quitter et relancer Brevix pour prendre en compte \n"
                     "les changements effectués. Cliquez sur OK pour quitter."),
      MsgStyle::Information, kResult);
  main.Form_Unload(0);
}

}  // namespace BackupCommands
