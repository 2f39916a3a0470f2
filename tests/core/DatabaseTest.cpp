/*
 * Tests Database and its Query results against the test server through ODBC. The tests cover the
 * connection string, texts and bytes that must come back unchanged, dates, insert ids, failed
 * statements, transactions and connection failures. Most tests start from TestDatabase::fresh()
 * and open the shared connection, run statements through Database::run with bound values, and read
 * rows with next and the typed readers. The last group kills the shared connection under the
 * program. Reads then run again on a new connection, writes fail with a fixed message followed by
 * the driver's words, and a transaction or result set caught by the loss fails whole.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "SilentServer.h"
#include "TestDatabase.h"
#include "core/ClientStore.h"
#include "core/Configuration.h"
#include "core/Database.h"
#include "core/DocumentStore.h"
#include "core/Windows1252.h"

#include <algorithm>
#include <vector>

TEST(ConnectionString, QuotesReservedCharactersInBraces) {
  const ConnectionSettings s{QStringLiteral("127.0.0.1"), QStringLiteral("3306"), QStringLiteral("brevix"),
                             QStringLiteral("gérant"), QStringLiteral("a;b}c")};
  // The password goes between braces with each closing brace doubled, so 'a;b}c' becomes
  // '{a;b}}c}' and its ';' cannot end the value; the other fields are written as they stand.
  EXPECT_EQ(connectionString(s),
            QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=127.0.0.1;PORT=3306;DATABASE=brevix;"
                           "UID=gérant;PWD={a;b}}c};OPTION=18475"));
  const ConnectionSettings empty{};
  // Empty settings still give every key with nothing after '=', and an empty password gets no
  // braces.
  EXPECT_EQ(connectionString(empty),
            QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=;PORT=;DATABASE=;UID=;PWD=;OPTION=18475"));
}

TEST(Database, BoundTextsKeepTheirExactBytes) {
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();
  Database& cnx = Database::shared();
  const QString texts[] = {QStringLiteral("Société Générale"), QStringLiteral("12 €"),
                           QStringLiteral("l'atelier"), QStringLiteral("C:\\dossier\\"), QString(),
                           QStringLiteral("")};
  // Each text replaces the table's one row, so the SELECT that follows reads exactly that value.
  for (const QString& t : texts) {
    ASSERT_TRUE(cnx.run(QStringLiteral("DELETE FROM categorie")).ok());
    const Query insert = cnx.run(QStringLiteral("INSERT INTO categorie (categorie) VALUES (?)"), {t});
    ASSERT_TRUE(insert.ok()) << insert.error().toStdString();
    Query back = cnx.run(QStringLiteral("SELECT categorie, LENGTH(categorie) AS n, HEX(categorie) AS h FROM categorie"));
    ASSERT_TRUE(back.next());
    EXPECT_EQ(back.text("categorie"), t);
    // LENGTH counts bytes, so matching the UTF-8 size shows the text was stored as UTF-8. 'Société
    // Générale' is 16 characters with four 'é', so 20 bytes.
    EXPECT_EQ(back.integer("n"), t.toUtf8().size()) << t.toStdString();
    EXPECT_EQ(back.text("h"), QString::fromLatin1(t.toUtf8().toHex().toUpper()));
  }
  // A bound non-ASCII value must match the row already in pays exactly once, so comparisons made
  // on the server see the same bytes as inserts.
  Query match = cnx.run(QStringLiteral("SELECT COUNT(*) AS n FROM pays WHERE pays = ?"), {QStringLiteral("Sénégal")});
  ASSERT_TRUE(match.next());
  EXPECT_EQ(match.integer("n"), 1);
}

// Every character a Windows-1252 file can hold, at the start, in the middle and at the end of a
// value, reads back exactly as stored from each kind of text column the tables have.
TEST(Database, EveryWindows1252CharacterReadsBackFromEveryKindOfTextColumn) {
  TestDatabase::fresh().openShared();
  Database& cnx = Database::shared();
  struct Column {
    const char* table;
    const char* column;
    const char* otherColumns;  // the columns a row cannot be without, and their values
  };
  const Column columns[] = {{"categorie", "categorie", ""},                         // VARCHAR
                            {"client", "adresse", ", date_creation = '2024-01-02'"},  // TEXT
                            {"facture", "contenu",                                    // MEDIUMTEXT
                             ", date_creation = '2024-01-02', date_echeance = '2024-01-02'"},
                            {"reference", "id_ref", ""}};  // VARCHAR compared exactly
  QString characters;
  // Every byte from 1 to 255 is decoded, and only characters that encode back are kept, so bytes
  // without a Windows-1252 character drop out.
  for (int byte = 1; byte < 256; ++byte) {
    const QString c = Windows1252::decode(QByteArray(1, char(byte)));
    if (Windows1252::encode(c)) characters += c;
  }
  for (const Column& c : columns) {
    const QString table = QString::fromLatin1(c.table);
    const QString column = QString::fromLatin1(c.column);
    ASSERT_TRUE(cnx.run(QStringLiteral("DELETE FROM ") + table).ok());
    std::vector<QString> values;
    for (const QChar ch : characters) {
      // Each character is tried first, in the middle and last of a short word, giving three values
      // per character before the two longer ones.
      for (const QString& v : {ch + QStringLiteral("AOUT"), QStringLiteral("AO") + ch + QStringLiteral("UT"),
                               QStringLiteral("AOUT") + ch}) {
        values.push_back(v);
      }
    }
    values.push_back(QStringLiteral("LIVRAISON PRÉVUE EN AOÛT"));
    values.push_back(characters);
    for (size_t i = 0; i < values.size(); ++i) {
      // Each value its own row: the kept row number tells which value came back.
      const QString key = column == QLatin1String("id_ref") ? values[i] + QString::number(i) : values[i];
      const QString sql =
          QStringLiteral("INSERT INTO %1 SET %2 = ?%3").arg(table, column, QString::fromLatin1(c.otherColumns));
      const Query insert = cnx.run(sql, {key});
      ASSERT_TRUE(insert.ok()) << insert.error().toStdString();
    }
    Query back = cnx.run(QStringLiteral("SELECT %1 AS v FROM %2").arg(column, table));
    std::vector<QString> read;
    while (back.next()) read.push_back(back.text("v"));
    ASSERT_EQ(read.size(), values.size()) << c.table;
    // Without ORDER BY the rows come in no set order, so both lists are sorted before being
    // compared pair by pair.
    std::sort(read.begin(), read.end());
    std::vector<QString> expected;
    for (size_t i = 0; i < values.size(); ++i) {
      expected.push_back(column == QLatin1String("id_ref") ? values[i] + QString::number(i) : values[i]);
    }
    std::sort(expected.begin(), expected.end());
    for (size_t i = 0; i < expected.size(); ++i) {
      // Compared as std::string so a failure prints both texts.
      EXPECT_EQ(read[i].toStdString(), expected[i].toStdString()) << c.table << "." << c.column;
    }
  }
}

// The program's readers of a document, a client and the configuration row give back texts
// holding the letters the driver once cut short.
TEST(Database, DocumentClientAndConfigurationTextsReadBackWhole) {
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();
  Database& cnx = Database::shared();
  const QString texts[] = {QStringLiteral("ØRSTED"), QStringLiteral("LIVRAISON PRÉVUE EN AOÛT"),
                           QStringLiteral("OÙ ? ÚNICO Û")};
  for (const QString& t : texts) {
    SCOPED_TRACE(t.toStdString());
    db.exec(QStringLiteral("DELETE FROM facture"));
    db.exec(QStringLiteral("DELETE FROM client"));
    db.exec(QStringLiteral("INSERT INTO client (id_client, date_creation, nom, prenom, societe, adresse, ville) "
                           "VALUES (3, '2024-05-06', ?, ?, '', ?, ?)"),
            {t, t, t, t});
    db.exec(QStringLiteral("INSERT INTO facture (id_facture, numero_facture, type_facture, id_client, client, "
                           "date_creation, date_echeance, contenu, commentaires) "
                           "VALUES (8, 1, 'Facture', 3, ?, '2024-05-06', '2024-05-06', ?, ?)"),
            {t + u';', QStringLiteral("R;") + t + QStringLiteral(";1;2,000;20;0|"), t});
    db.exec(QStringLiteral("UPDATE configuration SET ligne1_entete = ?, politesse = ?"), {t, t});

    QString error;
    const std::optional<DocumentRecord> document = DocumentStore::read(cnx, 8, &error);
    ASSERT_TRUE(document) << error.toStdString();
    EXPECT_EQ(document->client.toStdString(), (t + u';').toStdString());
    EXPECT_EQ(document->contenu.toStdString(), (QStringLiteral("R;") + t + QStringLiteral(";1;2,000;20;0|")).toStdString());
    EXPECT_EQ(document->commentaires.toStdString(), t.toStdString());
    const std::optional<QString> fiche = ClientStore::ficheClient(cnx, 3, &error);
    ASSERT_TRUE(fiche) << error.toStdString();
    // The snapshot has nine parts joined by ';'. With no company, the first is the name and first
    // name joined by a space. Then come the address, an empty postal code, the town and five empty
    // parts.
    EXPECT_EQ(fiche->toStdString(), QStringList({t + u' ' + t, t, QString(), t, QString(), QString(), QString(), QString(), QString()})
                                        .join(u';')
                                        .toStdString());
    Configuration config;
    // The load's result is not checked, only the two fields it reads from the configuration row.
    ConfigurationStore::load(cnx, config, &error);
    EXPECT_EQ(config.ligne1_entete.toStdString(), t.toStdString());
    EXPECT_EQ(config.politesse.toStdString(), t.toStdString());
  }
}

TEST(Database, ReadsInsertIdsDatesAndNumbers) {
  TestDatabase::fresh().openShared();
  Database& cnx = Database::shared();
  ASSERT_TRUE(cnx.run(QStringLiteral("INSERT INTO sorties_espece (date_sortie, montant_sortie, justificatif_sortie) VALUES (?, ?, ?)"),
                      {QDate(2005, 7, 4), QStringLiteral("12,50"), QStringLiteral("timbres")}).ok());
  // The id is read on the connection that just ran the insert.
  const int id = cnx.lastInsertId();
  EXPECT_GT(id, 0);
  Query q = cnx.run(QStringLiteral("SELECT * FROM sorties_espece WHERE id_sortie = ?"), {id});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.date("date_sortie"), QDate(2005, 7, 4));
  EXPECT_EQ(q.text("montant_sortie"), QStringLiteral("12,50"));
  EXPECT_EQ(q.integer("id_sortie"), id);
  // An unknown column name gives a null text rather than a failure.
  EXPECT_EQ(q.text("missing_column"), QString());
}

// Many rows read as bytes give each value whole, however long, and NULL as a null array; texts
// bound as UTF-8 bytes are stored as they stand, the empty one as an empty text.
TEST(Database, ValuesReadAsBytesAndTextsBoundAsBytesKeepEveryByte) {
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();
  Database& cnx = Database::shared();
  const QByteArray texts[] = {"", "Soci\xc3\xa9t\xc3\xa9 G\xc3\xa9n\xc3\xa9rale 12 \xe2\x82\xac", "l'a\\b",
                              QByteArray("D\xc3\xa9signation;1;2,000|").repeated(20000)};  // the last ~400 KB
  db.exec(QStringLiteral("DELETE FROM facture"));
  for (int i = 0; i < 4; ++i) {
    const Query insert = cnx.run(QStringLiteral("INSERT INTO facture (id_facture, contenu, date_creation, "
                                                "date_echeance) VALUES (?, ?, '2024-05-06', '2024-05-06')"),
                                 {i + 1, Value::utf8(texts[i])});
    ASSERT_TRUE(insert.ok()) << insert.error().toStdString();
  }
  // One GROUP_CONCAT of byte lengths checks all four sizes at once. The empty text must be stored
  // with length 0, and the long one whole.
  EXPECT_EQ(
      db.scalar(QStringLiteral("SELECT GROUP_CONCAT(LENGTH(contenu) ORDER BY id_facture) FROM facture")),
      QStringLiteral("0,%1,%2,%3").arg(texts[1].size()).arg(texts[2].size()).arg(texts[3].size()));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT HEX(contenu) FROM facture WHERE id_facture = 2")),
            QString::fromLatin1(texts[1].toHex().toUpper()));

  Query rows =
      cnx.run(QStringLiteral("SELECT contenu, NULL AS nothing, id_facture FROM facture ORDER BY id_facture"));
  QByteArray value;  // one array for every row, as a reader of many rows keeps it
  QByteArray nothing;
  for (const QByteArray& text : texts) {
    ASSERT_TRUE(rows.next()) << rows.error().toStdString();
    // The same array is filled for each row, so a long value read earlier must leave nothing
    // behind in a shorter one read later.
    ASSERT_TRUE(rows.bytes(0, &value));
    EXPECT_EQ(value, text);
    // The empty text comes back as an empty but non-null array, unlike the NULL column read next.
    EXPECT_FALSE(value.isNull());
    ASSERT_TRUE(rows.bytes(1, &nothing));
    EXPECT_TRUE(nothing.isNull());
  }
  EXPECT_FALSE(rows.next());
}

TEST(Database, ReadsADateWithADayMonthOrYear0AsStoredWhenSelectedAsItsText) {
  TestDatabase::fresh().openShared();
  Database& cnx = Database::shared();
  // The database takes such dates as texts and as the program binds them.
  for (const Value& date : {Value(QStringLiteral("2009-05-00")), Value(StoredDate::of(2009, 0, 0)),
                            Value(StoredDate::of(0, 0, 0)), Value(QDate(2009, 5, 17))}) {
    ASSERT_TRUE(cnx.run(QStringLiteral(
                            "INSERT INTO sorties_espece (date_sortie, montant_sortie, justificatif_sortie) "
                            "VALUES (?, '1', '')"),
                        {date})
                    .ok());
  }
  // Shown as day/month/year with zero parts kept, so '2009-05-00' is 00/05/2009.
  const QStringList stored = {"00/05/2009", "00/00/2009", "00/00/0000", "17/05/2009"};
  QStringList asText, beside, alone;
  Query q = cnx.run(QStringLiteral(
      "SELECT CAST(date_sortie AS CHAR) AS date_sortie FROM sorties_espece ORDER BY id_sortie"));
  while (q.next()) asText << DateText::display(q.date("date_sortie"));
  EXPECT_EQ(asText, stored);
  // Beside every column, the text that comes last is read.
  Query all = cnx.run(QStringLiteral(
      "SELECT *, CAST(date_sortie AS CHAR) AS date_sortie FROM sorties_espece ORDER BY id_sortie"));
  while (all.next()) beside << DateText::display(all.date("date_sortie"));
  EXPECT_EQ(beside, stored);
  // Read as a DATE, only a day of the calendar comes through.
  Query plain = cnx.run(QStringLiteral("SELECT date_sortie FROM sorties_espece ORDER BY id_sortie"));
  while (plain.next()) alone << DateText::display(plain.date("date_sortie"));
  // A date with a zero day, month or year gives nothing display can show, so it reads as an empty
  // text.
  EXPECT_EQ(alone, (QStringList{"", "", "", "17/05/2009"}));
}

TEST(Database, PasswordWithBracesAndSemicolonsConnects) {
  TestDatabase& db = TestDatabase::fresh();
  const QString password = QStringLiteral("a;b}c{d=e");
  db.exec(QStringLiteral("DROP USER IF EXISTS 'brevix_quoted'@'127.0.0.1'"));
  // The password holds the characters the connection string must quote. SELECT alone is enough for
  // the count below.
  db.exec(QStringLiteral("CREATE USER 'brevix_quoted'@'127.0.0.1' IDENTIFIED BY 'a;b}c{d=e'"));
  db.exec(QStringLiteral("GRANT SELECT ON %1.* TO 'brevix_quoted'@'127.0.0.1'").arg(db.name()));
  ConnectionSettings s = db.settings();
  s.user = QStringLiteral("brevix_quoted");
  s.password = password;
  // A separate Database named 'quoted', so the shared connection is not touched.
  Database other(QStringLiteral("quoted"));
  QString error;
  ASSERT_TRUE(other.open(s, &error)) << error.toStdString();
  Query q = other.run(QStringLiteral("SELECT COUNT(*) AS n FROM pays"));
  ASSERT_TRUE(q.next());
  // The fresh database's pays table holds 10 rows, and reading them proves the quoted password was
  // accepted.
  EXPECT_EQ(q.integer("n"), 10);
}

TEST(Database, FailedStatementsYieldNoRowsAndTheDriversWords) {
  TestDatabase::fresh().openShared();
  Database& cnx = Database::shared();
  Query bad = cnx.run(QStringLiteral("SELECT * FROM no_such_table"));
  EXPECT_FALSE(bad.ok());
  EXPECT_TRUE(bad.error().contains(QStringLiteral("no_such_table"))) << bad.error().toStdString();
  // A failed statement has no rows: next is false at once.
  EXPECT_FALSE(bad.next());
}

TEST(Database, TransactionKeepsAllOrNothing) {
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();
  Database& cnx = Database::shared();
  QString error;
  // inTransaction keeps the function's statements only when it returns true. The second insert
  // names a missing column, so the first must be undone, leaving a count of 0.
  const bool kept = inTransaction(cnx, [&] {
    return cnx.run(QStringLiteral("INSERT INTO categorie (categorie) VALUES (?)"), {QStringLiteral("A")}).ok() &&
           cnx.run(QStringLiteral("INSERT INTO categorie (no_such_column) VALUES (?)"), {QStringLiteral("B")}).ok();
  }, &error);
  EXPECT_FALSE(kept);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM categorie")), QStringLiteral("0"));

  EXPECT_TRUE(inTransaction(cnx, [&] {
    return cnx.run(QStringLiteral("INSERT INTO categorie (categorie) VALUES (?)"), {QStringLiteral("A")}).ok();
  }, &error));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM categorie")), QStringLiteral("1"));
  // Statements after a transaction commit by themselves again.
  cnx.run(QStringLiteral("INSERT INTO categorie (categorie) VALUES (?)"), {QStringLiteral("C")});
  // 2 shows that 'C' was committed by itself once the transaction had ended.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM categorie")), QStringLiteral("2"));
}

TEST(Database, AServerThatNeverAnswersIsGivenUp) {
  // Another program on the database's port takes the connection and says nothing: the
  // connection gives up after a few seconds instead of waiting for ever.
  SilentServer other;
  ConnectionSettings s = TestDatabase::serverSettings();
  // The port of a listener that accepts the connection and never answers.
  s.port = other.port();
  Database cnx(QStringLiteral("silent"));
  QString error;
  EXPECT_FALSE(cnx.open(s, &error));
  EXPECT_FALSE(cnx.isOpen());
  // However the driver words it, the error's last line is Qt's own summary.
  EXPECT_TRUE(error.endsWith(QStringLiteral("\nQODBC: Unable to connect"))) << error.toStdString();
}

TEST(Database, AFailedConnectionGivesOneMessageALine) {
  ConnectionSettings s = TestDatabase::serverSettings();
  s.port = QStringLiteral("1");  // nothing listens there
  Database cnx(QStringLiteral("refused"));
  QString error;
  ASSERT_FALSE(cnx.open(s, &error));
  const QStringList lines = error.split(u'\n');
  // At least one line from the driver, starting with '[', then Qt's summary last.
  ASSERT_GE(lines.size(), 2) << error.toStdString();
  EXPECT_TRUE(lines.first().startsWith(u'[')) << error.toStdString();
  EXPECT_EQ(lines.last(), QStringLiteral("QODBC: Unable to connect"));
  for (const QString& line : lines) {
    EXPECT_EQ(line, line.trimmed());
    EXPECT_FALSE(line.isEmpty()) << error.toStdString();
    // 'QODBC:' may only begin a line, never sit inside one, so each message stands on its own
    // trimmed, non-empty line.
    EXPECT_LE(line.indexOf(QStringLiteral("QODBC:")), 0) << line.toStdString();
  }
}

// ---- A lost connection

namespace {

// The same statement text is run before and after a loss, so the statement prepared before the
// kill is the one run afterwards.
const char* const kCount = "SELECT COUNT(*) AS n FROM categorie";

// Counts through TestDatabase::scalar rather than the shared connection, so counting does not go
// through the connection these tests break.
int categories(TestDatabase& db) { return db.scalar(QString::fromUtf8(kCount)).toInt(); }

Query addCategory(Database& cnx, const char* name) {
  return cnx.run(QStringLiteral("INSERT INTO categorie (categorie) VALUES (?)"), {name});
}

// The driver's words follow what the program says of the failure, on a line of their own.
void expectFailure(const Query& q, const QString& said) {
  EXPECT_FALSE(q.ok());
  EXPECT_TRUE(q.error().startsWith(said + u'\n')) << q.error().toStdString();
  // More than ten characters beyond the message and its line break, so some driver text must
  // follow.
  EXPECT_GT(q.error().size(), said.size() + 10) << q.error().toStdString();
}

const QString kInterrupted = QStringLiteral("La connexion à la base de données a été interrompue.");

}  // namespace

TEST(LostConnection, AReadRunsAgainOnANewConnectionWithItsStatementPreparedAnew) {
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();
  Database& cnx = Database::shared();
  db.exec(QStringLiteral("INSERT INTO categorie (categorie) VALUES ('Travaux d''août')"));
  {
    Query before = cnx.run(QString::fromUtf8(kCount));  // prepared and kept for the next run
    ASSERT_TRUE(before.next());
  }
  // The server's id for the shared connection before the kill; a different id after it shows a new
  // connection was opened.
  const int first = TestDatabase::sharedConnectionId();
  TestDatabase::killShared();
  Query after = cnx.run(QString::fromUtf8(kCount));
  ASSERT_TRUE(after.ok()) << after.error().toStdString();
  ASSERT_TRUE(after.next());
  // 1 shows the read after the kill gave the real count rather than a failure.
  EXPECT_EQ(after.integer("n"), 1);
  EXPECT_NE(TestDatabase::sharedConnectionId(), first);
  // The new connection reads texts whole as well.
  Query text = cnx.run(QStringLiteral("SELECT UPPER(categorie) AS c FROM categorie"));
  ASSERT_TRUE(text.next());
  EXPECT_EQ(text.text("c").toStdString(), "TRAVAUX D'AOÛT");
}

TEST(LostConnection, AWriteIsNotRunAgainAndTheNextOneIsStoredOnce) {
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();
  Database& cnx = Database::shared();
  TestDatabase::killShared();
  // A write caught by the loss fails with the interruption message and is not run again, as the
  // count of 0 shows.
  expectFailure(addCategory(cnx, "Travaux"), kInterrupted);
  EXPECT_EQ(categories(db), 0);
  // The next write reconnects and is stored once.
  EXPECT_TRUE(addCategory(cnx, "Travaux").ok());
  EXPECT_EQ(categories(db), 1);
  // The id of an insert is read on the connection that inserted the row.
  EXPECT_GT(cnx.lastInsertId(), 0);
}

TEST(LostConnection, ATransactionBegunOnALostConnectionRunsOnANewOne) {
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();
  Database& cnx = Database::shared();
  TestDatabase::killShared();
  QString error;
  // The transaction begins on a dead connection; inTransaction must reconnect before its first
  // statement rather than fail.
  EXPECT_TRUE(inTransaction(cnx, [&] { return addCategory(cnx, "A").ok(); }, &error)) << error.toStdString();
  EXPECT_EQ(categories(db), 1);
}

TEST(LostConnection, ATransactionThatLosesItsConnectionIsLostWhole) {
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();
  Database& cnx = Database::shared();
  QString error;
  QString later;
  const bool kept = inTransaction(cnx, [&] {
    if (!addCategory(cnx, "A").ok()) return false;
    TestDatabase::killShared();
    const Query lost = addCategory(cnx, "B");
    expectFailure(lost, kInterrupted);
    // The rest of the transaction never reaches the server, not even on a new connection.
    later = addCategory(cnx, "C").error();
    EXPECT_EQ(later, lost.error());
    // Returning true cannot keep a transaction that lost its connection: inTransaction fails and
    // reports the loss's error.
    return true;
  }, &error);
  EXPECT_FALSE(kept);
  EXPECT_EQ(error, later);
  EXPECT_EQ(categories(db), 0);

  // A later transaction runs on a new connection and holds only its own row.
  EXPECT_TRUE(inTransaction(cnx, [&] { return addCategory(cnx, "D").ok(); }, &error)) << error.toStdString();
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT GROUP_CONCAT(categorie) FROM categorie")), QStringLiteral("D"));
}

TEST(LostConnection, RowsCutShortByTheConnectionsLossAreAnErrorNotTheirEnd) {
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();
  Database& cnx = Database::shared();
  // 5000 rows, far more than the ten read before the kill, so rows are still unread when the
  // connection goes.
  db.exec(QStringLiteral("INSERT INTO categorie (categorie) SELECT CONCAT('C', seq) FROM seq_1_to_5000"));
  Query rows = cnx.run(QStringLiteral("SELECT categorie FROM categorie ORDER BY id_categorie"));
  int read = 0;
  while (read < 10 && rows.next()) ++read;
  // Another read, made while these rows are read, finds the connection gone and opens it again:
  // the rows not read yet are gone with the old connection.
  TestDatabase::killShared();
  Query other = cnx.run(QString::fromUtf8(kCount));
  ASSERT_TRUE(other.next()) << other.error().toStdString();
  // The new connection sees all 5000 rows: only the unread results were lost, not the data.
  EXPECT_EQ(other.integer("n"), 5000);
  while (rows.next()) ++read;
  // No row after the tenth comes through once the connection is gone.
  EXPECT_EQ(read, 10);
  // The loss shows as an error on the result set, not as a normal end of rows, and next stays
  // false afterwards.
  EXPECT_FALSE(rows.ok());
  EXPECT_TRUE(
      rows.error().startsWith(QStringLiteral("La lecture des lignes a été interrompue avant leur fin.")))
      << rows.error().toStdString();
  EXPECT_FALSE(rows.next());
}
