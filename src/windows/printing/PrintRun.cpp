#include "windows/printing/PrintRun.h"

#include "core/printing/PrintLayout.h"
#include "core/printing/PrintStore.h"
#include "platform/Desktop.h"
#include "platform/ErrorPolicy.h"
#include "platform/MainWindow.h"
#include "platform/MessageBox.h"
#include "platform/PrintPreview.h"

namespace PrintRun {
namespace {

PrintSettings settingsOf(const Configuration& f) {
  PrintSettings s;
  s.logo = f.logo;
  s.ligneEntete = {f.ligne1_entete, f.ligne2_entete, f.ligne3_entete, f.ligne4_entete, f.ligne5_entete};
  s.libelle_client = f.libelle_client;
  s.encart_devis = f.encart_devis;
  s.encart_bdc = f.encart_bdc;
  s.encart_facture = f.encart_facture;
  s.encart_avoir = f.encart_avoir;
  s.devise = f.devise;
  s.devise_details = f.devise_details;
  s.autre_devise = f.autre_devise;
  s.taux_conversion = f.taux_conversion;
  s.texte_baspage = f.texte_baspage;
  s.politesse = f.politesse;
  s.libelle_port = f.libelle_port;
  return s;
}

// What could not be read, as the message names it.
QString unreadablePart(PrintStore::Read::Part part) {
  switch (part) {
    case PrintStore::Read::Part::Document:
      return QStringLiteral("La pièce commerciale n'a pas pu être lue pour l'impression");
    case PrintStore::Read::Part::Client:
      return QStringLiteral(
          "La fiche du client de la pièce commerciale n'a pas pu être lue pour l'impression");
    case PrintStore::Read::Part::Payments:
      return QStringLiteral("Les versements de la facture n'ont pas pu être lus pour l'impression");
  }
  return {};
}

// A document deleted from another workstation since the register showed it: the user is told, and
// the register shows what is stored.
void gone(MainWindow& f) {
  reportDocumentGone();
  f.Refresh_ListItems();
}

}  // namespace

void btn_imprimer_Click(MainWindow& f) {
  // The print reads several statements: its first failure is said, the ones that follow are not.
  const DatabaseAction action;
  // Settings changed from another workstation reach the printout; the calculator keeps its path.
  QString error;
  if (!PrintStore::rereadConfiguration(f.cnx, f, &error)) {
    reportUnreadable(QStringLiteral("La configuration n'a pas pu être lue pour l'impression"), error);
    return;
  }
  if (f.logo.isEmpty()) f.logo = Desktop::current().programFolder() + QStringLiteral("/Images/Logo.bmp");

  const std::optional<int> selected = f.takeSelectedDocument();
  if (!selected) {
    MsgBox(QStringLiteral("Aucune piéce commerciale à imprimer !"), MsgStyle::Exclamation,
           QStringLiteral("Erreur bloquante"));
    return;
  }
  const int id = *selected;

  // The document is read whole before it is marked printed: a read that does not finish prints
  // nothing and leaves the document as it was.
  const PrintStore::Read read = PrintStore::read(f.cnx, id);
  if (read.unread) {
    reportUnreadable(unreadablePart(*read.unread), read.error);
    return;
  }
  if (!read.document) {
    gone(f);
    return;
  }

  // The document is marked printed before it is drawn, and the register shows it so. A marking
  // that is refused prints nothing: a document handed out would be shown as never printed.
  const WriteResult marked = PrintStore::markPrinted(f.cnx, id);
  if (marked.status == WriteResult::Status::Refused) {
    reportDatabaseError(marked.error);
    return;
  }
  if (marked.status == WriteResult::Status::Missing) {
    gone(f);
    return;
  }
  // A register that cannot be read again says so itself; the document, read whole, still prints.
  f.Refresh_ListItems();

  const PrintedDocument& document = *read.document;
  const std::vector<PrintOperation> pages = PrintLayout::operations(document, settingsOf(f));
  PrintPreview::current().show(pages, (document.kind + u' ' + document.numeroAffiche).trimmed());
}

}  // namespace PrintRun
