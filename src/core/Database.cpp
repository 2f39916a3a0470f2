#include "core/Database.h"

#include <QElapsedTimer>
#include <QList>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>

#include "core/DateText.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <list>
#include <optional>
#include <unordered_map>

namespace {

QString quoted(const QString& value) {
  static const QString reserved = QStringLiteral(";={}[](),?*!@");
  bool needsBraces = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
  for (const QChar c : value) needsBraces = needsBraces || reserved.contains(c);
  if (!needsBraces) return value;
  QString inner = value;
  inner.replace(QStringLiteral("}"), QStringLiteral("}}"));
  return u'{' + inner + u'}';
}

QString errorText(const QSqlError& error) {
  const QString text = error.text().trimmed();
  return text.isEmpty() ? QStringLiteral("Erreur inconnue de la base de données") : text;
}

// The driver's messages about a failed connection, one a line: each of its diagnostic records
// (they begin with a bracketed tag, "[ma-3.1.15]..."), then the ODBC layer's own words.
QString connectionErrorText(const QSqlError& error) {
  static const QRegularExpression recordStart(QStringLiteral("\\s+(?=\\[[A-Za-z][^\\]\\s]*\\])"));
  QStringList lines = error.databaseText().trimmed().split(recordStart, Qt::SkipEmptyParts);
  if (!error.driverText().trimmed().isEmpty()) lines << error.driverText().trimmed();
  return lines.isEmpty() ? errorText(error) : lines.join(u'\n');
}

// The driver's codes for a connection that is gone: the server went away (2006), the connection
// was lost during a statement or its answer did not come within the time limit (2013, 2055), the
// connection was ended on the server (1927), the server is shutting down (1053).
bool connectionLost(const QSqlError& error) {
  // A statement that fails with no words at all could not be given a handle by the driver: its
  // connection is no longer open.
  if (error.type() == QSqlError::NoError && error.text().trimmed().isEmpty()) return true;
  static const QStringList lostCodes{QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2055"),
                                     QStringLiteral("1927"), QStringLiteral("1053")};
  static const QRegularExpression notDigits(QStringLiteral("\\D+"));
  for (const QString& code : error.nativeErrorCode().split(notDigits, Qt::SkipEmptyParts)) {
    if (lostCodes.contains(code)) return true;
  }
  return false;
}

// A statement refused by the server, in the driver's words. An insert refused because its table's
// key has reached the largest number its column holds (the server's code 167, "Out of range value
// for column 'id_…'", the program binding no value past that range itself) is said first in
// French: no row can be added to that table any more.
QString refusedText(const QSqlError& error, const QString& sql) {
  const QString words = errorText(error);
  static const QRegularExpression insert(QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression keyColumn(QStringLiteral("Out of range value for column '(id_\\w+)'"));
  static const QRegularExpression notDigits(QStringLiteral("\\D+"));
  if (!error.nativeErrorCode().split(notDigits, Qt::SkipEmptyParts).contains(QStringLiteral("167"))) return words;
  const QRegularExpressionMatch table = insert.match(sql);
  const QRegularExpressionMatch column = keyColumn.match(words);
  if (!table.hasMatch() || !column.hasMatch()) return words;
  return QStringLiteral(
             "La table « %1 » n'a plus de numéro libre pour une nouvelle ligne : la colonne « %2 » a atteint le "
             "plus grand numéro qu'elle puisse contenir.\n\n")
             .arg(table.captured(1), column.captured(1)) +
         words;
}

// What the user reads when the connection failed: what happened, then the driver's words.
QString lostText(const QString& what, const QSqlError& error) {
  const QString words = error.text().trimmed();
  return words.isEmpty() ? what : what + u'\n' + words;
}

const QString kConnectionLost = QStringLiteral("La connexion à la base de données a été interrompue.");
const QString kServerSilent = QStringLiteral("La base de données n'a pas répondu dans le délai de %1 secondes.");
const QString kUnreachable = QStringLiteral("La base de données est injoignable.");
const QString kCutShort = QStringLiteral("La lecture des lignes a été interrompue avant leur fin.");

// A statement that only reads may be run again on a new connection.
bool isRead(const QString& sql) {
  const QString start = sql.trimmed().left(6);
  return start.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0;
}

std::optional<TimeLimits> limitsForTests;

// The driver's options that bound each wait on the server.
QString timeLimitOptions(const TimeLimits& limits) {
  return QStringLiteral(";CONN_TIMEOUT=%1;READ_TIMEOUT=%2;WRITE_TIMEOUT=%3")
      .arg(limits.connect)
      .arg(limits.read)
      .arg(limits.write);
}

// Texts come back as their stored UTF-8 bytes, which Query decodes itself. Converted to UTF-16 by
// the driver, a text holding "Ø", "Ù", "Ú" or "Û" is reported two bytes short for each of them and
// read cut ("AOÛT" as "AOÛ"). The server then reports text results as binary, without changing
// how statements and bound values are read.
bool readTextsAsBytes(const QSqlDatabase& db, QSqlError* error) {
  QSqlQuery q(db);
  if (q.exec(QStringLiteral("SET SESSION character_set_results = binary"))) return true;
  *error = q.lastError();
  return false;
}

}  // namespace

QString connectionString(const ConnectionSettings& s) {
  return QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};") + QStringLiteral("SERVER=") + quoted(s.server) +
         QStringLiteral(";PORT=") + quoted(s.port) + QStringLiteral(";DATABASE=") + quoted(s.database) + QStringLiteral(";UID=") +
         quoted(s.user) + QStringLiteral(";PWD=") + quoted(s.password) + QStringLiteral(";OPTION=18475");
}

