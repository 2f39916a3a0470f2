/*
 * Sums a year's money received, month by month, from two tables: the payments and the deposits.
 * Each table is read either whole or joined to the invoice to keep one category. Each row's stored
 * date is mapped to the day it counts on, and its amount is added to that month. A deposit with a
 * provenance is skipped. A database failure makes the whole result a refusal. An amount that
 * cannot be parsed stops the sum with a message naming that amount, and the months keep what was
 * summed so far.
 */
#include "core/stats/TurnoverFigures.h"

#include <QDate>
#include <optional>

#include "core/Database.h"
#include "core/DateText.h"
#include "core/NumberText.h"

namespace TurnoverFigures {

namespace {

std::optional<int> wholeNumber(const QString& text) {
  bool ok = false;
  // Surrounding spaces are allowed; "2009x" or an empty text gives nothing.
  const int value = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

// No figure: the database's words.
Result refusal(const QString& words) {
  Result r;
  r.error = words;
  r.refused = true;
  return r;
}

}  // namespace

Result compute(const Database& db, const QString& annee, const QString& idCategorie) {
  Result r;
  const bool allCategories = idCategorie.isEmpty();
  // A single category's name is known only after the lookup at the end, so it starts empty.
  r.categoryName = allCategories ? QStringLiteral("Toutes catégories confondues") : QString();
  const std::optional<int> year = wholeNumber(annee);
  const std::optional<int> category = allCategories ? std::optional<int>(0) : wholeNumber(idCategorie);
  // An unreadable year or id returns all twelve months at 0 with no error, which charts as an
  // empty year rather than a failure.
  if (!year || *year < 1 || *year > 9999 || !category) return r;

  // Each table has a query for every document, a query joined to the invoice to filter one
  // category, its date column, and a flag for deposits, whose provenance must be checked.
  struct Source {
    const char* all;
    const char* ofCategory;
    const char* date;
    bool deposits;
  };
  const Source sources[] = {
      {"SELECT CAST(date_versement AS CHAR) AS date_versement, montant FROM versement "
       "WHERE date_versement BETWEEN ? AND ?",
       "SELECT CAST(v.date_versement AS CHAR) AS date_versement, v.montant FROM versement v "
       "INNER JOIN facture f ON f.id_facture = v.id_facture "
       "WHERE v.date_versement BETWEEN ? AND ? AND f.id_categorie = ?",
       "date_versement", false},
      {"SELECT CAST(date_acompte AS CHAR) AS date_acompte, montant, provenance FROM acompte "
       "WHERE date_acompte BETWEEN ? AND ?",
       "SELECT CAST(a.date_acompte AS CHAR) AS date_acompte, a.montant, a.provenance FROM acompte a "
       "INNER JOIN facture f ON f.id_facture = a.id_facture "
       "WHERE a.date_acompte BETWEEN ? AND ? AND f.id_categorie = ?",
       "date_acompte", true},
  };
  // Dates with a part 0 count in the year too ('2009-00-00' comes before 1 January).
  const StoredDate first = DateText::firstCountedOn(QDate(*year, 1, 1));
  const QDate last(*year, 12, 31);
  for (const Source& source : sources) {
    // The bound values follow the placeholders in order: first and last, then the category id,
    // which only the joined query has.
    Query q = allCategories ? db.run(QString::fromLatin1(source.all), {first, last})
                            : db.run(QString::fromLatin1(source.ofCategory), {first, last, *category});
    while (q.next()) {
      // A deposit with a provenance is one carried over from elsewhere; skipping it counts each
      // deposit once.
      if (source.deposits && !q.text("provenance").isEmpty()) continue;
      const QVariant stored = q.value("montant");
      if (stored.isNull()) continue;  // no amount counts nothing
      const QString amount = q.text("montant");
      const std::optional<double> value = NumberText::parse(amount);
      if (!value) {
        r.error = QStringLiteral("Le montant enregistré « %1 » n'est pas un nombre.").arg(amount);
        return r;
      }
      // A day 0 counts in its month, a month 0 in January; a date that counts in no month of
      // the year indexes none.
      const QDate day = q.date(source.date).countedDay();
      // For example, '2009-00-00' lands on 1 January 2009 and adds to months[0]; the year check
      // keeps the index within 0 to 11.
      if (!day.isValid() || day.year() != *year) continue;
      r.months[day.month() - 1] += *value;
    }
    // Rows cut short would chart part of the year as all of it.
    if (!q.ok()) return refusal(q.error());
  }

  if (!allCategories) {
    Query q = db.run(QStringLiteral("SELECT categorie FROM categorie WHERE id_categorie = ?"), {*category});
    while (q.next()) r.categoryName = q.text("categorie");
    if (!q.ok()) return refusal(q.error());
  }
  return r;
}

QString title(const QString& annee, const QString& categoryName) {
  return QStringLiteral("Chiffre d'affaire par mois pour l'année ") + annee + QStringLiteral(" (") +
         categoryName + u')';
}

QString verticalAxisTitle(const QString& currencyDetails) {
  return QStringLiteral("Chiffre d'affaire (en ") + currencyDetails + u')';
}

const QStringList& monthLabels() {
  static const QStringList labels = {
      QStringLiteral("Janv."), QStringLiteral("Fév."), QStringLiteral("Mars"),   QStringLiteral("Avril"),
      QStringLiteral("Mai"),   QStringLiteral("Juin"), QStringLiteral("Juill."), QStringLiteral("Août"),
      QStringLiteral("Sept."), QStringLiteral("Oct."), QStringLiteral("Nov."),   QStringLiteral("Déc.")};
  return labels;
}

QStringList dataTexts(const std::array<double, 12>& months) {
  QStringList texts;
  for (const double m : months) texts << NumberText::fixed(m, 2);
  return texts;
}

}  // namespace TurnoverFigures
