#include "core/DateText.h"

namespace DateText {

QString display(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

QString sql(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QDate fromDisplay(const QString& text) {
  return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

}  // namespace DateText