// ---- Prepared statements kept for reuse

// The values bound to a statement, as its ODBC result reads them when it runs. Binding a value
// through QSqlQuery files it under a name made for it, which costs more than the value itself
// when a statement has thousands of them; the list is filled, and emptied, here at once.
class BoundValues : public QSqlResult {
 public:
  static QList<QVariant>& of(const QSqlQuery& query) {
    return (query.result()->*(&BoundValues::boundValues))();
  }
};

class StatementCache {
 public:
  // A prepared statement of that text, when one is idle.
  std::optional<QSqlQuery> take(const QString& sql) {
    auto it = bySql_.find(sql);
    if (it == bySql_.end()) return std::nullopt;
    QSqlQuery q = std::move(it->second->query);
    placeholders_ -= it->second->placeholders;
    idle_.erase(it->second);
    bySql_.erase(it);
    return q;
  }
  // Keeps the statement for its next run, without its values: a statement run once with large
  // values would otherwise hold them as long as it is kept.
  void giveBack(const QString& sql, QSqlQuery&& query) {
    query.finish();
    QList<QVariant>& values = BoundValues::of(query);
    const int placeholders = static_cast<int>(values.size());
    values.clear();
    if (placeholders > kMaxPlaceholders || bySql_.count(sql)) return;
    // The statements given back longest ago make room.
    while (!idle_.empty() && (idle_.size() >= kMaxIdle || placeholders_ + placeholders > kMaxPlaceholders)) {
      placeholders_ -= idle_.back().placeholders;
      bySql_.erase(idle_.back().sql);
      idle_.pop_back();
    }
    idle_.push_front({sql, std::move(query), placeholders});
    bySql_.emplace(sql, idle_.begin());
    placeholders_ += placeholders;
  }
  void clear() {
    bySql_.clear();
    idle_.clear();
    placeholders_ = 0;
  }

 private:
  static constexpr size_t kMaxIdle = 64;
  // The driver keeps about a kilobyte for each placeholder of a prepared statement: the idle
  // statements have at most this many between them, room for a restore's batch of rows.
  static constexpr int kMaxPlaceholders = 2048;
  struct Idle {
    QString sql;
    QSqlQuery query;
    int placeholders;
  };
  std::list<Idle> idle_;  // the one given back last first
  std::unordered_map<QString, std::list<Idle>::iterator> bySql_;
  int placeholders_ = 0;
};

// ---- Query

Query::Query(QSqlQuery&& query, std::weak_ptr<StatementCache> cache, QString sql)
    : query_(std::move(query)), record_(query_.record()), cache_(std::move(cache)), sql_(std::move(sql)) {}

