/*
 * Builds the fixed settings and documents that the printing tests feed to the layout code. It also
 * turns recorded print operations into one readable line each, so a test can compare a whole page
 * as a list of strings. settings() and document() return fresh values on each call, and lines()
 * makes repeated article records for long documents. The two describe() overloads do the
 * formatting, the list one over a slice of the operations.
 */
#pragma once

#include <QStringList>
#include <vector>

#include "core/printing/PrintLayout.h"
#include "core/printing/PrintOperations.h"

// The settings and documents the printing tests print, and the operations as readable lines:
//   T(x,y) size colour [bold] "text"     L(x1,y1)-(x2,y2)     P(x,y) path
//   BEGIN, NEWPAGE, END
namespace PrintTestData {

inline PrintSettings settings() {
  PrintSettings s;
  s.logo = QStringLiteral("/logo.bmp");
  s.ligneEntete = {QStringLiteral("Brevix SARL"), QStringLiteral("12 rue des Lilas"),
                   QStringLiteral("69003 LYON"), QStringLiteral("Tél. 04 00 00 00 00"),
                   QStringLiteral("SIRET 123")};
  s.libelle_client = QStringLiteral("Client");
  s.encart_devis = QStringLiteral("DEVIS");
  s.encart_bdc = QStringLiteral("BON DE COMMANDE");
  s.encart_facture = QStringLiteral("FACTURE");
  s.encart_avoir = QStringLiteral("AVOIR");
  s.devise = QStringLiteral("EUR");
  s.devise_details = QStringLiteral("Euros");
  s.autre_devise = QStringLiteral("FRF");
  s.taux_conversion = 6.55957;
  s.texte_baspage = QStringLiteral("Merci de votre confiance.");
  s.politesse = QStringLiteral(
      "Nous vous prions d'agréer, Madame, Monsieur, l'expression de nos salutations distinguées.");
  s.libelle_port = QStringLiteral("Port");
  return s;
}

// Two lines, the first with a designation on two lines: bases 255,50, discount 25,10,
// VAT 45,4275, carriage 12,50, total 288,3275.
inline PrintedDocument document(const QString& kind, const QString& numero) {
  PrintedDocument d;
  d.kind = kind;
  d.numeroAffiche = numero;
  d.date = QStringLiteral("05/12/2026");
  d.clientName = QStringLiteral("Durand SA");
  d.address = QStringLiteral("3 place Bellecour");
  d.postcode = QStringLiteral("69002");
  d.town = QStringLiteral("Lyon");
  // Each record ends with '|' and has six ';' fields. The figures above come out when the third
  // and fourth fields are read as quantity and unit price, the fifth as VAT rate and the sixth as
  // discount percent: 2 × 125,5 = 251, less 10 % is 225,9, taxed 45,18 at 20 %; then 1,5 × 3 =
  // 4,5, taxed 0,2475 at 5,5 %.
  d.contenu = QStringLiteral(
      "REF1;Installation du poste de travail complet;2;125,500;20;10|REF2;Câble;1,5;3,000;5,5;0|");
  d.port = QStringLiteral("12,5");
  d.acompte = QStringLiteral("50");
  d.comments = QStringLiteral("Livraison le matin - Accès par la cour");
  return d;
}

// `count` lines "R1;Article 1;1;10,000;20;0|" ...
inline QString lines(int count, const QString& designation = QString()) {
  QString contenu;
  // A count of zero or less gives an empty string. The first arg() fills %1 with the number and
  // the second then fills %2, so a given designation is repeated unchanged on every line.
  for (int i = 1; i <= count; ++i) {
    contenu += QStringLiteral("R%1;%2;1;10,000;20;0|")
                   .arg(i)
                   .arg(designation.isEmpty() ? QStringLiteral("Article %1").arg(i) : designation);
  }
  return contenu;
}

inline QString describe(const PrintOperation& o) {
  switch (o.type) {
    case PrintOperation::Type::BeginDocument:
      return QStringLiteral("BEGIN");
    case PrintOperation::Type::NewPage:
      return QStringLiteral("NEWPAGE");
    case PrintOperation::Type::EndDocument:
      return QStringLiteral("END");
    case PrintOperation::Type::Picture:
      return QStringLiteral("P(%1,%2) %3").arg(o.x).arg(o.y).arg(o.text);
    case PrintOperation::Type::Line:
      // Black lines carry no suffix, so only coloured lines show their colour number.
      return QStringLiteral("L(%1,%2)-(%3,%4)").arg(o.x).arg(o.y).arg(o.x2).arg(o.y2) +
             (o.colour == PrintColour::kBlack ? QString() : QStringLiteral(" colour %1").arg(o.colour));
    case PrintOperation::Type::Text: {
      QString colour = QString::number(o.colour);
      if (o.colour == PrintColour::kBlack) colour = QStringLiteral("black");
      if (o.colour == PrintColour::kBlue) colour = QStringLiteral("blue");
      if (o.colour == PrintColour::kNavy) colour = QStringLiteral("navy");
      // The last four values go in one arg() call, so a text that holds a % marker is not expanded
      // again. Bold and a font other than Arial appear only when set, e.g. T(10,20) 12 navy bold
      // "DEVIS".
      return QStringLiteral("T(%1,%2) %3 %4%5%6 \"%7\"")
          .arg(o.x)
          .arg(o.y)
          .arg(o.size)
          .arg(colour, o.bold ? QStringLiteral(" bold") : QString(),
               o.font == QLatin1String("Arial") ? QString() : QStringLiteral(" font ") + o.font, o.text);
    }
  }
  // Reached only for a type value outside the listed cases, and gives an empty line.
  return {};
}

inline QStringList describe(const std::vector<PrintOperation>& operations, size_t from = 0,
                            size_t to = SIZE_MAX) {
  QStringList lines;
  // Describes the half-open range [from, to) clipped to the vector's end, so the defaults cover
  // every operation and a from at or past the end gives an empty list.
  for (size_t i = from; i < std::min(to, operations.size()); ++i) lines << describe(operations[i]);
  return lines;
}

}  // namespace PrintTestData
