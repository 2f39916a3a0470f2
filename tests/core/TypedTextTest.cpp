/*
 * Tests TypedText's checks that typed text can be written into a backup file and read back from
 * it. Text is refused for a character the backup cannot hold, for the "#;#" value separator, or
 * for a trailing "#;" that would merge with the next separator. It is also refused for a line
 * break or a table-header word in some columns, and in comments for a line-break mark "#;R;#" that
 * would not read back as typed. refusal returns an optional French message naming the field and
 * the cause. Composed values built by DocumentText let one message name every field behind a
 * fault, and keptComments chooses the text to write back for comments left unchanged.
 */
#include <gtest/gtest.h>

#include "core/ClientRecord.h"
#include "core/DocumentText.h"
#include "core/TypedText.h"

// Lets googletest print a QString as quoted UTF-8 in failure output.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Fields are checked in order and the first character that cannot be stored is named along with
// its field. That is why "Ł" in Prénom is reported before "ř" in Ville. Accented Latin letters,
// "Œ", "€" and guillemets pass, while "ř", "Ł" and an emoji are refused, and an empty list is
// never refused.
TEST(TypedText, NamesTheFirstCharacterABackupCannotHoldAndItsField) {
  struct Case {
    std::vector<TypedText::Field> fields;
    const char* character;  // nullptr: every text can be stored
    const char* field;
  } cases[] = {
      {{{"Nom", "Dvořák"}}, "ř", "Nom"},
      {{{"Nom", "Müller"}, {"Ville", "Œuvre & Cie, 10 €, « ok »"}}, nullptr, nullptr},
      {{{"Nom", "Müller"}, {"Prénom", "Łukasz"}, {"Ville", "Dvořák"}}, "Ł", "Prénom"},
      {{{"Justificatif de la sortie", "Reçu 😀"}}, "😀", "Justificatif de la sortie"},
      {{}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<QString> refusal = TypedText::refusal(c.fields);
    if (!c.character) {
      EXPECT_FALSE(refusal.has_value()) << refusal->toStdString();
      continue;
    }
    ASSERT_TRUE(refusal.has_value()) << c.character;
    EXPECT_EQ(
        *refusal,
        QStringLiteral("Le caractère « %1 » du champ « %2 » ne peut pas être enregistré : une sauvegarde "
                       "de la base ne pourrait pas le contenir.\n\nRemplacez-le par un autre caractère, "
                       "puis recommencez.")
            .arg(QString::fromUtf8(c.character), QString::fromUtf8(c.field)));
  }
}

// fieldName trims surrounding spaces and a trailing colon, with or without a space before it. A
// caption without a colon is kept as it is.
TEST(TypedText, AFieldIsNamedByItsCaptionWithoutItsColon) {
  EXPECT_EQ(TypedText::fieldName(QStringLiteral("Ajouter une nouvelle catégorie :")),
            QStringLiteral("Ajouter une nouvelle catégorie"));
  EXPECT_EQ(TypedText::fieldName(QStringLiteral("Modifier le mode de paiement séléctionné:")),
            QStringLiteral("Modifier le mode de paiement séléctionné"));
  EXPECT_EQ(TypedText::fieldName(QStringLiteral(" Désignation :")), QStringLiteral("Désignation"));
  EXPECT_EQ(TypedText::fieldName(QStringLiteral("Commentaires")), QStringLiteral("Commentaires"));
}

// A Field carries its caption, value, table and column, and the verdict depends on the column. A
// value ending in "#;" passes in client.tva but is refused in configuration.libelle_port.
// "TABLE#ACOMPTE" is refused in mode_paiement but passes in categorie. Stray '#' and "#;" that
// never form a separator pass.
TEST(TypedText, ATextIsCheckedAsItsColumnWillHoldItInABackupLine) {
  struct Case {
    const char* name;
    TypedText::Field field;
    const char* refusal;  // nullptr: it can be stored
  } const cases[] = {
      {"the separator inside a value", {"Nom Société", "A#;#B", "client", "societe"},
       "Le champ « Nom Société » ne peut pas être enregistré : une sauvegarde de la base ne pourrait pas "
       "contenir sa valeur « A#;#B », qui contient « #;# », le séparateur des valeurs du fichier.\n\nModifiez ce "
       "texte, puis recommencez."},
      {"half a separator before the next value", {"Nom Société", "ACME#;", "client", "societe"},
       "Le champ « Nom Société » ne peut pas être enregistré : une sauvegarde de la base ne pourrait pas "
       "contenir sa valeur « ACME#; », qui se termine par « #; », qui se confondrait avec le séparateur "
       "suivant.\n\nModifiez ce texte, puis recommencez."},
      {"half a separator in a table's last column", {"TVA Intra", "FR#;", "client", "tva"}, nullptr},
      {"half a separator in the configuration's last column", {"Libellé", "Port#;", "configuration", "libelle_port"},
       "Le champ « Libellé » ne peut pas être enregistré : une sauvegarde de la base ne pourrait pas contenir sa "
       "valeur « Port#; », qui se termine par « #; », qui se confondrait avec le séparateur suivant.\n\nModifiez "
       "ce texte, puis recommencez."},
      {"a payment mode named as a table's header", {"Mode", "TABLE#ACOMPTE", "mode_paiement", "mode_paiement"},
       "Le champ « Mode » ne peut pas être enregistré : une sauvegarde de la base ne pourrait pas contenir sa "
       "valeur « TABLE#ACOMPTE », qui vaut « TABLE#ACOMPTE », qui serait relu comme le début d'une "
       "table.\n\nModifiez ce texte, puis recommencez."},
      {"a category named as a table's header", {"Catégorie", "TABLE#ACOMPTE", "categorie", "categorie"}, nullptr},
      {"a line break", {"Justificatif", "Reçu\r\n2", "sorties_espece", "justificatif_sortie"},
       "Le champ « Justificatif » ne peut pas être enregistré : une sauvegarde de la base ne pourrait pas "
       "contenir sa valeur « Reçu\r\n2 », qui contient un retour à la ligne.\n\nModifiez ce texte, puis "
       "recommencez."},
      {"marks that make no separator", {"Adresse", "#2 rue #; bis #", "client", "adresse"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<QString> refusal = TypedText::refusal(std::vector<TypedText::Field>{c.field});
    if (!c.refusal) {
      EXPECT_FALSE(refusal.has_value()) << refusal->toStdString();
    } else {
      EXPECT_EQ(refusal.value_or(QString()), QString::fromUtf8(c.refusal));
    }
  }
}

// composeFicheClient joins the client fields with ';'. "ACME#" followed by "#2 rue" makes
// "ACME#;#2 rue", so the separator spans two fields and both captions are named.
TEST(TypedText, AComposedValueNamesTheFieldsThatMakeItsFault) {
  ClientRow acme;
  acme.societe = QStringLiteral("ACME#");
  acme.adresse = QStringLiteral("#2 rue");
  EXPECT_EQ(TypedText::refusal(DocumentText::composeFicheClient(acme)).value_or(QString()),
            QStringLiteral("Les champs « Nom Société » et « Adresse » ne peuvent pas être enregistrés ainsi : une "
                           "sauvegarde de la base ne pourrait pas contenir la fiche du client que garde chaque "
                           "pièce, « ACME#;#2 rue;;;;;;; », qui contient « #;# », le séparateur des valeurs du "
                           "fichier.\n\nModifiez l'un de ces textes, puis recommencez."));
  ClientRow person;
  person.nom = QStringLiteral("Martin");
  person.prenom = QStringLiteral("Jean");
  person.email = QStringLiteral("jean@martin.fr#");
  // Here the email's trailing '#' alone makes the fault, so only Email is named. Without the '#'
  // the record passes.
  const std::optional<QString> email = TypedText::refusal(DocumentText::composeFicheClient(person));
  ASSERT_TRUE(email.has_value());
  EXPECT_TRUE(email->startsWith(QStringLiteral("Le champ « Email » ne peut pas être enregistré ainsi")))
      << email->toStdString();
  person.email = QStringLiteral("jean@martin.fr");
  EXPECT_FALSE(TypedText::refusal(DocumentText::composeFicheClient(person)).has_value());

  // A long value is shown by its part around the fault.
  const QString lines = QStringLiteral("R;Vis;1;1,000;20;0|").repeated(5);
  const TypedText::Composed contenu = DocumentText::composeContenu(
      {{"R", "Vis", "1", "1,000", "20", "0"}, {"R#", "#D", "1", "1,000", "20", "0"}},
      [](int line, int field) { return QStringLiteral("champ %1 de la ligne %2").arg(field).arg(line); });
  EXPECT_TRUE(TypedText::refusal(contenu)->contains(
      QStringLiteral("« champ 0 de la ligne 2 » et « champ 1 de la ligne 2 »")));
  TypedText::Composed longValue{.what = QStringLiteral("les lignes"), .table = QStringLiteral("facture"),
                                .column = QStringLiteral("contenu")};
  // A long value is cut around the fault. Here the excerpt keeps one 19-character line on each
  // side of "A#;#B", framed by ellipses.
  longValue.add(QStringLiteral("Lignes"), lines + QStringLiteral("A#;#B") + lines);
  EXPECT_TRUE(TypedText::refusal(longValue)->contains(QStringLiteral("« …R;Vis;1;1,000;20;0|A#;#BR;Vis;1;1,000;20;0|… »")))
      << TypedText::refusal(longValue)->toStdString();
}

// A comment's line breaks are stored as the mark "#;R;#". A comment is refused when its stored
// form would hold "#;#", or when the mark already appears in the typed text. That includes a mark
// formed across a typed break and in any letter case, since the invoice editor finds it that way.
// "\r\n" counts as one break, and no-break spaces and the euro sign are accepted.
TEST(TypedText, CommentsMustReadBackAsTypedByEveryReaderAndFitABackup) {
  // Every reader: the quote and order editors and the printout find the line-break mark as
  // written, the invoice and credit-note editors in any letter case.
  struct Case {
    const char* typed;
    const char* mark;  // the mark the refusal names; nullptr: not refused for it
    bool refused;
  } const cases[] = {
      {"Remise\nsuite", nullptr, false},
      {"Remise #\nsuite", nullptr, false},          // "Remise ##;R;#suite" reads back
      {"Remise #;\nsuite", nullptr, true},          // "Remise #;#;R;#suite" holds "#;#"
      {"Remise\n;# suite", nullptr, true},          // "Remise#;R;#;# suite" holds "#;#"
      {"voir #;R;# plus bas", "#;R;#", true},       // read back as a line break
      {"a #;R;\nsuite", "#;R;#", true},             // read back as "a \n;R;#suite"
      {"voir#;r;#annexe", "#;r;#", true},           // the invoice editor reads it as a line break
      {"voir #;R;\n#annexe", "#;R;#", true},        // "#;R;#;R;##annexe"
      {"voir #;r;\n#annexe", "#;R;#", true},        // the invoice editor reads "#;r;#" there
      {"ligne\r\nsuivante", nullptr, false},
      {"Prix\u00a0: 50\u00a0\u20ac\nR\u00e9gl\u00e9", nullptr, false},  // no-break spaces are stored
      {"#;R;\n#", "#;R;#", true},
      {"#;R #\n;R;#", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<QString> refused =
        TypedText::commentsRefusal(QStringLiteral("Commentaires"), QString::fromUtf8(c.typed));
    ASSERT_EQ(refused.has_value(), c.refused) << refused.value_or(QString()).toStdString();
    if (!c.mark) continue;
    EXPECT_TRUE(refused->startsWith(QStringLiteral("Le champ « Commentaires » ne peut pas être enregistré tel qu'il "
                                                   "est saisi : « %1 » y marque un retour à la ligne")
                                        .arg(QString::fromUtf8(c.mark))))
        << refused->toStdString();
  }
}

// keptComments receives the comment as stored and as the box shows it. If a backup can hold the
// stored text, that text is written back unchanged, even with a lowercase mark. Otherwise its
// "\r\n" and "\n" breaks are rewritten as "#;R;#".
TEST(TypedText, CommentsLeftUnchangedGoBackAsStoredOrInTheProgramsOwnFormWhenABackupCannotHoldThem) {
  struct Case {
    const char* stored;
    const char* shown;    // as the comment box shows them
    const char* written;  // nullptr: refused
    const char* names;    // what the refusal names
  } const cases[] = {
      {"a#;r;#b", "a\nb", "a#;r;#b", nullptr},                 // a backup holds it: kept as stored
      {"un\r\ndeux\ntrois", "un\ndeux\ntrois", "un#;R;#deux#;R;#trois", nullptr},
      {"a\r\nb#;R;#c", "a\nb\nc", "a#;R;#b#;R;#c", nullptr},
      {"x#;r;#y\nz", "x#;r;#y\nz", nullptr, "« #;r;# » y marque un retour à la ligne"},  // a quote's text
      {"Fl\u00e8che \u2192\nici", "Fl\u00e8che \u2192\nici", nullptr, "Le caractère « \u2192 » du champ « Commentaires »"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const TypedText::CommentsToStore kept = TypedText::keptComments(
        QStringLiteral("Commentaires"), QString::fromUtf8(c.stored), QString::fromUtf8(c.shown));
    if (c.written) {
      EXPECT_FALSE(kept.refusal.has_value()) << kept.refusal.value_or(QString()).toStdString();
      EXPECT_EQ(kept.value, QString::fromUtf8(c.written));
    } else {
      ASSERT_TRUE(kept.refusal.has_value());
      EXPECT_TRUE(kept.refusal->contains(QString::fromUtf8(c.names))) << kept.refusal->toStdString();
    }
  }
}