Query::~Query() {
  // A statement whose rows could not all be fetched is not run again.
  if (auto cache = cache_.lock(); cache && ok()) cache->giveBack(sql_, std::move(query_));
}

bool Query::next() {
  if (!ok() || !query_.isActive()) return false;
  // The statement belongs to the connection that ran it: once that one is gone (its cache with
  // it), its handle is too, and its rows are not asked for.
  if (cache_.expired()) {
    error_ = kCutShort + u'\n' + kConnectionLost;
    return false;
  }
  if (query_.next()) return true;
  const QSqlError problem = query_.lastError();
  if (problem.type() != QSqlError::NoError) error_ = lostText(kCutShort, problem);
  return false;
}

int Query::index(const char* column) const { return record_.indexOf(QLatin1String(column)); }

QVariant Query::value(const char* column) const {
  const int i = index(column);
  return i < 0 ? QVariant() : query_.value(i);
}

QVariant Query::value(int index) const { return query_.value(index); }

bool Query::bytes(int index, QByteArray* into) const {
  if (!statement_) {
    // Qt's ODBC driver hands out its statement handle; it lives as long as the statement.
    const QVariant handle = query_.result() ? query_.result()->handle() : QVariant();
    if (!handle.isValid() || handle.metaType().sizeOf() != sizeof(SQLHANDLE)) {
      into->clear();
      return false;
    }
    statement_ = *static_cast<const SQLHANDLE*>(handle.constData());
  }
  // Reading a column through Qt asks the driver to describe it again for every row, which costs
  // more than the value itself: the value is read here in pieces as large as the room allows,
  // the room growing for a longer value.
  into->resize(std::max<qsizetype>(into->capacity(), 4096));
  qsizetype got = 0;
  while (true) {
    SQLLEN left = 0;
    const SQLRETURN r = SQLGetData(statement_, static_cast<SQLUSMALLINT>(index + 1), SQL_C_BINARY,
                                   into->data() + got, into->size() - got, &left);
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO) break;
    if (left == SQL_NULL_DATA) {
      *into = QByteArray();
      return true;
    }
    const qsizetype room = into->size() - got;
    if (r == SQL_SUCCESS || (left != SQL_NO_TOTAL && left <= room)) {
      into->resize(got + std::min<qsizetype>(left, room));
      return true;
    }
    // The value goes on past the room: *left, when the driver knows it, is what was left of it.
    got = into->size();
    into->resize(left == SQL_NO_TOTAL ? got * 2 : std::max<qsizetype>(got + (left - room), got + 1));
  }
  into->clear();
  return false;
}

QString Query::text(const char* column) const {
  const QVariant v = value(column);
  if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
  return v.toString();
}

int Query::integer(const char* column) const {
  bool ok = false;
  const int v = value(column).toInt(&ok);
  return ok ? v : 0;
}

StoredDate Query::date(const char* column) const {
  const QLatin1String name(column);
  for (int i = record_.count() - 1; i >= 0; --i) {
    if (record_.fieldName(i).compare(name, Qt::CaseInsensitive) != 0) continue;
    const QVariant v = query_.value(i);
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    return DateText::fromSql(v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray())
                                                                 : v.toString());
  }
  return {};
}

int Query::columnCount() const { return record_.count(); }

QString Query::columnName(int index) const { return record_.fieldName(index); }

int Query::rowsAffected() const { return query_.numRowsAffected(); }

// ---- Value

Value::Value(const QString& text) {
  // An empty text must stay an empty text, never NULL.
  variant_ = text.isEmpty() ? QVariant(QByteArray("")) : QVariant(text.toUtf8());
}
Value::Value(const char* text) : Value(QString::fromUtf8(text)) {}
Value::Value(int number) : variant_(number) {}
Value::Value(qint64 number) : variant_(number) {}
Value::Value(const QDate& date) : Value(DateText::sql(date)) {}
Value::Value(const StoredDate& date) : Value(DateText::sql(date)) {}
Value Value::utf8(QByteArray bytes) {
  Value v;
  v.variant_ = bytes.isNull() ? QVariant(QByteArray("")) : QVariant(std::move(bytes));
  return v;
}
Value Value::null() {
  Value v;
  v.variant_ = QVariant(QMetaType(QMetaType::QByteArray));
  return v;
}

