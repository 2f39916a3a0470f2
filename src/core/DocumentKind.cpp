/*
 * Keeps the table of the four document kinds and finds a row by any of its words. Each lookup runs
 * the shared find over the static table, returning the first row whose chosen field equals the
 * word. An empty word matches nothing, not even a row whose field is empty, so the credit note's
 * empty depositKind is never found. numeroAffiche and byReferencePickerWord rest on lookups by
 * type, and both fall back to the credit note's letter or row.
 */
#include "core/DocumentKind.h"

namespace DocumentKind {

QString numeroAffiche(const QString& typeFacture, int numeroFacture) {
  const EditorKind* kind = EditorKinds::byType(typeFacture);
  const QChar letter = kind ? kind->letter : QChar(u'A');
  // The number is padded to at least six digits and never cut: ("Facture", 42) gives "F000042",
  // and an unknown type gives "A000042".
  return letter + QStringLiteral("%1").arg(numeroFacture, 6, 10, QLatin1Char('0'));
}

}  // namespace DocumentKind

namespace EditorKinds {
namespace {

// Field is a pointer to a QString member of EditorKind; rows are tried in table order.
template <class Field>
const EditorKind* find(Field field, const QString& value) {
  for (const EditorKind& k : all()) {
    if (!value.isEmpty() && k.*field == value) return &k;
  }
  return nullptr;
}

}  // namespace

const std::vector<EditorKind>& all() {
  using namespace DocumentKind;
  // Built once, on the first call, and never changed, so the pointers and references the lookups
  // return stay valid.
  static const std::vector<EditorKind> kinds = {
      {.typeFacture = kDevis,
       .letter = u'D',
       .noteName = QStringLiteral("Devis"),
       .referencePickerWord = QStringLiteral("devis"),
       .clientPickerWord = QStringLiteral("Devis"),
       .clientFileCall = QStringLiteral("appel_devis"),
       .depositKind = QStringLiteral("Devis"),
       .hasPayments = false,
       .transformsInto = {kBonDeCommande, kFacture},
       .readOnlyOnceTransformed = true,
       .anyNumberDeletable = true,
       .carriesPayments = false,
       .showsBalanceState = false,
       .showsTransformed = true},
      {.typeFacture = kFacture,
       .letter = u'F',
       .noteName = QStringLiteral("Facture"),
       .referencePickerWord = QStringLiteral("facture"),
       .clientPickerWord = QStringLiteral("Facture"),
       .clientFileCall = QStringLiteral("appel_facture"),
       .depositKind = QStringLiteral("Facture"),
       .hasPayments = true,
       .transformsInto = {},
       .readOnlyOnceTransformed = false,
       .anyNumberDeletable = false,
       .carriesPayments = true,
       .showsBalanceState = true,
       .showsTransformed = true},
      {.typeFacture = kBonDeCommande,
       .letter = u'B',
       .noteName = QStringLiteral("Bon de commande"),
       .referencePickerWord = QStringLiteral("bon de commande"),
       .clientPickerWord = QStringLiteral("BonDeCommande"),
       .clientFileCall = QStringLiteral("appel_bdc"),
       .depositKind = QStringLiteral("Bon de commande"),
       .hasPayments = false,
       .transformsInto = {kFacture},
       .readOnlyOnceTransformed = true,
       .anyNumberDeletable = false,
       .carriesPayments = true,
       .showsBalanceState = false,
       .showsTransformed = true},
      {.typeFacture = kAvoir,
       .letter = u'A',
       .noteName = QStringLiteral("Avoir"),
       .referencePickerWord = QStringLiteral("avoir"),
       .clientPickerWord = QStringLiteral("Avoir"),
       .clientFileCall = QStringLiteral("appel_avoir"),
       .depositKind = QString(),
       .hasPayments = false,
       .transformsInto = {},
       .readOnlyOnceTransformed = false,
       .anyNumberDeletable = false,
       .carriesPayments = true,
       .showsBalanceState = false,
       .showsTransformed = false},
  };
  return kinds;
}

const EditorKind* byType(const QString& typeFacture) { return find(&EditorKind::typeFacture, typeFacture); }

const EditorKind* byClientPickerWord(const QString& word) { return find(&EditorKind::clientPickerWord, word); }

const EditorKind* byDepositKind(const QString& word) { return find(&EditorKind::depositKind, word); }

const EditorKind& byReferencePickerWord(const QString& word) {
  const EditorKind* kind = find(&EditorKind::referencePickerWord, word);
  // A word no row uses, empty included, gives the credit-note row; the dereference relies on
  // kAvoir being in the table.
  return kind ? *kind : *byType(DocumentKind::kAvoir);
}

}  // namespace EditorKinds
