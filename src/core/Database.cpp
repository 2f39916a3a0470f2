#include "core/Database.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QRegularExpression>
#include <QSqlError>

#include "core/DateText.h"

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

// A connection that gets no answer (a wrong host, another program on the port) gives up after
// this many seconds, so that the start-up reaches its failure path instead of waiting.
constexpr int kConnectTimeoutSeconds = 5;

// The driver's messages about a failed connection, one a line: each of its diagnostic records
// (they begin with a bracketed tag, "[ma-3.1.15]..."), then the ODBC layer's own words.
QString connectionErrorText(const QSqlError& error) {
  static const QRegularExpression recordStart(QStringLiteral("\\s+(?=\\[[A-Za-z][^\\]\\s]*\\])"));
  QStringList lines = error.databaseText().trimmed().split(recordStart, Qt::SkipEmptyParts);
  if (!error.driverText().trimmed().isEmpty()) lines << error.driverText().trimmed();
  return lines.isEmpty() ? errorText(error) : lines.join(u'\n');
}

}  // namespace

QString connectionString(const ConnectionSettings& s) {
  return QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};") + QStringLiteral("SERVER=") + quoted(s.server) +
         QStringLiteral(";PORT=") + quoted(s.port) + QStringLiteral(";DATABASE=") + quoted(s.database) + QStringLiteral(";UID=") +
         quoted(s.user) + QStringLiteral(";PWD=") + quoted(s.password) + QStringLiteral(";OPTION=18475");
}

// ---- Prepared statements kept for reuse

class StatementCache {
 public:
  // A prepared statement of that text, when one is idle.
  std::optional<QSqlQuery> take(const QString& sql) {
    auto it = idle_.find(sql);
    if (it == idle_.end()) return std::nullopt;
    QSqlQuery q = std::move(it->second);
    idle_.erase(it);
    return q;
  }
  void giveBack(const QString& sql, QSqlQuery&& query) {
    query.finish();
    if (idle_.size() < kMaxIdle) idle_.emplace(sql, std::move(query));
  }

 private:
  static constexpr size_t kMaxIdle = 64;
  std::unordered_map<QString, QSqlQuery> idle_;
};

// ---- Query

Query::Query(QSqlQuery&& query, std::weak_ptr<StatementCache> cache, QString sql)
    : query_(std::move(query)), record_(query_.record()), cache_(std::move(cache)), sql_(std::move(sql)) {}

Query::~Query() {
  if (auto cache = cache_.lock()) cache->giveBack(sql_, std::move(query_));
}

bool Query::next() { return ok() && query_.isActive() && query_.next(); }

int Query::index(const char* column) const { return record_.indexOf(QLatin1String(column)); }

QVariant Query::value(const char* column) const {
  const int i = index(column);
  return i < 0 ? QVariant() : query_.value(i);
}

QVariant Query::value(int index) const { return query_.value(index); }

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

QDate Query::date(const char* column) const {
  const QVariant v = value(column);
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  return QDate::fromString(v.toString().left(10), Qt::ISODate);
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

bool Database::open(const ConnectionSettings& settings, QString* error) {
  close();
  QSqlDatabase db = QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false)
                                                  : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
  // The driver takes its connect timeout from the connection string only (it ignores the ODBC
  // login timeout attribute).
  db.setDatabaseName(connectionString(settings) + QStringLiteral(";CONN_TIMEOUT=%1").arg(kConnectTimeoutSeconds));
  if (db.open()) {
    cache_ = std::make_shared<StatementCache>();
    return true;
  }
  if (error) *error = connectionErrorText(db.lastError());
  return false;
}

void Database::close() {
  cache_.reset();
  if (QSqlDatabase::contains(name_)) QSqlDatabase::database(name_, false).close();
}

bool Database::isOpen() const {
  return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

Query Database::run(const QString& sql, const Values& values) const {
  if (!isOpen()) return Query(QStringLiteral("La connexion à la base n'est pas ouverte."));
  std::optional<QSqlQuery> cached = cache_ ? cache_->take(sql) : std::nullopt;
  QSqlQuery q = cached ? std::move(*cached) : QSqlQuery(QSqlDatabase::database(name_, false));
  if (!cached) {
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return Query(errorText(q.lastError()));
  }
  for (size_t i = 0; i < values.size(); ++i) q.bindValue(static_cast<int>(i), values[i].variant());
  if (!q.exec()) return Query(errorText(q.lastError()));
  return Query(std::move(q), cache_, sql);
}

int Database::lastInsertId() const {
  Query q = run(QStringLiteral("SELECT LAST_INSERT_ID() as newid"));
  return q.next() ? q.integer("newid") : 0;
}

bool Database::begin(QString* error) {
  QSqlDatabase db = QSqlDatabase::database(name_, false);
  if (db.transaction()) return true;
  if (error) *error = errorText(db.lastError());
  return false;
}

bool Database::commit(QString* error) {
  QSqlDatabase db = QSqlDatabase::database(name_, false);
  if (db.commit()) return true;
  if (error) *error = errorText(db.lastError());
  db.rollback();
  return false;
}

void Database::rollback() { QSqlDatabase::database(name_, false).rollback(); }