// ---- Database

Database::Database(QString connectionName) : name_(std::move(connectionName)) {}

Database::~Database() {
  cache_.reset();
  if (QSqlDatabase::contains(name_)) {
    {
      QSqlDatabase db = QSqlDatabase::database(name_, false);
      db.close();
    }
    QSqlDatabase::removeDatabase(name_);
  }
}

Database& Database::shared() {
  // Kept for the whole run and never destroyed: Qt's own registry of connections may already
  // be gone when static objects are destroyed at exit.
  static Database* const db = new Database(QStringLiteral("cnx"));
  return *db;
}

void Database::overrideTimeLimits(std::optional<TimeLimits> limits) { limitsForTests = limits; }

TimeLimits Database::timeLimits() { return limitsForTests.value_or(kTimeLimits); }

bool Database::open(const ConnectionSettings& settings, QString* error) {
  close();
  QSqlDatabase db = QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false)
                                                  : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
  limits_ = timeLimits();
  db.setDatabaseName(connectionString(settings) + timeLimitOptions(limits_));
  QSqlError problem;
  if (db.open() && readTextsAsBytes(db, &problem)) {
    cache_ = std::make_shared<StatementCache>();
    opened_ = true;
    return true;
  }
  if (db.isOpen()) {
    db.close();
  } else {
    problem = db.lastError();
  }
  if (error) *error = connectionErrorText(problem);
  return false;
}

void Database::close() {
  cache_.reset();
  opened_ = false;
  lost_ = false;
  inTransaction_ = false;
  transactionLost_.clear();
  unreachable_.clear();
  if (QSqlDatabase::contains(name_)) QSqlDatabase::database(name_, false).close();
}

bool Database::isOpen() const { return opened_ && QSqlDatabase::contains(name_); }

void Database::lose(const QString& why, bool timedOut) const {
  lost_ = true;
  // Prepared statements belong to the connection that is gone.
  cache_.reset();
  // A server that let the time limit pass is not asked again in the same action.
  if (timedOut && holds_ > 0) unreachable_ = why;
  if (inTransaction_) transactionLost_ = why;
}

bool Database::reopen(QString* error) const {
  if (!unreachable_.isEmpty()) {
    *error = unreachable_;
    return false;
  }
  cache_.reset();
  QSqlDatabase db = QSqlDatabase::database(name_, false);
  db.close();
  QSqlError problem;
  if (db.open() && readTextsAsBytes(db, &problem)) {
    cache_ = std::make_shared<StatementCache>();
    lost_ = false;
    return true;
  }
  if (db.isOpen()) {
    db.close();
  } else {
    problem = db.lastError();
  }
  *error = lostText(kUnreachable, problem);
  if (holds_ > 0) unreachable_ = *error;
  return false;
}

void Database::holdReconnection() { ++holds_; }

void Database::releaseReconnection() {
  if (--holds_ == 0) unreachable_.clear();
}

Query Database::run(const QString& sql, const Values& values) const {
  return execute(sql, values, isRead(sql) ? Rerun::IfRead : Rerun::Never);
}

Query Database::attempt(const QString& sql, const Values& values, bool* lost, bool* timedOut) const {
  *lost = false;
  *timedOut = false;
  std::optional<QSqlQuery> cached = cache_ ? cache_->take(sql) : std::nullopt;
  QSqlQuery q = cached ? std::move(*cached) : QSqlQuery(QSqlDatabase::database(name_, false));
  QElapsedTimer clock;
  clock.start();
  bool done = true;
  if (!cached) {
    q.setForwardOnly(true);
    done = q.prepare(sql);
  }
  if (done) {
    QList<QVariant>& bound = BoundValues::of(q);
    bound.clear();
    bound.reserve(static_cast<qsizetype>(values.size()));
    for (const Value& v : values) bound.append(v.variant());
    done = q.exec();
  }
  if (done) return Query(std::move(q), cache_, sql);
  const QSqlError error = q.lastError();
  if (!connectionLost(error)) return Query(refusedText(error, sql));
  *lost = true;
  // The driver reports an answer that did not come in time as a lost connection: only the
  // time it took tells them apart.
  const int limit = std::min(limits_.read, limits_.write);
  *timedOut = clock.elapsed() >= qint64(limit) * 1000 - 250;
  return Query(*timedOut ? lostText(kServerSilent.arg(limit), error) : lostText(kConnectionLost, error));
}

