/*
 * Checks BackupFile::write against a live test database: each test fills the database through
 * BackupFixture, writes a backup into a temporary folder, and then compares the file's bytes, its
 * permission bits and the folder's entries with what is expected. SetUp opens the shared
 * connection on a fresh database, and TearDown closes it. fileOfRows rebuilds the expected file
 * from the table list, so a large database can be checked without a stored copy. The failure tests
 * check that a refused backup leaves an older file untouched and creates no new one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>

#include "BackupFixture.h"
#include "TestDatabase.h"
#include "core/Windows1252.h"
#include "core/backup/BackupFile.h"

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

// Each test gets a fresh database and its own temporary folder, so files and rows never carry over
// between tests.
class BackupFileTest : public testing::Test {
 protected:
  void SetUp() override {
    db = &TestDatabase::fresh();
    db->openShared();
  }
  void TearDown() override { Database::shared().close(); }

  // QTemporaryDir removes the folder and everything in it when the fixture is destroyed, so tests
  // can leave files behind.
  QString path(const char* name) const { return folder.path() + u'/' + QString::fromUtf8(name); }
  // The seen callback is passed straight to the write; the tests use it to act while the write is
  // still reading, for example by inserting rows or dropping the connection.
  bool backup(const QString& file, QString* error, const BackupFile::RowSeen& seen = {}) {
    return BackupFile::write(Database::shared(), file, seen, error);
  }
  // Keeps the permission bits, including setuid, setgid and sticky, so a file readable by others
  // shows as 0644 rather than 0600; -1 means stat failed, for example because the file is missing.
  static int mode(const QString& file) {
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
  }
  // Hidden entries are listed too, so a leftover temporary file with a dot name would still make
  // the equality checks fail.
  QStringList folderEntries() const {
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  TestDatabase* db = nullptr;
  QTemporaryDir folder;
};

// The file as a backup writes it, built here a row at a time from each row's values read by
// column: numbers in digits, dates as DD/MM/YYYY, texts as stored (NULL as the empty text), joined
// by "#;#", in Windows-1252 with CR LF.
QByteArray fileOfRows(TestDatabase& db) {
  // The expected bytes are built table by table in the same order as BackupTables::all(), which is
  // also the order the write must follow.
  QByteArray file;
  for (const BackupTables::Table& t : BackupTables::all()) {
    file += t.header.toLatin1() + "\r\n";
    QStringList columns;
    for (const BackupTables::Column& c : t.columns) columns << c.name;
    // Rows are sorted by the table's order columns, so both sides list them alike whatever order
    // the server would otherwise return.
    Query rows =
        db.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                    .arg(columns.join(QStringLiteral(", ")), t.name, t.order.join(QStringLiteral(", "))));
    while (rows.next()) {
      QStringList values;
      // The index c matches both the SELECT list and t.columns, because both were built from the
      // same column list.
      for (int c = 0; c < static_cast<int>(t.columns.size()); ++c) {
        const QVariant v = rows.value(c);
        switch (t.columns[c].kind) {
          case BackupTables::Kind::Key:
          case BackupTables::Kind::Integer:
            // A NULL key or integer reads as 0 through QVariant::toLongLong.
            values << QString::number(v.toLongLong());
            break;
          case BackupTables::Kind::Date:
            // A NULL date gives an invalid QDate, whose toString is the empty text.
            values << v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            break;
          case BackupTables::Kind::Text:
            // Texts are taken as raw bytes and decoded as UTF-8; NULL gives an empty array, so it
            // becomes the empty text.
            values << QString::fromUtf8(v.toByteArray());
            break;
        }
      }
      QString line = values.join(QStringLiteral("#;#"));
      // For a table with finalSeparator, the row "a#;#b" becomes "a#;#b#;#".
      if (t.finalSeparator) line += QStringLiteral("#;#");
      // A line that cannot be encoded becomes "?", so the comparison fails instead of the helper
      // stopping.
      file += Windows1252::encode(line).value_or("?") + "\r\n";
    }
  }
  return file;
}

// Every character of Windows-1252 from the blank on, from `start` on and around.
QString everyCharacter(int start) {
  // Goes through the 0xE0 byte values from 0x20 to 0xFF, starting at 0x20 + start % 0xE0 and
  // wrapping around. For example, start 1 gives 0x21 to 0xFF and then 0x20.
  QByteArray bytes;
  for (int i = 0; i < 0xE0; ++i) {
    const int b = 0x20 + (start + i) % 0xE0;
    // The five bytes left out are those Windows-1252 assigns no character to, so decode always
    // succeeds and the text has 219 characters.
    if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) bytes += static_cast<char>(b);
  }
  return Windows1252::decode(bytes);
}

}  // namespace

// A larger database, a few thousand rows of every kind of value (every character, separator-like
// texts, long and empty values, a NULL where the schema allows one), gives the same file as its
// rows read one at a time.
TEST_F(BackupFileTest, ALargerDatabaseGivesTheFileOfItsRowsReadOneByOne) {
  BackupFixture::fill(*db);
  // Makes fax nullable so a NULL can be stored in it and checked to come out as the empty text.
  db->exec(QStringLiteral("ALTER TABLE client MODIFY fax VARCHAR(64) NULL"));
  // The texts cover separator pieces, a lone '#', apostrophes and backslashes, a null QString, and
  // characters that Windows-1252 holds outside Latin-1.
  const QString odd[] = {QStringLiteral("#"),
                         QStringLiteral(";#début"),
                         QStringLiteral("a#;b"),
                         QStringLiteral("l'a\\b \\'"),
                         QString(),
                         QStringLiteral("Œuvre « 12 € » — n°3"),
                         QStringLiteral("fin ;#")};
  // 2000 invoices, ids 100 to 2099, so every odd text meets every offset of everyCharacter.
  for (int id = 100; id < 2100; ++id) {
    // For id 107, this is odd[2] "a#;b", then '|', then the first 27 characters of
    // everyCharacter(107), since 107 % 7 = 2 and 107 % 40 = 27.
    const QString text = odd[id % 7] + u'|' + everyCharacter(id).left(id % 40);
    const QString date = QDate(2000, 1, 1).addDays(id * 3).toString(Qt::ISODate);
    // For ids 500, 1000, 1500 and 2000, the content is 20000 copies of a 13-character line, that
    // is 260000 characters, which alone takes the file past the size checked below.
    db->exec(QStringLiteral("INSERT INTO facture VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, id % 32768, QStringLiteral("Facture"), id % 300, text, date, QStringLiteral("2024-02-29"),
              odd[(id + 1) % 7], id % 500 == 0 ? QStringLiteral("R;D;1;2;20;0|").repeated(20000) : text,
              QStringLiteral("12,50"), odd[(id + 2) % 7],
              QStringLiteral("l'un#;R;#") + everyCharacter(id).left(id % 30), id % 5 - 2, odd[(id + 3) % 7],
              id % 2 ? QStringLiteral("oui") : QString()});
    // Every third invoice gets a deposit and a payment that use the invoice's id as their own key
    // and as their link.
    if (id % 3 == 0) {
      db->exec(QStringLiteral("INSERT INTO acompte VALUES (?, ?, ?, ?, ?, ?)"),
               {id, id, date, text, QStringLiteral("20,00"), odd[id % 7]});
      db->exec(QStringLiteral("INSERT INTO versement VALUES (?, ?, ?, ?, ?)"),
               {id, id, date, odd[(id + 4) % 7], QStringLiteral("5,00")});
    }
    // Every tenth id adds a client, a cash outflow, a category and a reference, so these tables
    // also hold several hundred rows.
    if (id % 10 == 0) {
      db->exec(QStringLiteral("INSERT INTO client VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {id, date, QStringLiteral("Mme."), text, odd[id % 7], QString(), text, QStringLiteral("75001"),
                QStringLiteral("Paris"), QStringLiteral("France"), QString(), QString(), QString(), text,
                QString(), everyCharacter(id)});
      db->exec(QStringLiteral("INSERT INTO sorties_espece VALUES (?, ?, ?, ?)"),
               {id, date, text, everyCharacter(id)});
      db->exec(QStringLiteral("INSERT INTO categorie VALUES (?, ?)"), {id, text});
      db->exec(QStringLiteral("INSERT INTO reference VALUES (?, ?, ?, ?, ?)"),
               {odd[id % 7] + QString::number(id), text.left(20), everyCharacter(id), QStringLiteral("1,5"),
                QStringLiteral("20")});
    }
  }
  // Clients are ids 100, 110, and so on; those whose id is a multiple of 20 get a NULL fax, so the
  // NULL case appears dozens of times.
  db->exec(QStringLiteral("UPDATE client SET fax = NULL WHERE id_client % 20 = 0"));

  QString error;
  ASSERT_TRUE(backup(path("base.bkx"), &error)) << error.toStdString();
  const QByteArray file = BackupFixture::contents(path("base.bkx"));
  // Guards against the inserts silently failing, which would leave too small a database for this
  // test to mean anything.
  EXPECT_GT(file.size(), 600000);
  const QByteArray expected = fileOfRows(*db);
  // The sizes are compared first because a size mismatch gives a short message, while EXPECT_TRUE
  // on == avoids printing two files of over half a megabyte.
  EXPECT_EQ(file.size(), expected.size());
  EXPECT_TRUE(file == expected);
}

TEST_F(BackupFileTest, WritesEveryTableByteForByteForItsOwnerAlone) {
  BackupFixture::fill(*db);
  QStringList seen;
  QString error;
  // The callback records the ligne1_entete column of each row it is handed.
  ASSERT_TRUE(backup(path("base.bkx"), &error, [&](const Query& row) { seen << row.text("ligne1_entete"); }))
      << error.toStdString();
  EXPECT_EQ(BackupFixture::contents(path("base.bkx")), BackupFixture::file());
  // The backup must be readable and writable by its owner alone.
  EXPECT_EQ(mode(path("base.bkx")), 0600);
  // With the fixture's data, the callback is called exactly once, with the row whose ligne1_entete
  // is this text.
  EXPECT_EQ(seen, QStringList{QStringLiteral("L'Atelier de Seán")});
  // Only the backup is left, so no temporary file outlives the write.
  EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("base.bkx")});
}

TEST_F(BackupFileTest, EveryTableIsReadAtTheSameMomentWhateverTheIsolationLevel) {
  // The connection's session as a server whose default is that level gives it.
  for (const char* level : {"REPEATABLE READ", "READ COMMITTED", "READ UNCOMMITTED"}) {
    SCOPED_TRACE(level);
    // A new database for each level, so the invoice inserted under the previous level does not
    // carry over.
    db = &TestDatabase::fresh();
    BackupFixture::fill(*db);
    // The session level is set on the connection the backup uses, before the write starts.
    ASSERT_TRUE(Database::shared()
                    .run(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL ") + QString::fromLatin1(level))
                    .ok());
    QString error;
    // Another workstation saves an invoice with its payment while the backup is under way.
    ASSERT_TRUE(backup(path("base.bkx"), &error, [&](const Query&) {
      db->exec(
          QStringLiteral("INSERT INTO facture (id_facture, numero_facture, type_facture, date_creation, "
                         "date_echeance) VALUES (30, 2, 'Facture', '2026-12-16', '2026-12-16')"));
      db->exec(QStringLiteral("INSERT INTO versement VALUES (8, 30, '2026-12-16', 'Virement', '5,00')"));
    })) << error.toStdString();
    EXPECT_EQ(BackupFixture::contents(path("base.bkx")), BackupFixture::file());
    // Three invoices prove the insert from the callback did happen: the fixture's two plus invoice
    // 30.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), QStringLiteral("3"));
    // The session keeps its own level, and the next backup sees the invoice.
    Query session = Database::shared().run(QStringLiteral("SELECT @@SESSION.tx_isolation AS level"));
    ASSERT_TRUE(session.next()) << session.error().toStdString();
    // The server reports a level with hyphens, for example "READ-COMMITTED", so the spaces are
    // replaced before comparing.
    EXPECT_EQ(session.text("level"), QString::fromLatin1(level).replace(u' ', u'-'));
    ASSERT_TRUE(backup(path("base.bkx"), &error)) << error.toStdString();
    // The payment inserted during the first backup appears in the second one, as a whole line.
    EXPECT_TRUE(BackupFixture::contents(path("base.bkx")).contains("\r\n8#;#30#;#16/12/2026#;#Virement#;#5,00\r\n"));
  }
}

TEST_F(BackupFileTest, LargeDocumentsAndManyRowsAreWrittenWhole) {
  BackupFixture::fill(*db);
  // The é is UTF-8 here, two bytes, because the text is stored through the database.
  const QByteArray contenu = QByteArray("R;D\xc3\xa9;1;2;20;0|").repeated(100000);  // about 1.7 MB
  for (int id = 20; id <= 22; ++id) {
    db->exec(QStringLiteral(
                 "INSERT INTO facture (id_facture, numero_facture, type_facture, contenu, date_creation, "
                 "date_echeance) VALUES (?, ?, 'Devis', ?, '2026-12-16', '2026-12-16')"),
             {id, id, QString::fromUtf8(contenu)});
  }
  for (int id = 100; id < 1100; ++id) {
    db->exec(QStringLiteral("INSERT INTO sorties_espece VALUES (?, '2026-12-16', '1', ?)"),
             {id, QStringLiteral("n°%1").arg(id)});
  }
  QString error;
  ASSERT_TRUE(backup(path("base.bkx"), &error)) << error.toStdString();
  const QByteArray file = BackupFixture::contents(path("base.bkx"));
  // In the file, é must be the single Windows-1252 byte 0xE9, and each document line is expected
  // whole, with its empty and zero columns.
  const QByteArray line = "#;#Devis#;#0#;##;#16/12/2026#;#16/12/2026#;##;#" +
                          QByteArray("R;D\xe9;1;2;20;0|").repeated(100000) + "#;##;##;##;#0#;##;#\r\n";
  for (int id : {20, 21, 22}) {
    EXPECT_TRUE(file.contains("\r\n" + QByteArray::number(id) + "#;#" + QByteArray::number(id) + line)) << id;
  }
  QByteArray outflows;
  for (int id = 100; id < 1100; ++id) {
    // The degree sign is written as the single byte 0xB0.
    outflows += QByteArray::number(id) + "#;#16/12/2026#;#1#;#n\xb0" + QByteArray::number(id) + "\r\n";
  }
  // The cash outflows table is the last one written, and its rows are ordered by key, so these
  // thousand rows must be the very end of the file.
  EXPECT_TRUE(file.endsWith(outflows));
}

TEST_F(BackupFileTest, AnEmptyDatabaseGivesItsTenHeaderLines) {
  // With every table empty, the file is just the ten header lines, each with CR LF, in the fixed
  // table order.
  BackupFixture::emptyEveryTable(*db);
  QString error;
  ASSERT_TRUE(backup(path("vide.bkx"), &error)) << error.toStdString();
  EXPECT_EQ(BackupFixture::contents(path("vide.bkx")),
            BackupFixture::lines({"TABLE#ACOMPTE", "TABLE#CATEGORIE", "TABLE#CLIENT", "TABLE#CONFIGURATION",
                                  "TABLE#FACTURE", "TABLE#MODE_PAIEMENT", "TABLE#PAYS", "TABLE#REFERENCE",
                                  "TABLE#VERSEMENT", "TABLE#SORTIES_ESPECE"}));
}

TEST_F(BackupFileTest, ASecondBackupReplacesTheFileWholeAndKeepsItPrivate) {
  // A larger older file that others may read: the new backup must replace it fully, with no
  // trailing 'x', and take back the 0600 mode.
  BackupFixture::writeFile(path("base.bkx"), QByteArray(100000, 'x'));
  QFile::setPermissions(path("base.bkx"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  BackupFixture::fill(*db);
  QString error;
  ASSERT_TRUE(backup(path("base.bkx"), &error)) << error.toStdString();
  EXPECT_EQ(BackupFixture::contents(path("base.bkx")), BackupFixture::file());
  EXPECT_EQ(mode(path("base.bkx")), 0600);
  EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("base.bkx")});
}

// Each case breaks one value in a way the file format cannot carry. The message must name the
// table, the row's key, the column and the reason.
TEST_F(BackupFileTest, RefusesAValueTheFileCannotCarryAndLeavesNoFile) {
  struct Case {
    const char* change;
    QStringList named;  // what the message names: table, row, column and the reason
  } cases[] = {
      {"UPDATE client SET nom = 'O''Brien\nJr' WHERE id_client = 4",
       {"« client »", "id_client = 4", "« nom »", "retour à la ligne"}},
      {"UPDATE client SET adresse = 'Bât. A\r\n1 rue' WHERE id_client = 9",
       {"« client »", "id_client = 9", "« adresse »", "retour à la ligne"}},
      {"UPDATE facture SET commentaires = 'a#;#b' WHERE id_facture = 13",
       {"« facture »", "id_facture = 13", "« commentaires »", "« #;# »"}},
      {"UPDATE client SET nom = 'Fin#;' WHERE id_client = 4",
       {"« client »", "id_client = 4", "« nom »", "« #; »"}},
      {"UPDATE configuration SET libelle_port = 'Port#;'",
       {"« configuration »", "id_configuration = 1", "« libelle_port »", "« #; »"}},
      {"INSERT INTO pays VALUES ('TABLE#CLIENT')",
       {"« pays »", "« TABLE#CLIENT »", "« pays »", "début d'une table"}},
      {"INSERT INTO mode_paiement VALUES ('TABLE#PAYS')",
       {"« mode_paiement »", "« TABLE#PAYS »", "début d'une table"}},
      {"UPDATE reference SET designation = 'Résistance 10 Ω' WHERE id_ref = 'VIS-1'",
       {"« reference »", "id_ref = « VIS-1 », rubrique = « Outils »", "« designation »", "« Ω »",
        "Windows-1252"}},
      {"INSERT INTO mode_paiement VALUES ('Chèque ✓')", {"« mode_paiement »", "« Chèque ✓ »", "« ✓ »"}},
      {"UPDATE sorties_espece SET justificatif_sortie = 'Reçu 😀' WHERE id_sortie = 1",
       {"« sorties_espece »", "id_sortie = 1", "« justificatif_sortie »", "« 😀 »"}},
      // A date with a part 0 is no fault of the row: the fault it also holds is named.
      {"UPDATE acompte SET date_acompte = '0000-00-00', mode_paiement = 'a\nb' WHERE id_acompte = 7",
       {"« acompte »", "id_acompte = 7", "« mode_paiement »", "retour à la ligne"}},
  };
  // An older backup exists, so the test can check that a refused write leaves it byte for byte as
  // it was.
  BackupFixture::writeFile(path("ancienne.bkx"), "ancienne sauvegarde\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    db = &TestDatabase::fresh();
    BackupFixture::fill(*db);
    db->exec(QString::fromUtf8(c.change));
    // The backup is tried both under a new name and over the existing file. Neither may produce or
    // change a file.
    for (const char* name : {"nouvelle.bkx", "ancienne.bkx"}) {
      QString error;
      EXPECT_FALSE(backup(path(name), &error));
      for (const QString& part : c.named)
        EXPECT_TRUE(error.contains(part)) << error.toStdString() << " / " << part.toStdString();
      EXPECT_TRUE(error.contains(QStringLiteral("La sauvegarde n'a pas été faite"))) << error.toStdString();
    }
    EXPECT_EQ(BackupFixture::contents(path("ancienne.bkx")), QByteArray("ancienne sauvegarde\r\n"));
    // nouvelle.bkx must not exist, even partly written.
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("ancienne.bkx")});
  }
}

TEST_F(BackupFileTest, DatesWithADayMonthOrYear0AreWrittenAsStored) {
  BackupFixture::fill(*db);
  // Sets dates with a day, month or year of 0 in six rows.
  BackupFixture::giveDatesAPart0(*db);
  QByteArray expected = BackupFixture::file();
  for (const auto& [before, after] :
       {std::pair{"3#;#12#;#04/07/2005#;#", "3#;#12#;#00/05/2009#;#"},
        std::pair{"7#;#12#;#31/01/2026#;#", "7#;#12#;#00/00/0000#;#"},
        std::pair{"4#;#04/07/2005#;#", "4#;#00/00/2009#;#"},
        std::pair{"#;#15/12/2026#;#15/12/2026#;#", "#;#00/05/2009#;#00/00/0000#;#"},
        std::pair{"2#;#12#;#20/12/2026#;#", "2#;#12#;#00/12/2026#;#"},
        std::pair{"1#;#03/02/2026#;#", "1#;#00/00/2026#;#"}}) {
    // Each pattern must occur once, so the replacement changes exactly the row whose date was
    // altered.
    ASSERT_EQ(expected.count(before), 1) << before;
    expected.replace(before, after);
  }
  QString error;
  ASSERT_TRUE(backup(path("base.bkx"), &error)) << error.toStdString();
  EXPECT_EQ(BackupFixture::contents(path("base.bkx")), expected);
}

TEST_F(BackupFileTest, SeparatorLikeValuesAreWrittenWhereTheyCannotBeMisread) {
  BackupFixture::fill(*db);
  // montant is the last value of its line, so its "#;" ending is followed by CR LF rather than by
  // a separator.
  db->exec(QStringLiteral("UPDATE versement SET montant = '10,00#;'"));
  db->exec(QStringLiteral("UPDATE sorties_espece SET montant_sortie = ';#1', justificatif_sortie = '#'"));
  db->exec(QStringLiteral("UPDATE client SET nom = '#', prenom = ';#' WHERE id_client = 4"));
  QString error;
  ASSERT_TRUE(backup(path("base.bkx"), &error)) << error.toStdString();
  const QByteArray file = BackupFixture::contents(path("base.bkx"));
  // The amount keeps its "#;" ending, right before the line end.
  EXPECT_TRUE(file.contains("\r\n2#;#12#;#20/12/2026#;#Virement#;#10,00#;\r\n"));
  // ";#1" and "#" are written as stored, with no escaping.
  EXPECT_TRUE(file.contains("\r\n1#;#03/02/2026#;#;#1#;##\r\n"));
  EXPECT_TRUE(file.contains("\r\n4#;#04/07/2005#;#Mr.#;###;#;##;##;#1 rue"));
}

TEST_F(BackupFileTest, ATableWhoseReadIsCutShortStopsTheBackupAndLeavesNoFile) {
  BackupFixture::fill(*db);
  // A second configuration row, so that the read can be cut before the table's end.
  db->exec(QStringLiteral("INSERT INTO configuration (id_configuration) VALUES (2)"));
  BackupFixture::writeFile(path("base.bkx"), "ancienne sauvegarde\r\n");
  QString error;
  // The connection is closed and opened again once the first row is written: the rows after it
  // cannot be fetched any more.
  EXPECT_FALSE(backup(path("base.bkx"), &error, [&](const Query&) {
    Database::shared().close();
    db->openShared();
  }));
  EXPECT_TRUE(
      error.startsWith(QStringLiteral("La table « configuration » ne peut pas être lue :\n\n"
                                      "La lecture des lignes a été interrompue avant leur fin.")))
      << error.toStdString();
  EXPECT_TRUE(error.endsWith(QStringLiteral("\n\nLa sauvegarde n'a pas été faite."))) << error.toStdString();
  // The older file keeps its content, and no other file appears.
  EXPECT_EQ(BackupFixture::contents(path("base.bkx")), QByteArray("ancienne sauvegarde\r\n"));
  EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("base.bkx")});
}

TEST_F(BackupFileTest, AFileThatCannotBeWrittenOrATableThatCannotBeReadStopsTheBackup) {
  BackupFixture::fill(*db);
  QString error;
  // The folder does not exist, so the file cannot be created.
  EXPECT_FALSE(backup(path("absent/base.bkx"), &error));
  EXPECT_EQ(error,
            QStringLiteral("Le fichier « %1 » ne peut pas être créé.\n\nLa sauvegarde n'a pas été faite.")
                .arg(path("absent/base.bkx")));

  // A folder with the backup's name can be opened but not written as a file; it must survive as a
  // folder.
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("dossier.bkx")));
  EXPECT_FALSE(backup(path("dossier.bkx"), &error));
  EXPECT_EQ(error,
            QStringLiteral("Le fichier « %1 » ne peut pas être écrit.\n\nLa sauvegarde n'a pas été faite.")
                .arg(path("dossier.bkx")));
  EXPECT_TRUE(QFileInfo(path("dossier.bkx")).isDir());

  {
    // The table is renamed only for this one backup and renamed back at once, so the tables the
    // test leaves behind are whole again.
    db->exec(QStringLiteral("RENAME TABLE versement TO versement_cache"));
    EXPECT_FALSE(backup(path("base.bkx"), &error));
    db->exec(QStringLiteral("RENAME TABLE versement_cache TO versement"));
  }
  EXPECT_TRUE(error.startsWith(QStringLiteral("La table « versement » ne peut pas être lue :\n\n")))
      << error.toStdString();
  // The message also holds the server's own text, which names the missing table.
  EXPECT_TRUE(error.contains(QStringLiteral("versement"))) << error.toStdString();
  EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("dossier.bkx")});
}
