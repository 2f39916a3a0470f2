/*
 * Checks the table of editor kinds for each document type. EditorKinds looks a kind up by its
 * type, by the words the reference and client pickers use and by deposit kind, and
 * DocumentKind::numeroAffiche builds the shown number. Each case checks that looking a kind up by
 * one of its own words returns the same entry, so the lookups agree with one another.
 */
#include <gtest/gtest.h>

#include "core/DocumentKind.h"

TEST(EditorKinds, EveryWordNamesItsEditorsRow) {
  struct Case {
    const char* type;
    const char* number;
    const char* referencePicker;
    const char* clientPicker;
    const char* clientFile;
    const char* deposits;
  } cases[] = {
      {"Devis", "D000012", "devis", "Devis", "appel_devis", "Devis"},
      {"Bon de commande", "B000012", "bon de commande", "BonDeCommande", "appel_bdc", "Bon de commande"},
      {"Facture", "F000012", "facture", "Facture", "appel_facture", "Facture"},
      {"Avoir", "A000012", "avoir", "Avoir", "appel_avoir", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const QString type = QString::fromUtf8(c.type);
    const EditorKind* kind = EditorKinds::byType(type);
    ASSERT_NE(kind, nullptr);
    // The shown number is a letter for the type followed by six digits, 12 giving 000012.
    EXPECT_EQ(DocumentKind::numeroAffiche(type, 12), QString::fromUtf8(c.number));
    EXPECT_EQ(kind->referencePickerWord, QString::fromUtf8(c.referencePicker));
    // byReferencePickerWord returns a reference, so the entry's address is compared.
    EXPECT_EQ(&EditorKinds::byReferencePickerWord(kind->referencePickerWord), kind);
    EXPECT_EQ(EditorKinds::byClientPickerWord(QString::fromUtf8(c.clientPicker)), kind);
    EXPECT_EQ(kind->clientFileCall, QString::fromUtf8(c.clientFile));
    // The credit note has an empty deposit kind.
    EXPECT_EQ(kind->depositKind, QString::fromUtf8(c.deposits));
  }
  // Only the invoice takes payments; only quotes are deleted whatever their number.
  EXPECT_TRUE(EditorKinds::byType(DocumentKind::kFacture)->hasPayments);
  EXPECT_TRUE(EditorKinds::byType(DocumentKind::kDevis)->anyNumberDeletable);
  EXPECT_EQ(EditorKinds::byType(DocumentKind::kDevis)->transformsInto,
            (QStringList{DocumentKind::kBonDeCommande, DocumentKind::kFacture}));
}

TEST(EditorKinds, UnknownWordsServeNoEditorButTheReferencePickersCreditNote) {
  EXPECT_EQ(EditorKinds::byType(QStringLiteral("Proforma")), nullptr);
  // An unknown type has no editor, yet still gets a number with the credit note's letter.
  EXPECT_EQ(DocumentKind::numeroAffiche(QStringLiteral("Proforma"), 7), QStringLiteral("A000007"));
  EXPECT_EQ(EditorKinds::byClientPickerWord(QString()), nullptr);
  EXPECT_EQ(EditorKinds::byDepositKind(QString()), nullptr);
  // An unknown reference picker word gives the credit note's kind: this lookup returns a
  // reference, so it always gives some entry.
  EXPECT_EQ(EditorKinds::byReferencePickerWord(QStringLiteral("autre")).typeFacture, DocumentKind::kAvoir);
}
