#include "windows/printing/PrintRun.h"

#include "core/printing/PrintLayout.h"
#include "core/printing/PrintStore.h"
#include "platform/Desktop.h"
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

}  // namespace

void btn_imprimer_Click(MainWindow& f) {
  // Settings changed from another workstation reach the printout; the calculator keeps its path.
  Query configuration = PrintStore::configuration(f.cnx);
  while (configuration.next()) f.readConfiguration(configuration, {QStringLiteral("calculatrice")});
  if (f.logo.isEmpty()) f.logo = Desktop::current().programFolder() + QStringLiteral("/Images/Logo.bmp");

  const std::optional<int> selected = f.takeSelectedDocument();
  if (!selected) {
    MsgBox(QStringLiteral("Aucune piéce commerciale à imprimer !"), MsgStyle::Exclamation,
           QStringLiteral("Erreur bloquante"));
    return;
  }
  const int id = *selected;

  // The document is marked printed before it is drawn, and the register shows it so.
  PrintStore::markPrinted(f.cnx, id);
  f.Refresh_ListItems();

  const PrintedDocument document = PrintStore::read(f.cnx, id);
  const std::vector<PrintOperation> pages = PrintLayout::operations(document, settingsOf(f));
  PrintPreview::current().show(pages, (document.kind + u' ' + document.numeroAffiche).trimmed());
}

}  // namespace PrintRun
