/*
 * Checks DatabaseRestore::apply on files read by BackupFile::read. Each test writes bytes to a
 * temporary file, reads and checks them, applies the content to the filled test database, and
 * compares a snapshot, chosen values or the next auto-increment keys. A file refused at reading,
 * at the second check made while applying, or by the server must leave the snapshot and the
 * counters as they were. The memory helpers read /proc and glibc's allocator figures, to bound
 * what a large restore holds at its peak and afterwards. The counter tests check that a successful
 * restore resets each restored table's AUTO_INCREMENT from its rows and leaves the other tables'
 * counters alone.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BackupFixture.h"
#include "TestDatabase.h"
#include "core/DocumentStore.h"
#include "core/backup/BackupFile.h"
#include "core/backup/DatabaseRestore.h"

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

// SetUp fills the fixture's rows before every test, so each restore replaces known data.
class DatabaseRestoreTest : public testing::Test {
 protected:
  void SetUp() override {
    db = &TestDatabase::fresh();
    db->openShared();
    BackupFixture::fill(*db);
  }
  void TearDown() override { Database::shared().close(); }

  QString path(const char* name) const { return folder.path() + u'/' + QString::fromUtf8(name); }
  // A refusal at read time is passed on unchanged, so the tests can compare read errors and apply
  // errors the same way.
  bool restore(const QByteArray& bytes, QString* error) {
    BackupFixture::writeFile(path("restaurer.bkx"), bytes);
    const BackupFile::ReadResult read = BackupFile::read(path("restaurer.bkx"));
    if (!read.content) {
      *error = read.error;
      return false;
    }
    return DatabaseRestore::apply(Database::shared(), *read.content, error);
  }
  // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
  QByteArray backup() {
    QString error;
    EXPECT_TRUE(BackupFile::write(Database::shared(), path("sauvegarde.bkx"), {}, &error))
        << error.toStdString();
    return BackupFixture::contents(path("sauvegarde.bkx"));
  }

  // A document line of the file, with its id and number.
  static QByteArray document(qint64 id) {
    return QByteArray::number(id) + "#;#" + QByteArray::number(id % 30000) +
           "#;#Devis#;#4#;#C;#;#01/02/2026#;#01/02/2026#;#M#;#R;D;1;2;20;0|#;#0#;#0#;##;#0#;##;#\r\n";
  }
  // Saves a new quote through the document store: its id, or 0.
  static int saveQuote() {
    DocumentStore::Draft quote;
    quote.typeFacture = QStringLiteral("Devis");
    quote.date = QDate(2026, 12, 14);
    quote.idClient = 4;
    quote.contenu = QStringLiteral("VIS-1;Vis;2;0,125;20;0|");
    QString error;
    const int id = DocumentStore::save(Database::shared(), quote, &error);
    EXPECT_NE(id, 0) << error.toStdString();
    return id;
  }
  // The key that the next row of each numbered table would get.
  QString nextKeys() {
    return db->scalar(QStringLiteral(
        "SELECT GROUP_CONCAT(TABLE_NAME, ' ', AUTO_INCREMENT ORDER BY TABLE_NAME SEPARATOR ', ') FROM "
        "information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND AUTO_INCREMENT IS NOT NULL"));
  }

  TestDatabase* db = nullptr;
  QTemporaryDir folder;
};

// A figure of the process's memory from /proc/self/status, in bytes: "VmRSS" (now) or "VmHWM"
// (the peak since start, or since resetPeak()).
qint64 memory(const char* figure) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(QByteArray(figure) + ':'))
      return line.mid(6).trimmed().split(' ')[0].toLongLong() * 1024;
  }
  return -1;
}

// The bytes that the process's memory allocator has handed out and not yet been given back: what
// the program holds, whether or not the allocator keeps the freed pages.
qint64 heldBytes() {
  // uordblks counts the bytes in use in the heap and hblkhd those in mmap'd blocks. Their sum
  // drops as soon as memory is freed, unlike the resident size.
  const struct mallinfo2 figures = mallinfo2();
  return static_cast<qint64>(figures.uordblks + figures.hblkhd);
}

// The peak becomes what the process holds now.
bool resetPeak() {
  // On Linux, writing "5" to clear_refs resets VmHWM to the current resident size. Without it, the
  // peak would still show earlier tests.
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

}  // namespace

TEST_F(DatabaseRestoreTest, ABackupRestoredGivesBackEveryRowWithItsKey) {
  const QString before = BackupFixture::snapshot(*db);
  const QByteArray file = backup();
  // The fixture's backup must match the expected file before it can serve as the file to restore.
  ASSERT_EQ(file, BackupFixture::file());

  // Other rows, under other keys, in every table: all of them make way for the file's.
  BackupFixture::emptyEveryTable(*db);
  db->exec(QStringLiteral("INSERT INTO acompte VALUES (40, 50, '2020-01-01', 'Autre', '1,00', '')"));
  db->exec(QStringLiteral("INSERT INTO categorie VALUES (40, 'Autre')"));
  db->exec(QStringLiteral(
      "INSERT INTO client (id_client, date_creation, nom) VALUES (40, '2020-01-01', 'Autre')"));
  db->exec(QStringLiteral("INSERT INTO configuration (id_configuration, devise) VALUES (1, 'USD')"));
  db->exec(QStringLiteral(
      "INSERT INTO facture (id_facture, date_creation, date_echeance) VALUES (50, '2020-01-01', "
      "'2020-01-01')"));
  db->exec(QStringLiteral("INSERT INTO mode_paiement VALUES ('Autre')"));
  db->exec(QStringLiteral("INSERT INTO pays VALUES ('Autres')"));
  db->exec(QStringLiteral("INSERT INTO reference (id_ref, rubrique) VALUES ('AUTRE', 'Autre')"));
  db->exec(QStringLiteral("INSERT INTO versement VALUES (40, 50, '2020-01-01', 'Autre', '1,00')"));
  db->exec(QStringLiteral("INSERT INTO sorties_espece VALUES (40, '2020-01-01', '1', 'Autre')"));

  QString error;
  ASSERT_TRUE(restore(file, &error)) << error.toStdString();
  EXPECT_EQ(BackupFixture::snapshot(*db), before);
  // The hex of the stored bytes proves the apostrophe and the separator-like pieces came back
  // unaltered.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT HEX(commentaires) FROM facture WHERE id_facture = 12")),
            QString::fromLatin1(QByteArray("l'un#;R;#l'autre").toHex().toUpper()));
  // Only the file's deposits 3 and 7 remain; deposit 40 is gone.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT GROUP_CONCAT(id_acompte ORDER BY id_acompte) FROM acompte")),
            QStringLiteral("3,7"));
  // A backup of the restored database gives back the same bytes, so nothing is lost on the way
  // through.
  EXPECT_EQ(backup(), file);

  // Restoring the same file again leaves the database as it is.
  ASSERT_TRUE(restore(file, &error)) << error.toStdString();
  EXPECT_EQ(BackupFixture::snapshot(*db), before);

  // And so does restoring it on a database whose tables are all empty.
  BackupFixture::emptyEveryTable(*db);
  ASSERT_TRUE(restore(file, &error)) << error.toStdString();
  EXPECT_EQ(BackupFixture::snapshot(*db), before);
  EXPECT_EQ(backup(), file);
}

TEST_F(DatabaseRestoreTest, DatesWithADayMonthOrYear0ComeBackAsStored) {
  // The expected text below lists these dates, with their 0 parts, as MySQL shows them.
  BackupFixture::giveDatesAPart0(*db);
  // Every date as the database holds it, read as text.
  auto dates = [this] {
    return db->scalar(QStringLiteral(
        "SELECT CONCAT_WS(' | ', (SELECT GROUP_CONCAT(date_acompte ORDER BY id_acompte) FROM acompte), "
        "(SELECT GROUP_CONCAT(date_creation ORDER BY id_client) FROM client), "
        "(SELECT GROUP_CONCAT(date_creation, ' ', date_echeance ORDER BY id_facture) FROM facture), "
        "(SELECT GROUP_CONCAT(date_versement ORDER BY id_versement) FROM versement), "
        "(SELECT GROUP_CONCAT(date_sortie ORDER BY id_sortie) FROM sorties_espece))"));
  };
  const QString stored = QStringLiteral(
      "2009-05-00,0000-00-00 | 2009-00-00,2026-12-14 | 2026-12-14 2027-01-13,2009-05-00 0000-00-00 | "
      "2026-12-00 | 2026-00-00");
  ASSERT_EQ(dates(), stored);
  // This backup carries the 0 parts, which must survive the restore into empty tables.
  const QByteArray file = backup();

  BackupFixture::emptyEveryTable(*db);
  QString error;
  ASSERT_TRUE(restore(file, &error)) << error.toStdString();
  EXPECT_EQ(dates(), stored);
  EXPECT_EQ(backup(), file);
}

TEST_F(DatabaseRestoreTest, LinesAreReadAsTheFileFormatSays) {
  // Every case also checks that tables without a header in the file keep the fixture's rows. A
  // second header for a table empties it again, and values past a table's columns are dropped
  // unchecked, even a byte 0x81 or a lone CR.
  struct Case {
    const char* name;
    QByteArray file;
    const char* query;  // what the database then holds
    const char* holds;
  } cases[] = {
      {"one header alone empties its table", "TABLE#PAYS\r\n", "SELECT COUNT(*) FROM pays", "0"},
      {"a header twice keeps the rows after the second",
       "TABLE#PAYS\r\nA\r\nTABLE#CATEGORIE\r\n8#;#X\r\nTABLE#PAYS\r\nB\r\n",
       "SELECT GROUP_CONCAT(pays ORDER BY pays SEPARATOR '|') FROM pays", "B"},
      {"a header in other letters, or with a blank, is a row",
       "TABLE#MODE_PAIEMENT\r\nCarte\r\ntable#pays\r\nTABLE#PAYS \r\n",
       "SELECT GROUP_CONCAT(CONCAT('[', mode_paiement, ']') ORDER BY BINARY mode_paiement SEPARATOR '|') "
       "FROM mode_paiement",
       "[Carte]|[TABLE#PAYS ]|[table#pays]"},
      {"dates turn into the database's form",
       "TABLE#ACOMPTE\r\n1#;#12#;#04/07/2005#;#A#;#1,00#;#\r\n2#;#12#;#4/7/2005#;#B#;#2,00#;#\r\n",
       "SELECT GROUP_CONCAT(date_acompte ORDER BY id_acompte SEPARATOR '|') FROM acompte",
       "2005-07-04|2005-07-04"},
      {"dates with a day, month or year 0 are stored as written",
       "TABLE#ACOMPTE\r\n1#;#12#;#00/05/2009#;#A#;#1,00#;#\r\n2#;#12#;#00/00/0000#;#B#;#2,00#;#\r\n"
       "3#;#12#;#0/5/2009#;#C#;#3,00#;#\r\n",
       "SELECT GROUP_CONCAT(date_acompte ORDER BY id_acompte SEPARATOR '|') FROM acompte",
       "2009-05-00|0000-00-00|2009-05-00"},
      {"a document of 13 values",
       "TABLE#FACTURE\r\n20#;#2#;#Facture#;#4#;#C;#;#01/02/2026#;#03/02/"
       "2026#;#Ch\xe8que#;#R;D;1;2;20;0|#;#0#;#0#;#x#;#0\r\n",
       "SELECT CONCAT(id_facture, '[', mode_paiement, '][', transforme, '][', est_imprime, ']') FROM facture",
       "20[Chèque][][]"},
      {"a configuration of 25 values and the final separator",
       "TABLE#CONFIGURATION\r\n1#;#l#;#1#;#2#;#3#;#4#;#5#;#d#;#b#;#f#;#a#;#t#;#EUR#;#Euros#;#FRF#;#6,55957#;#"
       "20#;#10#;#5,5#;#"
       "2,1#;#p#;#c#;#0,00#;#01#;#2026#;#\r\n",
       "SELECT CONCAT(solde_caisse_annee, '[', libelle_client, '][', libelle_port, ']') FROM configuration",
       "2026[][]"},
      {"a configuration without its final separator loses its last value",
       "TABLE#CONFIGURATION\r\n1#;#l#;#1#;#2#;#3#;#4#;#5#;#d#;#b#;#f#;#a#;#t#;#EUR#;#Euros#;#FRF#;#6,55957#;#"
       "20#;#10#;#5,5#;#"
       "2,1#;#p#;#c#;#0,00#;#01#;#2026#;#Client#;#Port\r\n",
       "SELECT CONCAT(libelle_client, '[', libelle_port, ']') FROM configuration", "Client[]"},
      {"values past a table's columns are left out, whatever they hold",
       "TABLE#CLIENT\r\n4#;#04/07/2005#;#Mr.#;#N#;#P#;##;#A#;#C#;#V#;#France#;#1#;#2#;#3#;#e#;#r#;#t#;#de "
       "\x81\rtrop\r\n",
       "SELECT CONCAT(id_client, nom, tva) FROM client", "4Nt"},
      {"lines before the first header are skipped", "une ligne\r\n\r\n1#;#2\r\nTABLE#CATEGORIE\r\n8#;#X\r\n",
       "SELECT GROUP_CONCAT(CONCAT(id_categorie, categorie)) FROM categorie", "8X"},
      {"line ends of LF alone, the last line without one", "TABLE#CATEGORIE\n8#;#Y\n9#;#Z",
       "SELECT GROUP_CONCAT(CONCAT(id_categorie, categorie) ORDER BY id_categorie) FROM categorie", "8Y,9Z"},
      {"apostrophes and backslashes are stored as written", "TABLE#CATEGORIE\r\n8#;#L'a\\b \\' \\\\n%_\r\n",
       "SELECT categorie FROM categorie", "L'a\\b \\' \\\\n%_"},
      {"an empty file changes nothing", "", "SELECT COUNT(*) FROM pays", "3"},
      {"a file without any header changes nothing", "France\r\n1#;#2\r\n", "SELECT COUNT(*) FROM pays", "3"},
  };
  // Each case gets a new database filled from the fixture, since a case's restore changes its
  // rows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db = &TestDatabase::fresh();
    BackupFixture::fill(*db);
    QString error;
    ASSERT_TRUE(restore(c.file, &error)) << error.toStdString();
    EXPECT_EQ(db->scalar(QString::fromUtf8(c.query)), QString::fromUtf8(c.holds));
    // The tables absent from the file keep their rows.
    if (!c.file.contains("TABLE#CLIENT")) {
      EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM client")), "2");
    }
    if (!c.file.contains("TABLE#VERSEMENT")) {
      EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM versement")), "1");
    }
  }
}

TEST_F(DatabaseRestoreTest, ADamagedFileIsRefusedBeforeAnythingChanges) {
  struct Case {
    QByteArray section;  // after a good section of three lines
    int line;
    const char* table;
    const char* reason;
  } cases[] = {
      {"TABLE#ACOMPTE\r\n3#;#12#;#04/07/2005\r\n", 5, "acompte",
       "ne compte que 3 valeur(s) alors qu'il en faut 6"},
      {"TABLE#ACOMPTE\r\n\r\n3#;#12#;#04/07/2005#;#A#;#1,00#;#\r\n", 5, "acompte", "est vide"},
      {"TABLE#ACOMPTE\r\ntable#pays\r\n", 5, "acompte", "ne compte que 1 valeur(s) alors qu'il en faut 6"},
      {"TABLE#ACOMPTE\r\n3#;#12#;#31/02/2005#;#A#;#1,00#;#\r\n", 5, "acompte",
       "porte dans la colonne « date_acompte » la valeur « 31/02/2005 », qui n'est pas une date JJ/MM/AAAA"},
      {"TABLE#ACOMPTE\r\n3#;#12#;#2005-07-04#;#A#;#1,00#;#\r\n", 5, "acompte",
       "porte dans la colonne « date_acompte » la valeur « 2005-07-04 », qui n'est pas une date JJ/MM/AAAA"},
      {"TABLE#VERSEMENT\r\n2#;#12#;#20/12/2026#;#A#;#1\r\n3#;#12#;##;#A#;#1\r\n", 6, "versement",
       "porte dans la colonne « date_versement » une valeur vide, qui n'est pas une date JJ/MM/AAAA"},
      {"TABLE#SORTIES_ESPECE\r\n1#;#3/2/26#;#1#;#x\r\n", 5, "sorties_espece",
       "porte dans la colonne « date_sortie » la valeur « 3/2/26 », qui n'est pas une date JJ/MM/AAAA"},
      {"TABLE#VERSEMENT\r\n2#;#douze#;#20/12/2026#;#A#;#1\r\n", 5, "versement",
       "porte dans la colonne « id_facture » la valeur « douze », qui n'est pas un nombre entier"},
      {"TABLE#CATEGORIE\r\n99999999999#;#X\r\n", 5, "categorie",
       "porte dans la colonne « id_categorie » la valeur « 99999999999 », qui n'est pas un nombre entier"},
      {"TABLE#FACTURE\r\n20#;#2#;#Facture#;#4#;#C#;#01/02/2026#;#03/02/"
       "2026#;#M#;#R#;#0#;#0#;#x#;#0#;#t#;#oui#;#"
       "de trop\r\n",
       5, "facture", "compte 16 valeurs alors que la table n'a que 15 colonnes"},
      {"TABLE#FACTURE\r\n20#;#2#;#Facture#;#4#;#C#;#01/02/2026#;#03/02/2026#;#M#;#R#;#0#;#0#;#x\r\n", 5,
       "facture", "ne compte que 12 valeur(s) alors qu'il en faut au moins 13"},
      {"TABLE#CONFIGURATION\r\n1#;#1#;#2#;#3#;#4#;#5#;#6#;#7#;#8#;#9#;#10#;#11#;#12#;#13#;#14#;#15#;#16#;#17#"
       ";#18#;#19#;#"
       "20#;#21#;#22#;#23#;#24#;#25#;#26#;#27#;#\r\n",
       5, "configuration", "compte 28 valeurs alors que la table n'a que 27 colonnes"},
      {"TABLE#CONFIGURATION\r\n1\r\n", 5, "configuration",
       "ne compte que 0 valeur(s) alors qu'il en faut au moins 1"},
      // What a backup could not write once it is stored.
      {"TABLE#CATEGORIE\r\n8#;#Caf\xe9\rBar\r\n", 5, "categorie",
       "porte dans la colonne « categorie » une valeur qui contient un retour à la ligne"},
      {"TABLE#MODE_PAIEMENT\r\nCh\xe8que\r\r\n", 5, "mode_paiement",
       "porte dans la colonne « mode_paiement » une valeur qui contient un retour à la ligne"},
      {"TABLE#MODE_PAIEMENT\r\nVirement\r\nCarte#;#Ch\xe8que\r\n", 6, "mode_paiement",
       "porte dans la colonne « mode_paiement » une valeur qui contient « #;# », le séparateur des valeurs "
       "du fichier"},
      {"TABLE#FACTURE\r\n20#;#2#;#Facture#;#4#;#C#;#01/02/2026#;#03/02/"
       "2026#;#M#;#R#;#0#;#0#;#x#;#0#;#t#;\r\n",
       5, "facture",
       "porte dans la colonne « transforme » une valeur qui se termine par « #; », qui se confondrait avec "
       "le séparateur suivant"},
      {"TABLE#CLIENT\r\n4#;#04/07/"
       "2005#;#Mr.#;#Dvo\x81\xe1k#;#A#;##;#A#;#C#;#V#;#France#;#1#;#2#;#3#;#e#;#r#;#t\r\n",
       5, "client",
       "porte dans la colonne « nom » une valeur qui contient l'octet 0x81, auquel le jeu de caractères "
       "Windows-1252 n'attribue aucun caractère"},
      {"TABLE#PAYS\r\nS\x9d\r\n", 5, "pays",
       "porte dans la colonne « pays » une valeur qui contient l'octet 0x9D, auquel le jeu de caractères "
       "Windows-1252 n'attribue aucun caractère"},
  };
  const QString before = BackupFixture::snapshot(*db);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section.toStdString());
    QString error;
    // The trailing CLIENT header would empty the clients if anything were applied; the unchanged
    // snapshot shows that the good PAYS section before the damage was not applied either.
    EXPECT_FALSE(restore("avant\r\nTABLE#PAYS\r\nNulle part\r\n" + c.section + "TABLE#CLIENT\r\n", &error));
    EXPECT_EQ(error,
              QStringLiteral("Le fichier de sauvegarde est endommagé : la ligne %1 (table « %2 ») %3.\n\n"
                             "La restauration n'a pas été faite : la base n'a pas été modifiée.")
                  .arg(c.line)
                  .arg(QString::fromUtf8(c.table), QString::fromUtf8(c.reason)));
    EXPECT_EQ(BackupFixture::snapshot(*db), before);
  }
  // A missing file is refused by the read itself, with no content and its own message.
  const BackupFile::ReadResult absent = BackupFile::read(path("absent.bkx"));
  EXPECT_FALSE(absent.content);
  EXPECT_EQ(absent.error,
            QStringLiteral("Le fichier « %1 » ne peut pas être lu.\n\nLa base n'a pas été modifiée.")
                .arg(path("absent.bkx")));
}

TEST_F(DatabaseRestoreTest, AStatementRefusedMidwayUndoesEveryTable) {
  // The trigger refuses only the amount '666,00', so a statement fails after other tables have
  // already been rewritten.
  db->exec(
      QStringLiteral("CREATE TRIGGER versement_refuse BEFORE INSERT ON versement FOR EACH ROW "
                     "IF NEW.montant = '666,00' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                     "'Versement refusé par la banque'; END IF"));
  const QString before = BackupFixture::snapshot(*db);
  // PAYS and ACOMPTE come before the failing section, so the undo must also cover tables that were
  // already replaced.
  const QByteArray good =
      "TABLE#PAYS\r\nNulle part\r\nTABLE#ACOMPTE\r\n1#;#12#;#04/07/2005#;#A#;#1,00#;#\r\n";
  struct Case {
    const char* name;
    QByteArray file;
    const char* driverSays;
  } cases[] = {
      {"a trigger refuses a payment",
       good + "TABLE#VERSEMENT\r\n2#;#12#;#20/12/2026#;#A#;#10,00\r\n3#;#12#;#20/12/2026#;#A#;#666,00\r\n"
              "TABLE#CATEGORIE\r\n8#;#X\r\n",
       "Versement refusé par la banque"},
      {"one key twice", good + "TABLE#CATEGORIE\r\n8#;#X\r\n8#;#Y\r\n", "Duplicate"},
      {"a value too long for its column", good + "TABLE#PAYS\r\n" + QByteArray(300, 'P') + "\r\n", "pays"},
  };
  // The error must carry the server's text: the trigger's message, MySQL's "Duplicate" for a key
  // given twice, or the column name for a value too long.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    EXPECT_FALSE(restore(c.file, &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.driverSays))) << error.toStdString();
    EXPECT_EQ(BackupFixture::snapshot(*db), before);
  }
  db->exec(QStringLiteral("DROP TRIGGER versement_refuse"));
}

TEST_F(DatabaseRestoreTest, ManyAndLargeRowsAreAllInserted) {
  QByteArray file = "TABLE#CATEGORIE\r\n";
  // 0xE9 in the file must be stored as é, so "Catégorie 777" checks the encoding on a row deep in
  // the table.
  for (int id = 1; id <= 1234; ++id)
    file += QByteArray::number(id) + "#;#Cat\xe9gorie " + QByteArray::number(id) + "\r\n";
  file += "TABLE#FACTURE\r\n";
  // 13 bytes repeated 120000 times, that is 1560000 bytes per document, so each document is far
  // larger than most batches.
  const QByteArray contenu = QByteArray("R;D;1;2;20;0|").repeated(120000);  // about 1.5 MB
  for (int id = 1; id <= 3; ++id) {
    file += QByteArray::number(id) + "#;#" + QByteArray::number(id) +
            "#;#Devis#;#4#;#C#;#01/02/2026#;#01/02/2026#;#M#;#" + contenu + "#;#0#;#0#;##;#0#;##;#\r\n";
  }
  QString error;
  ASSERT_TRUE(restore(file, &error)) << error.toStdString();
  EXPECT_EQ(db->scalar(QStringLiteral(
                "SELECT CONCAT(COUNT(*), '/', MIN(id_categorie), '/', MAX(id_categorie)) FROM categorie")),
            QStringLiteral("1234/1/1234"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT categorie FROM categorie WHERE id_categorie = 777")),
            QStringLiteral("Catégorie 777"));
  // LENGTH counts bytes, and the content is ASCII, so each stored length must equal the size of
  // contenu.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT CONCAT(COUNT(*), '/', SUM(LENGTH(contenu) = ?)) FROM facture"),
                       {static_cast<int>(contenu.size())}),
            QStringLiteral("3/3"));
}

TEST_F(DatabaseRestoreTest, ALargeFileIsRestoredWithinAboutOneBatchOfMemoryAndNothingIsHeldAfter) {
  const QByteArray line = "REF;D\xe9signation de l'article;1;2,500;20;0|";
  struct Case {
    const char* name;
    int rows;
    int (*contentBytes)(int id);  // the size of the row's lines, in the file
  } cases[] = {
      // About 12 MB, in batches of as many rows each.
      {"rows of one size", 4000, [](int) { return 70 * 43; }},
      // About 24 MB, whose batches hold more or fewer rows, each another statement.
      {"rows of 10 to 70 KB", 600, [](int id) { return 10000 + (id * 7919) % 60001; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each é is one byte in the file and two in UTF-8, hence the count of 0xE9 bytes added to the
    // size.
    qint64 contentBytes = 0;  // the lines' bytes once stored (é takes two)
    // Each row's key and the MD5 of its lines as the database holds them (UTF-8), in key order.
    QStringList rowDigests;
    {
      QFile file(path("grande.bkx"));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("TABLE#FACTURE\r\n");
      for (int id = 1; id <= c.rows; ++id) {
        const QByteArray contenu =
            line.repeated(c.contentBytes(id) / line.size() + 1).left(c.contentBytes(id));
        contentBytes += contenu.size() + contenu.count('\xe9');
        rowDigests << QString::number(id) + u':' +
                          QString::fromLatin1(QCryptographicHash::hash(QString::fromLatin1(contenu).toUtf8(),
                                                                       QCryptographicHash::Md5)
                                                  .toHex());
        file.write(QByteArray::number(id) + "#;#" + QByteArray::number(id) +
                   "#;#Facture#;#4#;#Client;#;#01/02/2026#;#" + "03/02/2026#;#Ch\xe8que#;#" + contenu +
                   "#;#0#;#0#;##;#0#;##;#\r\n");
      }
    }
    // Over 10 MB, so holding the whole file or all its rows would show in the peak.
    const qint64 size = QFileInfo(path("grande.bkx")).size();
    ASSERT_GT(size, 10'000'000);
    // The test stops if the peak cannot be reset, since the memory bound would then mean nothing.
    ASSERT_TRUE(resetPeak());
    const qint64 before = memory("VmRSS");
    const qint64 heldBefore = heldBytes();
    {
      const BackupFile::ReadResult read = BackupFile::read(path("grande.bkx"));
      ASSERT_TRUE(read.content) << read.error.toStdString();
      QString error;
      ASSERT_TRUE(DatabaseRestore::apply(Database::shared(), *read.content, &error)) << error.toStdString();
    }
    // The peak above what the process held before is the batch under way, whatever the file's
    // size and its rows' sizes: its values, the driver's copies of them and their compressed
    // packet, beside the piece of the file being read.
    EXPECT_LT(memory("VmHWM") - before, std::min<qint64>(size, 8 * DatabaseRestore::kBatchBytes));
    // Once done, the restore holds nothing: neither values nor prepared statements of its own.
    EXPECT_LT(heldBytes() - heldBefore, DatabaseRestore::kBatchBytes / 2);
    // Count and total stored bytes must match, é counted as two bytes.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT CONCAT(COUNT(*), '/', SUM(LENGTH(contenu))) FROM facture")),
              QStringLiteral("%1/%2").arg(c.rows).arg(contentBytes));
    // Every row holds its lines byte for byte: a digest of every row's, which one byte changed
    // anywhere changes.
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT SHA2(GROUP_CONCAT(id_facture, ':', MD5(contenu) ORDER BY "
                                  "id_facture SEPARATOR ','), 256) FROM facture")),
        QString::fromLatin1(
            QCryptographicHash::hash(rowDigests.join(u',').toLatin1(), QCryptographicHash::Sha256).toHex()));
  }
}

TEST_F(DatabaseRestoreTest, EveryStatementFitsTheLargestTheServerTakes) {
  // The server takes statements of 1 MB at most; the program's connection, opened anew, gets that
  // limit, and the server's setting is put back at once for the other connections. The server is
  // this test program's own (tests/CMakeLists.txt), so that no other test program meets the change.
  ASSERT_NE(qEnvironmentVariable("BREVIX_TEST_SERVER", QStringLiteral(BREVIX_TEST_SERVER_FILE)),
            QStringLiteral(BREVIX_TEST_SERVER_FILE))
      << "the shared test server's settings are for every test program: this test needs a server of its own";
  // The global value is read first, so it can be put back as soon as the new connection has taken
  // the lower limit.
  const QString setting = db->scalar(QStringLiteral("SELECT @@GLOBAL.max_allowed_packet"));
  TestDatabase::admin(QStringLiteral("SET GLOBAL max_allowed_packet = 1048576"));
  // A new session copies the global max_allowed_packet when it opens, so this connection gets 1
  // MB.
  db->openShared();
  // Put back at once, so that later connections to this server get the usual limit.
  TestDatabase::admin(QStringLiteral("SET GLOBAL max_allowed_packet = ") + setting);
  Query limit = Database::shared().run(QStringLiteral("SELECT @@max_allowed_packet AS bytes"));
  ASSERT_TRUE(limit.next()) << limit.error().toStdString();
  ASSERT_EQ(limit.integer("bytes"), 1048576);

  const auto document = [](int id, const QByteArray& contenu) {
    return QByteArray::number(id) + "#;#" + QByteArray::number(id) +
           "#;#Facture#;#4#;#Client;#;#01/02/2026#;#03/02/2026#;#Ch\xe8que#;#" + contenu +
           "#;#0#;#0#;##;#0#;##;#\r\n";
  };
  // 300 rows of 15 KB, and among them one row of nearly the whole limit, which goes alone.
  QByteArray file = "TABLE#FACTURE\r\n";
  // Row 150 holds 1000000 bytes, close to the 1048576 limit, and must go in a statement alone; the
  // others, of 15000 bytes, are grouped below the limit.
  for (int id = 1; id <= 300; ++id) file += document(id, QByteArray(id == 150 ? 1'000'000 : 15'000, 'x'));
  QString error;
  ASSERT_TRUE(restore(file, &error)) << error.toStdString();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT CONCAT(COUNT(*), '/', SUM(LENGTH(contenu))) FROM facture")),
            QStringLiteral("300/%1").arg(299 * 15'000 + 1'000'000));

  // A row that no statement the server takes can hold is refused by its line, and nothing changes.
  const QString before = BackupFixture::snapshot(*db);
  EXPECT_FALSE(restore("TABLE#PAYS\r\nNulle part\r\nTABLE#FACTURE\r\n" + document(1, "R;D;1;2;20;0|") +
                           document(2, QByteArray(1'100'000, 'x')),
                       &error));
  EXPECT_EQ(error,
            QStringLiteral("La ligne 5 du fichier (table « facture ») est trop longue pour le serveur de "
                           "base de données : elle demande une instruction de 1100375 octets, et le "
                           "serveur n'en accepte pas plus de 1048576 (son réglage max_allowed_packet)."
                           "\n\nLa restauration n'a pas été faite : la base n'a pas été modifiée."));
  EXPECT_EQ(BackupFixture::snapshot(*db), before);
}

TEST_F(DatabaseRestoreTest, AFileChangedOnceCheckedIsRefusedAndChangesNothing) {
  // The checked file; each case then rewrites it, or removes it, between the read and the apply.
  const QByteArray checked = "TABLE#PAYS\r\nNulle part\r\nTABLE#CATEGORIE\r\n8#;#X\r\n9#;#Y\r\n";
  struct Case {
    const char* name;
    // Changing 9#;#Y to 9#;#Z keeps the size, so the second check must compare more than the
    // length.
    QByteArray then;  // the file when it is read again to be restored; empty: the file is gone
    QString error;
  } cases[] = {
      {"a line damaged", "TABLE#PAYS\r\nNulle part\r\nTABLE#CATEGORIE\r\n8#;#X\r\nneuf#;#Y\r\n",
       QStringLiteral(
           "Le fichier de sauvegarde est endommagé : la ligne 5 (table « categorie ») porte dans la "
           "colonne « id_categorie » la valeur « neuf », qui n'est pas un nombre entier.\n\n"
           "La restauration n'a pas été faite : la base n'a pas été modifiée.")},
      {"a header line moved", "TABLE#PAYS\r\nNulle part\r\nAutre part\r\nTABLE#CATEGORIE\r\n8#;#X\r\n",
       QStringLiteral("Le fichier « %1 » a été modifié pendant la restauration.\n\n"
                      "La restauration n'a pas été faite : la base n'a pas été modifiée.")
           .arg(path("restaurer.bkx"))},
      {"a value changed, the size kept", "TABLE#PAYS\r\nNulle part\r\nTABLE#CATEGORIE\r\n8#;#X\r\n9#;#Z\r\n",
       QStringLiteral("Le fichier « %1 » a été modifié pendant la restauration.\n\n"
                      "La restauration n'a pas été faite : la base n'a pas été modifiée.")
           .arg(path("restaurer.bkx"))},
      {"a line added at the end", checked + "10#;#Z\r\n",
       QStringLiteral("Le fichier « %1 » a été modifié pendant la restauration.\n\n"
                      "La restauration n'a pas été faite : la base n'a pas été modifiée.")
           .arg(path("restaurer.bkx"))},
      {"the file removed", "",
       QStringLiteral("Le fichier « %1 » ne peut pas être lu.\n\nLa base n'a pas été modifiée.")
           .arg(path("restaurer.bkx"))},
  };
  const QString before = BackupFixture::snapshot(*db);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackupFixture::writeFile(path("restaurer.bkx"), checked);
    // The first read must accept the checked file; only the copy read again by apply differs.
    const BackupFile::ReadResult read = BackupFile::read(path("restaurer.bkx"));
    ASSERT_TRUE(read.content) << read.error.toStdString();
    if (c.then.isEmpty()) {
      QFile::remove(path("restaurer.bkx"));
    } else {
      BackupFixture::writeFile(path("restaurer.bkx"), c.then);
    }
    QString error;
    // apply reads the file again, so each change made after the check must be caught before any
    // row is kept.
    EXPECT_FALSE(DatabaseRestore::apply(Database::shared(), *read.content, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(BackupFixture::snapshot(*db), before);
  }
}

TEST_F(DatabaseRestoreTest, AnUndoneRestoreLeavesEveryTablesNextKeyAsItWas) {
  // The text that closes every message of a refused restore.
  const QString undone = QStringLiteral("La restauration n'a pas été faite : la base n'a pas été modifiée.");
  // Rows of high keys in two tables, then a row that stops the restore.
  const QByteArray highKeys =
      "TABLE#FACTURE\r\n" + document(102000) + "TABLE#ACOMPTE\r\n5000#;#12#;#04/07/2005#;#A#;#1,00#;#\r\n";
  // The high keys come first in the file, so their tables' counters would have moved before the
  // refusal.
  const QByteArray checked = highKeys + "TABLE#CATEGORIE\r\n8#;#X\r\n";
  struct Case {
    const char* name;
    QByteArray file;
    QByteArray then;  // the file when it is read again to be restored; empty: as checked
    QString error;    // how the refusal starts
  } cases[] = {
      {"a row refused",
       highKeys + "TABLE#CATEGORIE\r\n8#;#X\r\n8#;#Y\r\n",
       {},
       QStringLiteral("La base de données a refusé la restauration, qui a été annulée : la base n'a pas été "
                      "modifiée.\n\n[")},
      {"the file changed between its check and its restore", checked,
       highKeys + "TABLE#CATEGORIE\r\n8#;#Z\r\n",
       QStringLiteral("Le fichier « %1 » a été modifié pendant la restauration.\n\n")
               .arg(path("restaurer.bkx")) +
           undone},
      // The largest key an id column holds takes the table's counter past its column; undone, the
      // counter comes back.
      {"a document of the largest key, then a row refused",
       "TABLE#FACTURE\r\n" + document(2147483647) + "TABLE#CATEGORIE\r\n8#;#X\r\n8#;#Y\r\n",
       {},
       QStringLiteral("La base de données a refusé la restauration, qui a été annulée : la base n'a pas été "
                      "modifiée.\n\n[")},
      // The database would number a row of the key 0 as a new one: it would lose its links.
      {"a category of the key 0",
       "TABLE#CATEGORIE\r\n8#;#X\r\n0#;#Y\r\n",
       {},
       QStringLiteral(
           "Le fichier de sauvegarde ne peut pas être restauré : la ligne 3 (table « categorie ») "
           "porte dans la colonne « id_categorie » la valeur « 0 », que la base de données "
           "remplacerait par le numéro suivant de la table, si bien que la ligne perdrait son numéro "
           "et ses liens.\n\n") +
           undone},
  };
  // The documents' counter stands past their highest key, as after a document deleted.
  db->exec(
      QStringLiteral("INSERT INTO facture (id_facture, date_creation, date_echeance) VALUES (20, "
                     "'2026-01-01', '2026-01-01')"));
  db->exec(QStringLiteral("DELETE FROM facture WHERE id_facture = 20"));
  // Each refused restore is followed by a successful save, so the expected id rises by one per
  // case: 21, 22, 23, then 24.
  int next = 21;  // the id of the next document saved
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString before = BackupFixture::snapshot(*db);
    // The counters are taken before each case, since the previous case's save moved facture's.
    const QString keys = nextKeys();
    BackupFixture::writeFile(path("restaurer.bkx"), c.file);
    const BackupFile::ReadResult read = BackupFile::read(path("restaurer.bkx"));
    QString error = read.error;
    // If the read refuses the file, its error is checked as is and apply is not called.
    if (read.content) {
      // For the changed-file case, the file is rewritten after the read, so only apply sees the
      // new bytes.
      if (!c.then.isEmpty()) BackupFixture::writeFile(path("restaurer.bkx"), c.then);
      EXPECT_FALSE(DatabaseRestore::apply(Database::shared(), *read.content, &error));
    }
    EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
    EXPECT_EQ(BackupFixture::snapshot(*db), before);
    // Every counter must be as it was, including facture's after document 102000 and after the
    // largest key.
    EXPECT_EQ(nextKeys(), keys);
    // A new document is saved, under the id it would have had without the restore.
    EXPECT_EQ(saveQuote(), next++);
  }
}

// Each case restores an empty outflows section and a facture section, then checks that the next
// quote's id follows the highest restored key, or is 1 when none is restored.
TEST_F(DatabaseRestoreTest, AfterARestoreEachRestoredTablesNextKeyFollowsItsRows) {
  // Every counter stands past the highest key, as after rows deleted.
  db->exec(
      QStringLiteral("INSERT INTO facture (id_facture, date_creation, date_echeance) VALUES (20, "
                     "'2026-01-01', '2026-01-01')"));
  // These rows, deleted just after, leave the counters of facture, versement and sorties_espece
  // past their highest keys.
  db->exec(QStringLiteral("INSERT INTO versement VALUES (30, 12, '2026-12-20', 'Virement', '1,00')"));
  db->exec(QStringLiteral("INSERT INTO sorties_espece VALUES (40, '2026-02-03', '1', 'x')"));
  db->exec(QStringLiteral("DELETE FROM facture WHERE id_facture = 20"));
  db->exec(QStringLiteral("DELETE FROM versement WHERE id_versement = 30"));
  db->exec(QStringLiteral("DELETE FROM sorties_espece WHERE id_sortie = 40"));
  struct Case {
    const char* name;
    QByteArray documents;  // the file's documents
    int next;              // the id of the next document saved
  } cases[] = {
      {"documents of lower keys than the base's", document(1) + document(3), 4},
      {"no document", {}, 1},
      {"a document of the largest key but one", document(2147483646), 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    // SORTIES_ESPECE is named but holds no rows, so its counter must fall back to 1.
    ASSERT_TRUE(restore("TABLE#SORTIES_ESPECE\r\nTABLE#FACTURE\r\n" + c.documents, &error))
        << error.toStdString();
    // For documents 1 and 3, the next quote is 4, even though the counter stood at 21 before.
    EXPECT_EQ(saveQuote(), c.next);
    // The emptied table starts over; a table the file does not hold keeps its counter.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT AUTO_INCREMENT FROM information_schema.TABLES WHERE "
                                        "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'sorties_espece'")),
              QStringLiteral("1"));
    // versement is not in the file, so it keeps the 31 left by the row inserted and deleted above.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT AUTO_INCREMENT FROM information_schema.TABLES WHERE "
                                        "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'versement'")),
              QStringLiteral("31"));
  }
}

TEST_F(DatabaseRestoreTest, ABackupOfTheLargestKeyThatTheProgramWroteIsRestoredAndANewRowIsThenRefusedInFrench) {
  // An order with a deposit of the largest key, and the last document but one that a key can
  // number, restored; the program then saves the last document.
  const QByteArray order = document(2147483645).replace("#;#Devis#;#", "#;#Bon de commande#;#");
  QString error;
  // Documents 2147483645 and 2147483646 and a deposit of key 2147483647, the largest 32-bit int,
  // linked to the order; the restore must accept keys up to that value.
  ASSERT_TRUE(restore("TABLE#FACTURE\r\n" + order + document(2147483646) +
                          "TABLE#ACOMPTE\r\n2147483647#;#2147483645#;#04/07/2005#;#Ch\xe8que#;#1,00#;#\r\n",
                      &error))
      << error.toStdString();
  // The quote takes the last free document key, 2147483647.
  EXPECT_EQ(saveQuote(), 2147483647);
  const QByteArray file = backup();
  // The saved quote shows in the backup under the largest key, numbered 23647.
  ASSERT_TRUE(file.contains("\r\n2147483647#;#23647#;#Devis#;#"));

  // The program's own backup comes back whole.
  BackupFixture::emptyEveryTable(*db);
  ASSERT_TRUE(restore(file, &error)) << error.toStdString();
  EXPECT_EQ(backup(), file);

  // Neither table has a key left for a new row: a save says so in French, and stores nothing.
  const QString before = BackupFixture::snapshot(*db);
  struct Case {
    const char* name;
    int idPiece;
    const char* table;
    const char* column;
  } const cases[] = {{"a new order", 0, "facture", "id_facture"},
                     {"the stored order saved with its deposit", 2147483645, "acompte", "id_acompte"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentStore::Draft draft;
    draft.typeFacture = QStringLiteral("Bon de commande");
    draft.idPiece = c.idPiece;
    draft.date = QDate(2026, 12, 15);
    draft.idClient = 4;
    draft.idCategorie = 2;
    draft.contenu = QStringLiteral("VIS-1;Vis;2;0,125;20;0|");
    draft.acompte = QStringLiteral("1,00");
    // The deposit's last field is true, the one the save has to store as a new acompte row.
    draft.deposits.push_back({StoredDate(QDate(2005, 7, 4)), QStringLiteral("Chèque"), QStringLiteral("1,00"),
                              QString(), true});
    QString refused;
    // The save returns 0, and its message names the full table and its key column, with nothing
    // stored.
    EXPECT_EQ(DocumentStore::save(Database::shared(), draft, &refused), 0);
    EXPECT_TRUE(refused.startsWith(QStringLiteral("La table « %1 » n'a plus de numéro libre pour une nouvelle ligne : "
                                                  "la colonne « %2 » a atteint le plus grand numéro qu'elle puisse "
                                                  "contenir.\n\n")
                                       .arg(QLatin1String(c.table), QLatin1String(c.column))))
        << refused.toStdString();
    EXPECT_EQ(BackupFixture::snapshot(*db), before);
  }
}
