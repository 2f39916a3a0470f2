#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The four kinds of document, as stored in `type_facture`.
namespace DocumentKind {

inline const QString kDevis = QStringLiteral("Devis");
inline const QString kBonDeCommande = QStringLiteral("Bon de commande");
inline const QString kFacture = QStringLiteral("Facture");
inline const QString kAvoir = QStringLiteral("Avoir");

// The displayed number: the kind's letter (D, B, F, and A for any other kind) and the number
// zero-padded to six digits, e.g. "D000001".
QString numeroAffiche(const QString& typeFacture, int numeroFacture);

}  // namespace DocumentKind

// One kind of document and every word by which the program tells its editor apart. Each
// editor is one row; the windows that must know which editor they serve read this table.
struct EditorKind {
  QString typeFacture;          // stored in `type_facture`; also the sequence that numbers it
  QChar letter;                 // leads the displayed number
  QString noteName;             // how a transformation's note names it
  QString referencePickerWord;  // the reference picker's `type_piece`
  QString clientPickerWord;     // the client picker's `type_piece`
  QString clientFileCall;       // the client file's flag for its editor (the credit note opens the file only
                                // to correct its client); empty: none
  QString depositKind;          // the deposit window's `type_piece`; empty: no deposits
  bool hasPayments = false;     // the payment window serves it as well
  QStringList transformsInto;   // the kinds its editor makes from a stored document
  // A stored document whose `transforme` is set opens read-only (a credit note keeps its linked
  // invoice there and stays open to change).
  bool readOnlyOnceTransformed = false;
  bool anyNumberDeletable = false;  // deleted whatever its number; others only at the highest
  bool carriesPayments = true;      // the register shows its deposit, payments and balance
  bool showsBalanceState = false;   // the register shows it unpaid (red) or paid (green)
  bool showsTransformed = true;     // the register greys it once transformed
};

namespace EditorKinds {

// Quote, invoice, order and credit note, in the order the client file tries their editors.
const std::vector<EditorKind>& all();

// The row of a stored kind; nullptr for a kind the table does not know.
const EditorKind* byType(const QString& typeFacture);
// The row a picker's `type_piece` names; nullptr for a word no row uses.
const EditorKind* byClientPickerWord(const QString& word);
const EditorKind* byDepositKind(const QString& word);
// The reference picker serves the credit-note editor for any word no other row uses.
const EditorKind& byReferencePickerWord(const QString& word);

}  // namespace EditorKinds
