/*
 * Reads a typed displayed number into its kind and numero, escapes text for a LIKE search, and
 * lists the client names the search offers. readNumber checks the letter, then the length, then
 * the digits, and reports the first check that fails.
 */
#include "core/DocumentSearch.h"

#include "core/Database.h"
#include "core/DocumentKind.h"

namespace DocumentSearch {

Number readNumber(const QString& typed) {
  Number n;
  const QChar letter = typed.isEmpty() ? QChar() : typed.at(0);
  if (letter == u'F') {
    n.typeFacture = DocumentKind::kFacture;
  } else if (letter == u'D') {
    n.typeFacture = DocumentKind::kDevis;
  } else if (letter == u'B') {
    n.typeFacture = DocumentKind::kBonDeCommande;
  } else if (letter == u'A') {
    n.typeFacture = DocumentKind::kAvoir;
  } else {
    n.outcome = Number::Outcome::UnknownLetter;
    return n;
  }
  if (typed.size() != 7) {
    n.outcome = Number::Outcome::WrongLength;
    return n;
  }
  // Six plain digits: no sign, blank or other form of a number.
  for (const QChar c : QStringView(typed).sliced(1)) {
    if (c < u'0' || c > u'9') {
      n.outcome = Number::Outcome::NotANumber;
      return n;
    }
  }
  // E.g. "F000042" gives the kind Facture and numero 42; six digits always fit an int.
  n.numero = typed.sliced(1).toInt();
  return n;
}

QString containsPattern(const QString& text) {
  QString escaped = text;
  // Backslashes go first, or the backslashes added before % and _ would be doubled as well.
  escaped.replace(u'\\', QStringLiteral("\\\\"));
  escaped.replace(u'%', QStringLiteral("\\%"));
  escaped.replace(u'_', QStringLiteral("\\_"));
  return u'%' + escaped + u'%';
}

QStringList clientNames(const Database& db, QString* error) {
  QStringList names;
  Query q = db.run(QStringLiteral("SELECT nom, prenom, societe FROM client ORDER BY nom, societe"));
  while (q.next()) {
    const QString nom = q.text("nom");
    names << (nom.isEmpty() ? q.text("societe") : nom + u' ' + q.text("prenom"));
  }
  if (!q.ok()) {
    *error = q.error();
    names.clear();
  }
  return names;
}

}  // namespace DocumentSearch
