#pragma once

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <vector>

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

  bool next();
  QString text(const char* column) const;  // NULL reads as the empty text
  int integer(const char* column) const;   // NULL or a non-number reads as 0
  QDate date(const char* column) const;
  QVariant value(const char* column) const;
  QVariant value(int index) const;
  int columnCount() const;
  QString columnName(int index) const;
  int rowsAffected() const;

 private:
  int index(const char* column) const;

  QSqlQuery query_;
  QSqlRecord record_;
  QString error_;
  // Where the prepared statement goes back when this result is done with.
  std::weak_ptr<StatementCache> cache_;
  QString sql_;
};

// A value bound to a statement. Texts travel as UTF-8 bytes (the ODBC driver mangles bound
// QStrings), dates as 'YYYY-MM-DD'.
class Value {
 public:
  Value(const QString& text);
  Value(const char* text);
  Value(int number);
  Value(qint64 number);
  Value(const QDate& date);
  static Value null();
  const QVariant& variant() const { return variant_; }

 private:
  Value() = default;
  QVariant variant_;
};

using Values = std::vector<Value>;

// A database connection: the program's one shared connection, or a temporary one (the
// connection test). Every statement runs here with bound values.
class Database {
 public:
  explicit Database(QString connectionName);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // The program's one connection for the whole run.
  static Database& shared();

  // Opens the connection; on failure *error holds the driver's words.
  bool open(const ConnectionSettings& settings, QString* error);
  void close();
  // Statements are prepared once per connection and kept for the next run of the same text.
  bool isOpen() const;

  Query run(const QString& sql, const Values& values = {}) const;

  // "SELECT LAST_INSERT_ID() as newid" on this connection; 0 when it cannot be read.
  int lastInsertId() const;

  bool begin(QString* error = nullptr);
  bool commit(QString* error = nullptr);
  void rollback();

 private:
  QString name_;
  std::shared_ptr<StatementCache> cache_;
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
