/*
 * Builds the monthly dashboard as an HTML page encoded in Windows-1252 and writes it to a file.
 * build() reads the categories, then the month's payments, deposits and outflows into a
 * day-by-category grid through readMonth. It then emits the table row by row while summing per
 * day, per category and per month, and finally asks CashResult for the month's cash result and
 * carried-forward balance. Any refused read returns no page but the database's words. The texts
 * passed through escaped() either survive the final encode or become numeric references.
 */
#include "core/stats/DashboardPage.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/Database.h"
#include "core/NumberText.h"
#include "core/Windows1252.h"
#include "core/Months.h"
#include "core/NameList.h"
#include "core/stats/StatsDates.h"

namespace DashboardPage {

// Walks code points rather than UTF-16 units, so a character outside the BMP becomes one
// reference; a character Windows-1252 lacks, such as "Ω", gives "&#937;", while "é" passes
// unchanged.
QString escaped(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const char32_t code : text.toUcs4()) {
    if (code == U'&') {
      out += QLatin1String("&amp;");
    } else if (code == U'<') {
      out += QLatin1String("&lt;");
    } else if (code == U'>') {
      out += QLatin1String("&gt;");
    } else {
      const QString character = QString::fromUcs4(&code, 1);
      out += Windows1252::encode(character) ? character : QStringLiteral("&#%1;").arg(quint32(code));
    }
  }
  return out;
}

namespace {

// monthTotal starts at 0 and grows during build as each day's cell for the category is added.
struct Category {
  int id = 0;
  QString name;
  double monthTotal = 0;
};

// One amount taken on a day for a document of a category.
struct Taking {
  double amount = 0;
  // Whether the payment mode counted as cash, which feeds the "dont especes" column.
  bool cash = false;
};

// What was taken for one category on one day: its payments, then its deposits, each in the
// order the database returned them (the order in which they are added up).
struct Cell {
  std::vector<Taking> payments;
  std::vector<Taking> deposits;
};

struct Outflow {
  std::optional<double> amount;  // an amount that is not a number counts for nothing
  QString justification;
};

// The month's takings by day and category, and its outflows by day.
struct MonthRows {
  std::vector<std::vector<Cell>> cells;        // [day - 1][category]
  std::vector<std::vector<Outflow>> outflows;  // [day - 1]
};

// Every amount on the page is written with two decimals.
QString amount(double value) {
  return NumberText::fixed(value, 2);
}

// Reads the payments and the deposits (those taken on the document itself) of the month's
// documents of a listed category, and the month's outflows, over the days that the month's cash
// result counts: a date with a day 0 shows on the first, and in January one with a month 0 too.
// Empty text on success, else the database's words: a read refused or cut short.
QString readMonth(const Database& db, const StatsDates::Month& month, const std::vector<Category>& categories,
                  MonthRows& rows) {
  // One row per calendar day, days with nothing taken included.
  const int days = month.first().daysInMonth();
  // The query's bounds; dayOf, not these bounds, decides on which day each row lands.
  const Values period{month.countedFrom(), month.last()};
  // The day of the month a stored date counts on, 0 for none.
  const auto dayOf = [&month](const StoredDate& date) {
    const QDate day = date.countedDay();
    // A date counted in another month gives 0, and its row is then dropped.
    return day.isValid() && StatsDates::monthIndex(day) == month.index() ? day.day() : 0;
  };
  // Maps a category id to its column; a row whose category is not listed is skipped.
  std::unordered_map<int, size_t> column;
  for (size_t i = 0; i < categories.size(); ++i) column.emplace(categories[i].id, i);
  // Every cell exists before reading, so the indexing by day - 1 and column below stays in range
  // for any day that dayOf returns.
  rows.cells.assign(days, std::vector<Cell>(categories.size()));
  rows.outflows.assign(days, {});

  struct Source {
    const char* sql;
    const char* date;
    bool deposits;
  };
  const Source sources[] = {
      {"SELECT CAST(v.date_versement AS CHAR) AS date_versement, v.mode_paiement, v.montant, f.id_categorie "
       "FROM versement v INNER JOIN facture f ON f.id_facture = v.id_facture "
       "WHERE v.date_versement BETWEEN ? AND ?",
       "date_versement", false},
      {"SELECT CAST(a.date_acompte AS CHAR) AS date_acompte, a.mode_paiement, a.montant, a.provenance, "
       "f.id_categorie FROM acompte a INNER JOIN facture f ON f.id_facture = a.id_facture "
       "WHERE a.date_acompte BETWEEN ? AND ?",
       "date_acompte", true},
  };
  for (const Source& source : sources) {
    Query q = db.run(QString::fromLatin1(source.sql), period);
    if (!q.ok()) return q.error();
    while (q.next()) {
      // A deposit with a provenance was carried from another document and is not counted here.
      if (source.deposits && !q.text("provenance").isEmpty()) continue;
      const auto it = column.find(q.integer("id_categorie"));
      if (it == column.end()) continue;
      const std::optional<double> value = NumberText::parse(q.text("montant"));
      // Unlike the cash result, an amount that is not a number is skipped here rather than
      // stopping the page.
      if (!value) continue;
      const int day = dayOf(q.date(source.date));
      if (day == 0) continue;
      Cell& cell = rows.cells[day - 1][it->second];
      (source.deposits ? cell.deposits : cell.payments)
          .push_back({*value, CashResult::isCashMode(q.text("mode_paiement"))});
    }
    // Rows cut short would show part of the month as all of it.
    if (!q.ok()) return q.error();
  }

  // Ordered by id, so a day's justifications are joined in the order the outflows were entered.
  Query outflows = db.run(
      QStringLiteral("SELECT CAST(date_sortie AS CHAR) AS date_sortie, montant_sortie, justificatif_sortie "
                     "FROM sorties_espece WHERE date_sortie BETWEEN ? AND ? ORDER BY id_sortie"),
      period);
  if (!outflows.ok()) return outflows.error();
  while (outflows.next()) {
    const int day = dayOf(outflows.date("date_sortie"));
    if (day == 0) continue;
    // An outflow is kept even when its amount is not a number, so its justification still shows.
    rows.outflows[day - 1].push_back(
        {NumberText::parse(outflows.text("montant_sortie")), outflows.text("justificatif_sortie")});
  }
  // The error after iterating: empty when every row was read.
  return outflows.error();
}

}  // namespace