Query Database::execute(const QString& sql, const Values& values, Rerun rerun) const {
  if (!isOpen()) return Query(QStringLiteral("La connexion à la base n'est pas ouverte."));
  if (!transactionLost_.isEmpty()) return Query(transactionLost_);
  QString error;
  if (lost_ && !reopen(&error)) return Query(error);
  bool lost = false;
  bool timedOut = false;
  Query q = attempt(sql, values, &lost, &timedOut);
  if (!lost) return q;
  lose(q.error(), timedOut);
  // Only a read outside a transaction runs again, and not one that ran out of time: the server
  // would be waited for twice.
  if (inTransaction_ || rerun != Rerun::IfRead || timedOut) return q;
  if (!reopen(&error)) return Query(error);
  Query again = attempt(sql, values, &lost, &timedOut);
  if (lost) lose(again.error(), timedOut);
  return again;
}

void Database::forgetStatements() const {
  if (cache_) cache_->clear();
}

std::optional<qint64> Database::largestStatement(QString* error) const {
  Query limit = run(QStringLiteral("SELECT @@max_allowed_packet AS bytes"));
  if (limit.next()) return limit.value("bytes").toLongLong();
  *error = limit.ok() ? QStringLiteral("La base de données n'a pas donné la taille de ses instructions.")
                      : limit.error();
  return std::nullopt;
}

qint64 Database::statementBytes(const QString& sql, qsizetype values, qint64 valueBytes) {
  // Each value travels with its type (2 bytes), its length (up to 9) and its bit of the NULL map;
  // the command, the statement's id and its flags come before them. The text, sent when the
  // statement is prepared, is counted too, as a driver that put the values into it would send.
  constexpr qint64 kPerValue = 12;
  constexpr qint64 kHeader = 64;
  return kHeader + sql.toUtf8().size() + valueBytes + values * kPerValue;
}

int Database::lastInsertId() const {
  // The id belongs to the connection that inserted the row: it is never read on another one.
  if (lost_) return 0;
  Query q = execute(QStringLiteral("SELECT LAST_INSERT_ID() as newid"), {}, Rerun::Never);
  return q.next() ? q.integer("newid") : 0;
}

bool Database::begin(QString* error) {
  QString problem;
  if (!isOpen()) {
    problem = QStringLiteral("La connexion à la base n'est pas ouverte.");
  } else {
    // Nothing of the transaction has run yet: a connection found lost here is opened again once.
    for (int tries = 0; tries < 2 && (!lost_ || reopen(&problem)); ++tries) {
      QSqlDatabase db = QSqlDatabase::database(name_, false);
      if (db.transaction()) {
        inTransaction_ = true;
        transactionLost_.clear();
        return true;
      }
      const QSqlError e = db.lastError();
      if (!connectionLost(e)) {
        problem = errorText(e);
        break;
      }
      problem = lostText(kConnectionLost, e);
      lose(problem, false);
    }
  }
  if (error) *error = problem;
  return false;
}

bool Database::commit(QString* error) {
  inTransaction_ = false;
  if (!transactionLost_.isEmpty()) {
    // The server dropped the transaction with its connection.
    if (error) *error = transactionLost_;
    transactionLost_.clear();
    return false;
  }
  QSqlDatabase db = QSqlDatabase::database(name_, false);
  if (db.commit()) return true;
  const QSqlError e = db.lastError();
  if (connectionLost(e)) {
    const QString why = lostText(kConnectionLost, e);
    lose(why, false);
    if (error) *error = why;
    return false;
  }
  if (error) *error = errorText(e);
  db.rollback();
  return false;
}

void Database::rollback() {
  inTransaction_ = false;
  transactionLost_.clear();
  // A lost connection took its transaction with it; the next statement opens a new one.
  if (lost_) return;
  QSqlDatabase::database(name_, false).rollback();
}
