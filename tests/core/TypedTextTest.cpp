#include <gtest/gtest.h>

#include "core/TypedText.h"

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

TEST(TypedText, AFieldIsNamedByItsCaptionWithoutItsColon) {
  EXPECT_EQ(TypedText::fieldName(QStringLiteral("Ajouter une nouvelle catégorie :")),
            QStringLiteral("Ajouter une nouvelle catégorie"));
  EXPECT_EQ(TypedText::fieldName(QStringLiteral("Modifier le mode de paiement séléctionné:")),
            QStringLiteral("Modifier le mode de paiement séléctionné"));
  EXPECT_EQ(TypedText::fieldName(QStringLiteral(" Désignation :")), QStringLiteral("Désignation"));
  EXPECT_EQ(TypedText::fieldName(QStringLiteral("Commentaires")), QStringLiteral("Commentaires"));
}
