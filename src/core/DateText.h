#pragma once

#include <QDate>
#include <QString>

// Dates as the program shows and stores them.
namespace DateText {

// "DD/MM/YYYY", as shown in windows and files.
QString display(const QDate& date);
// 'YYYY-MM-DD', as bound to statements.
QString sql(const QDate& date);
// A "DD/MM/YYYY" text back to a date; invalid when it is not one.
QDate fromDisplay(const QString& text);

}  // namespace DateText
