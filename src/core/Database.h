#pragma once

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "core/DateText.h"

class StatementCache;

// The five values of a database connection, as config.ini holds them.
struct ConnectionSettings {
  QString server;
  QString port;
  QString database;
  QString user;
  QString password;
};

// The ODBC connection string of the program's driver for these settings: every value that
// holds a character the connection-string rules reserve is enclosed in braces.
QString connectionString(const ConnectionSettings& settings);

// One statement's outcome: its rows, read by column name, or the driver's error. A failed
// statement yields no rows, so code that carries on past a failure simply reads nothing.
class Query {
 public:
  Query() = default;
  explicit Query(QString error) : error_(std::move(error)) {}
  Query(QSqlQuery&& query, std::weak_ptr<StatementCache> cache, QString sql);
  Query(Query&&) = default;
  Query& operator=(Query&&) = default;
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  ~Query();

  bool ok() const { return error_.isEmpty(); }
  const QString& error() const { return error_; }

  // The next row; false after the last one, and false too when the rows cannot all be read (the
  // driver failed to fetch one, or the statement's connection was lost, closed or opened again
  // meanwhile): ok() then tells, and error() says why. A reader of many rows checks ok() after
  // its loop, so that rows cut short are never taken for all of them.
  bool next();
  QString text(const char* column) const;  // NULL reads as the empty text
  int integer(const char* column) const;   // NULL or a non-number reads as 0
  // A DATE column as stored. The driver hands a DATE over as a day of the calendar only: a date
  // with a part 0, which the database stores ('2009-05-00', '0000-00-00'), reaches it as no
  // date. A statement reads such a column as its text, under its own name
  // ("CAST(date_acompte AS CHAR) AS date_acompte"), beside "*" if need be: the last column of
  // the name is read.
  StoredDate date(const char* column) const;
  QVariant value(const char* column) const;
  QVariant value(int index) const;
  // The column's value as its bytes (a text as its UTF-8 bytes), read straight from the driver
  // into *into, whose room is kept from row to row: the quick way through many rows. A row's
  // columns are read in the order of the statement, each once, and a column read so is not read
  // through value() or text() too. A NULL gives a null array. False when the driver gives
  // nothing, *into then empty.
  bool bytes(int index, QByteArray* into) const;
  int columnCount() const;
  QString columnName(int index) const;
  int rowsAffected() const;

 private:
  int index(const char* column) const;

  QSqlQuery query_;
  QSqlRecord record_;
  QString error_;
  mutable void* statement_ = nullptr;  // the driver's handle of the statement, once bytes() asked
  // Where the prepared statement goes back when this result is done with.
  std::weak_ptr<StatementCache> cache_;
  QString sql_;
};

// A value bound to a statement. Texts travel as UTF-8 bytes (the ODBC driver mangles bound
// QStrings), dates as 'YYYY-MM-DD' ('2009-05-00' for a day 0).
class Value {
 public:
  Value(const QString& text);
  Value(const char* text);
  Value(int number);
  Value(qint64 number);
  Value(const QDate& date);
  Value(const StoredDate& date);
  // A text given as its UTF-8 bytes, bound as they stand (a null array is the empty text, never
  // NULL): for many values, which then go to the driver without a conversion of their own.
  static Value utf8(QByteArray bytes);
  static Value null();
  const QVariant& variant() const { return variant_; }

 private:
  Value() = default;
  QVariant variant_;
};

using Values = std::vector<Value>;

// How long a connection waits on the server, in seconds: for the connection to open, for an
// answer to a statement, for a statement to be sent. A server that stops answering ends in an
// error after these, never in a program that waits on it for good.
struct TimeLimits {
  int connect;
  int read;
  int write;
};

// A database connection: the program's one shared connection, or a temporary one (the
// connection test). Every statement runs here with bound values.
//
// A connection that is lost (the server restarted, the connection was ended on the server, the
// server left a statement unanswered past the time limit) is opened again with the same settings
// and its statements are prepared anew. A read outside a transaction is then run again once. A
// write, or any statement of a transaction, is never run again: it fails with the driver's words,
// the rest of its transaction fails with them without reaching the server, and the next statement
// after the transaction runs on a new connection.
class Database {
 public:
  // A few seconds to open (a wrong address fails soon), tens of seconds for a statement.
  static constexpr TimeLimits kTimeLimits{5, 20, 20};

  explicit Database(QString connectionName);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // The program's one connection for the whole run.
  static Database& shared();

  // For tests only: the time limits of the connections opened from now on (none: kTimeLimits).
  static void overrideTimeLimits(std::optional<TimeLimits> limits);
  // The time limits that connections opened now get.
  static TimeLimits timeLimits();

  // Opens the connection; on failure *error holds the driver's words.
  bool open(const ConnectionSettings& settings, QString* error);
  void close();
  // Opened by open() and not closed since (a lost connection still counts as open: it is
  // opened again at its next statement).
  bool isOpen() const;

  // Statements are prepared once per connection and kept for the next run of the same text.
  Query run(const QString& sql, const Values& values = {}) const;
  // Lets go of the prepared statements kept for a next run, after statements that will not come
  // again (a restore's inserts of many rows): the driver keeps a description of every placeholder.
  void forgetStatements() const;

  // The largest statement the server takes from this connection, in bytes (its
  // max_allowed_packet, as it applies to this session); nothing, with the driver's words in
  // *error, when it cannot be read.
  std::optional<qint64> largestStatement(QString* error) const;
  // What a statement sends the server, at most, in bytes: its text, when it is prepared, and its
  // values, each framed by the protocol (its type, its length).
  static qint64 statementBytes(const QString& sql, qsizetype values, qint64 valueBytes);

  // "SELECT LAST_INSERT_ID() as newid" on this connection; 0 when it cannot be read.
  int lastInsertId() const;

  bool begin(QString* error = nullptr);
  bool commit(QString* error = nullptr);
  void rollback();

  // The longest a statement of this connection waits for the server's answer, in seconds.
  int statementSeconds() const { return limits_.read; }

  // While a hold lasts (holds nest), a connection that could not be opened again, or whose
  // server let the time limit pass, is not tried again: statements fail at once with the words
  // of that failure.
  void holdReconnection();
  void releaseReconnection();

 private:
  enum class Rerun { IfRead, Never };
  Query execute(const QString& sql, const Values& values, Rerun rerun) const;
  // One run of the statement; *lost tells a failure of the connection from a refused statement.
  Query attempt(const QString& sql, const Values& values, bool* lost, bool* timedOut) const;
  // Closes the lost connection and opens it again; false with the reason in *error.
  bool reopen(QString* error) const;
  // The connection is gone, for this reason: it is opened again before the next statement,
  // and a transaction under way is lost with it.
  void lose(const QString& why, bool timedOut) const;

  QString name_;
  TimeLimits limits_ = kTimeLimits;
  bool opened_ = false;
  mutable std::shared_ptr<StatementCache> cache_;
  mutable bool lost_ = false;
  mutable bool inTransaction_ = false;
  // Why the current transaction was lost; its later statements and its commit fail with it.
  mutable QString transactionLost_;
  int holds_ = 0;
  // Why the server is not asked again, while a hold lasts.
  mutable QString unreachable_;
};

// Runs work() in one transaction: everything it wrote is kept when it returns true, and
// undone when it returns false or the commit fails. *error gets the driver's words.
template <class Work>
bool inTransaction(Database& db, Work&& work, QString* error) {
  if (!db.begin(error)) return false;
  if (!work()) {
    db.rollback();
    return false;
  }
  return db.commit(error);
}