Result build(const Database& db, CashResult::StartingBalance& start, const QString& mois,
             const QString& annee) {
  const QString monthName = Months::nameOf(mois);

  QString refusal;
  const std::vector<std::pair<int, QString>> read = categoriesWithIds(db, &refusal);
  // A refusal is signalled by a non-empty text, and no page is built then.
  if (!refusal.isEmpty()) return {{}, refusal};
  std::vector<Category> categories;
  for (const auto& [id, name] : read) categories.push_back({id, name});

  // A month or year that is not one leaves rows empty: the table then has its header and totals
  // row but no day rows.
  const std::optional<StatsDates::Month> month = StatsDates::month(mois, annee);
  MonthRows rows;
  if (month) {
    const QString refusal = readMonth(db, *month, categories, rows);
    if (!refusal.isEmpty()) return {{}, refusal};
  }

  QStringList lines;
  lines << QStringLiteral("<html><head><style>")
        << QStringLiteral("body,td { font-family: Arial; font-size:11px; color:black; }")
        << QStringLiteral(
               " .tableau { border-style:solid; border-width:1px; border-color:black; "
               "border-collapse:collapse; }")
        << QStringLiteral(
               ".td_tableau { border-style:solid; border-width:1px; border-color:black; "
               "border-collapse:collapse; }")
        << QStringLiteral("</style></head>") << QStringLiteral("<body bgcolor=#D4D0C8>")
        << QStringLiteral("<b>Tableau de bord de ") + monthName + u' ' + escaped(annee) +
               QStringLiteral(":</b><br><br>");

  lines << QStringLiteral("<table width=100% cellspacing=0 cellpadding=1 border=0 class=tableau>")
        << QStringLiteral("<tr>")
        << QStringLiteral("<td class=td_tableau align=center bgcolor=#FFCC25><b>J.</b></td>");
  // One column per category, in the order read, matching the cell indexes readMonth filled.
  for (const Category& c : categories) {
    lines << QStringLiteral("<td class=td_tableau align=center><b>") + escaped(c.name) +
                 QStringLiteral("</b></td>");
  }
  lines << QStringLiteral("<td class=td_tableau align=center bgcolor=#8AAAD9><b>Total journée</b></td>")
        << QStringLiteral("<td class=td_tableau align=center><b>dont especes</b></td>")
        << QStringLiteral("<td class=td_tableau align=center><b>sorties especes</b></td>")
        << QStringLiteral("<td class=td_tableau align=center><b>justificatif sorties</b></td>")
        << QStringLiteral("</tr>");

  // Month-wide sums, accumulated while the day rows are written.
  double monthTotal = 0;
  double monthCash = 0;
  double monthOutflows = 0;
  for (size_t day = 0; day < rows.cells.size(); ++day) {
    double dayTotal = 0;
    double dayCash = 0;
    double dayOutflows = 0;
    QString justifications;
    lines << QStringLiteral("<tr>")
          << QStringLiteral("<td class=td_tableau align=center bgcolor=#FFCC25><b>%1</b></td>").arg(day + 1);
    for (size_t i = 0; i < categories.size(); ++i) {
      const Cell& cell = rows.cells[day][i];
      double taken = 0;
      // Payments before deposits, each in database order, which is the order the sums are taken
      // in.
      for (const std::vector<Taking>* list : {&cell.payments, &cell.deposits}) {
        for (const Taking& t : *list) {
          taken += t.amount;
          if (t.cash) {
            dayCash += t.amount;
            monthCash += t.amount;
          }
        }
      }
      lines << QStringLiteral("<td class=td_tableau align=center>") + amount(taken) + QStringLiteral("</td>");
      dayTotal += taken;
      categories[i].monthTotal += taken;
      monthTotal += taken;
    }
    // A day's justifications join with " - ", and an empty one still adds a separator after the
    // first: "a", "" and "b" give "a -  - b".
    for (const Outflow& o : rows.outflows[day]) {
      if (o.amount) dayOutflows += *o.amount;
      if (!justifications.isEmpty()) justifications += QLatin1String(" - ");
      justifications += o.justification;
    }
    // Only outflows whose amount is a number add to the day's and the month's outflows.
    monthOutflows += dayOutflows;
    lines << QStringLiteral("<td class=td_tableau align=center bgcolor=#8AAAD9><b>") + amount(dayTotal) +
                 QStringLiteral("</b></td>")
          << QStringLiteral("<td class=td_tableau align=center>") + amount(dayCash) + QStringLiteral("</td>")
          << QStringLiteral("<td class=td_tableau align=center>") + amount(dayOutflows) +
                 QStringLiteral("</td>")
          << QStringLiteral("<td class=td_tableau align=center>") + escaped(justifications) +
                 QStringLiteral("</td>")
          << QStringLiteral("</tr>");
  }

  lines << QStringLiteral("<tr>")
        << QStringLiteral("<td class=td_tableau align=center bgcolor=#FFCC25><b>T=</b></td>");
  for (const Category& c : categories) {
    lines << QStringLiteral("<td class=td_tableau align=center bgcolor=#8AAAD9><b>") + amount(c.monthTotal) +
                 QStringLiteral("</b></td>");
  }
  lines << QStringLiteral("<td class=td_tableau align=center bgcolor=#8AAAD9><b>") + amount(monthTotal) +
               QStringLiteral("</b></td>")
        << QStringLiteral("<td class=td_tableau align=center><b>") + amount(monthCash) +
               QStringLiteral("</b></td>")
        << QStringLiteral("<td class=td_tableau align=center><b>") + amount(monthOutflows) +
               QStringLiteral("</b></td>")
        << QStringLiteral("</tr>");

  lines << QStringLiteral("</table><br><div align=center>")
        << QStringLiteral("<table cellspacing=0 cellpadding=1 border=0 class=tableau><tr>")
        << QStringLiteral("<td class=td_tableau align=center><b>Solde caisse du mois précédent</b></td>")
        << QStringLiteral("<td class=td_tableau align=center><b>Résultat caisse pour ce mois</b></td>")
        << QStringLiteral("<td class=td_tableau align=center><b>Solde caisse</b></td></tr>");

  // A figure that could not be computed leaves its cell empty, and the closing balance too.
  const CashResult::Figure result = CashResult::monthResult(db, mois, annee);
  // A refusal from either figure ends the build with no page, as an earlier refused read does.
  if (result.refused()) return {{}, result.reason};
  // start is passed on, and an empty starting balance is filled in it by previousMonthBalance.
  const CashResult::Figure previous = CashResult::previousMonthBalance(db, start, mois, annee);
  if (previous.refused()) return {{}, previous.reason};
  QString closing;
  if (result.ok() && previous.ok()) {
    // The texts given in place of a previous balance count as nothing.
    closing = amount(NumberText::valueOr0(result.text) + NumberText::valueOr0(previous.text));
  }
  // The previous text is escaped because it can be the stored starting-balance text, given back
  // unchanged.
  lines << QStringLiteral("<tr><td class=td_tableau align=center>") + escaped(previous.text) +
               QStringLiteral("</td>")
        << QStringLiteral("<td class=td_tableau align=center>") + result.text + QStringLiteral("</td>")
        << QStringLiteral("<td class=td_tableau align=center>") + closing +
               QStringLiteral("</td></tr></table>")
        << QStringLiteral("</body></html>");

  // Every text is representable now: what Windows-1252 lacks was written as a reference.
  return {
      Windows1252::encode(lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).value_or(QByteArray()),
      {}};
}

// QSaveFile writes to a temporary file and replaces the file at path only on commit, so a failed
// write leaves an earlier page in place.
bool write(const QString& path, const QByteArray& page, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size() || !file.commit()) {
    // error may be null, and the message is then dropped.
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace DashboardPage
