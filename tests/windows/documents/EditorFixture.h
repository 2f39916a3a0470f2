#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "AppFixture.h"
#include "platform/Forms.h"
#include "windows/documents/DocumentEditor.h"
#include "windows/shell/Form1.h"

// A window test of the document editors: the main window started on a fresh database, and small
// helpers to store clients and documents and to type lines into an editor.
class EditorTest : public AppTest {
 protected:
  Form1& main() { return form<Form1>(); }

  void client(int id, const char* civilite, const char* nom, const char* prenom, const char* societe) {
    db->exec(QStringLiteral("INSERT INTO client (id_client, date_creation, civilite, nom, prenom, societe) "
                            "VALUES (?, '2026-01-01', ?, ?, ?, ?)"),
             {id, civilite, nom, prenom, societe});
  }

  // The client ACME (id 1) and the category "Travaux" (id 5) that most stored documents name.
  void acmeAndTravaux() {
    client(1, "", "", "", "ACME");
    db->exec(QStringLiteral("INSERT INTO categorie (id_categorie, categorie) VALUES (5, 'Travaux')"));
  }

  struct Doc {
    int id = 0;
    const char* type = "Devis";
    int numero = 1;
    int idClient = 1;
    const char* contenu = "R;D;1;10,000;20;0|";
    const char* port = "0";
    const char* acompte = "0";
    const char* commentaires = "";
    int idCategorie = 0;
    const char* transforme = "";
    const char* date = "2026-11-03";
  };
  void document(const Doc& d) {
    db->exec(
        QStringLiteral("INSERT INTO facture (id_facture, numero_facture, type_facture, id_client, client, "
                       "date_creation, date_echeance, contenu, port, acompte, commentaires, id_categorie, "
                       "transforme) VALUES (?, ?, ?, ?, 'Client;;;;;;;;', ?, ?, ?, ?, ?, ?, ?, ?)"),
        {d.id, d.numero, d.type, d.idClient, d.date, d.date, d.contenu, d.port, d.acompte, d.commentaires,
         d.idCategorie, d.transforme});
  }

  // Opens the register's row of a document, as a double-click does.
  void openStored(int id) {
    Form1& f = main();
    f.setEnabled(true);
    f.Refresh_ListItems();
    for (int i = 0; i < f.List->topLevelItemCount(); ++i) {
      if (f.List->topLevelItem(i)->data(0, Qt::UserRole).toString() == QStringLiteral("%1#").arg(id)) {
        f.List->setCurrentItem(f.List->topLevelItem(i));
      }
    }
    f.List_DblClick();
  }

  // The register's row of a document; nullptr when the register does not list it.
  QTreeWidgetItem* registerRow(int id) {
    Form1& f = main();
    for (int i = 0; i < f.List->topLevelItemCount(); ++i) {
      if (f.List->topLevelItem(i)->data(0, Qt::UserRole).toString() == QStringLiteral("%1#").arg(id)) {
        return f.List->topLevelItem(i);
      }
    }
    return nullptr;
  }
  // Opens a document as the user does: "&Rafraichir", a click on its register row, then Enter.
  DocumentEditor& openFromRegister(int id, const QString& type) {
    Form1& f = main();
    f.show();
    press(f.btn_rafraichir);
    QTreeWidgetItem* item = registerRow(id);
    EXPECT_NE(item, nullptr) << "no register row for document " << id;
    if (item) {
      QTest::mouseClick(f.List->viewport(), Qt::LeftButton, {}, f.List->visualItemRect(item).center());
      QTest::keyClick(f.List, Qt::Key_Return);
    }
    return *Forms::byRole<DocumentEditor>(type);
  }

  // Clicks a button as the user does: only one that is shown and enabled can be clicked.
  static void press(QPushButton* button) {
    ASSERT_TRUE(button->isVisible()) << button->text().toStdString() << " is hidden";
    ASSERT_TRUE(button->isEnabled()) << button->text().toStdString() << " is disabled";
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // Leaves an editor as its cancel does: emptied, hidden, the main window enabled again.
  static void leave(DocumentEditor& editor) {
    editor.ClearFormDevis();
    editor.hide();
    form<Form1>().setEnabled(true);
  }

  // Fills the line-entry strip; `rate` is selected in the rate list ("" selects none).
  static void enter(DocumentEditor& e, const char* ref, const char* qte, const char* price, const char* rate,
                    bool ttc = false, const char* discount = "0") {
    e.reference->setText(QString::fromUtf8(ref));
    e.designation->setText(QStringLiteral("Désignation ") + QString::fromUtf8(ref));
    e.qte->setText(QString::fromUtf8(qte));
    e.puht->setText(QString::fromUtf8(price));
    e.r->setText(QString::fromUtf8(discount));
    e.tva->setCurrentIndex(e.tva->findText(QString::fromUtf8(rate)));
    (ttc ? e.ttc : e.ht)->setChecked(true);
  }
  static void addLine(DocumentEditor& e, const char* qte, const char* price, const char* rate,
                      const char* discount = "0") {
    enter(e, "REF", qte, price, rate, false, discount);
    e.btn_ajouter->click();
  }

  static QStringList rowCells(const DocumentEditor& e, int row) {
    QStringList cells;
    const QTreeWidgetItem* item = e.ListDevis->topLevelItem(row);
    for (int i = 0; i < 7; ++i) cells << item->text(i);
    return cells;
  }
  static QStringList figures(const DocumentEditor& e) {
    return {e.bases_ht->text(), e.total_remise->text(),    e.mt_tva->text(),
            e.totaux->text(),   e.total_ttc_devis->text(), e.total_fr->text()};
  }
  static int indexOfKey(const QComboBox* combo, const char* key) {
    return combo->findData(QString::fromUtf8(key));
  }
};
