#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/DateText.h"

class Database;

// Where the deposits or the payments of documents are stored.
struct PaymentTable {
  const char* table;       // "acompte" or "versement"
  const char* idColumn;    // the row's own key, which keeps the order of entry
  const char* dateColumn;  // "date_acompte" or "date_versement"
  bool provenance;         // deposits carry the order they came from
};

inline constexpr PaymentTable kDepositTable{"acompte", "id_acompte", "date_acompte", true};
inline constexpr PaymentTable kPaymentTable{"versement", "id_versement", "date_versement", false};

// One deposit or payment of a document, as stored.
struct PaymentRow {
  StoredDate date;
  QString mode;
  QString amount;
  QString provenance;
};

namespace PaymentRows {

// The rows of one document, by date and, within a date, in the order they were entered. On a
// refused read, the rows read so far and the driver's words in *error.
std::vector<PaymentRow> read(const Database& db, const PaymentTable& table, int idFacture, QString* error);

// The amount cell of a row: a stored number shown "###0.00"; any other stored text as it is.
QString amountCell(const QString& stored);

// The sum of the amount cells, rounded to two decimals; a cell that is not a number counts 0.
double total(const QStringList& amountCells);

// What the user typed as an amount ("." read as ","), as its "###0.00" cell; nothing when it is
// not a number above zero.
std::optional<QString> typedAmount(const QString& typed);

}  // namespace PaymentRows
