#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// The document search: what a typed displayed number stands for, the lists the search window
// offers, and the criteria the search runs with (DocumentStore::search reads the documents).
namespace DocumentSearch {

// What a typed displayed number (kind letter and six digits, "D000001") stands for.
struct Number {
  enum class Outcome {
    Valid,
    UnknownLetter,  // the first character is not F, D, B or A (capitals only)
    WrongLength,    // not seven characters
    NotANumber,     // the six characters after the letter are not six digits
  };
  Outcome outcome = Outcome::Valid;
  QString typeFacture;  // the kind its letter names; empty for an unknown letter
  int numero = 0;       // for a valid number
};
Number readNumber(const QString& typed);

struct Criteria {
  std::optional<int> numero;
  QString typeFacture;  // empty: any kind
  QString client;       // empty: any client; else a text found anywhere in the client snapshot
  QString categorie;    // empty: any category; a name no category carries is not a criterion
  QDate from;           // creation dates, both days included
  QDate to;
};

// The LIKE pattern matching the text anywhere, each "%", "_" and "\" of it matching itself
// (the backslash being the escape character).
QString containsPattern(const QString& text);

// The names the client list offers: every client by surname then company name, a person as
// surname, blank and first name, a company as its company name. A read refused or cut short
// lists nobody, with the driver's words in *error.
QStringList clientNames(const Database& db, QString* error);

}  // namespace DocumentSearch
